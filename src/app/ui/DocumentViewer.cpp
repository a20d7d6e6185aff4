/*
 * A top-level viewer window that stacks a PDF view and a read-only text view and shows one of them
 * at a time. ShowPdf and ShowText load the file, switch to the matching page of the stack and show
 * or hide the find bar. Both then call Present, which sets the title, sizes the window and places
 * it over its parent. The find bar is given the same view and document, so it acts on whatever
 * ShowPdf loaded.
 */
#include "app/ui/DocumentViewer.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QPdfDocument>
#include <QPdfView>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "app/ui/PdfFindBar.h"

namespace vdx::ui {

// Qt::Window makes the widget its own top-level window even with a parent, so it stays over the
// main window without being drawn inside it.
TWebBrowserDlg::TWebBrowserDlg(QWidget* Parent)
    : QWidget(Parent, Qt::Window),
      FPages(new QStackedWidget(this)),
      FDocument(new QPdfDocument(this)),
      FPdfView(new QPdfView(FPages)),
      FTextView(new QPlainTextEdit(FPages)),
      FFindBar(new TPdfFindBar(FPdfView, FDocument, this)) {
  setObjectName(QStringLiteral("WebBrowserDlg"));
  FPdfView->setDocument(FDocument);
  FPdfView->setPageMode(QPdfView::PageMode::MultiPage);
  FTextView->setReadOnly(true);
  FTextView->setLineWrapMode(QPlainTextEdit::NoWrap);
  FTextView->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  FPages->addWidget(FPdfView);
  FPages->addWidget(FTextView);
  auto* Layout = new QVBoxLayout(this);
  Layout->setContentsMargins(0, 0, 0, 0);
  Layout->setSpacing(0);
  Layout->addWidget(FFindBar);
  Layout->addWidget(FPages);
  // The action is added to this widget, so Esc and Ctrl+W close the viewer while it has focus.
  auto* Close = new QAction(this);
  Close->setShortcuts({QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)});
  connect(Close, &QAction::triggered, this, &QWidget::close);
  addAction(Close);
}

QRect TWebBrowserDlg::PlaceOver(const QRect& Owner, const QSize& Size, const QRect& WorkArea) {
  QRect Placed(QPoint(0, 0), Size);
  Placed.moveCenter(Owner.center());
  // Right and bottom are pulled in first and left and top last, so a window larger than the work
  // area keeps its top-left corner inside. Example: work area 0 to 1919, window 2000 wide, owner
  // centred at 960 gives left -39, then -80 after moving right to 1919, then 0.
  Placed.moveRight(std::min(Placed.right(), WorkArea.right()));
  Placed.moveBottom(std::min(Placed.bottom(), WorkArea.bottom()));
  Placed.moveLeft(std::max(Placed.left(), WorkArea.left()));
  Placed.moveTop(std::max(Placed.top(), WorkArea.top()));
  return Placed;
}

bool TWebBrowserDlg::ShowPdf(const QString& FileName, const QSize& Size) {
  // When loading fails, the views and the window are left unchanged.
  if (FDocument->load(FileName) != QPdfDocument::Error::None) return false;
  FPages->setCurrentWidget(FPdfView);
  FFindBar->show();
  Present(FileName, Size);
  return true;
}

bool TWebBrowserDlg::ShowText(const QString& FileName, const QSize& Size) {
  QFile File(FileName);
  if (!File.open(QIODevice::ReadOnly)) return false;
  // Latin-1 maps every byte to a character, so any file shows, whatever its bytes.
  FTextView->setPlainText(QString::fromLatin1(File.readAll()));
  FPages->setCurrentWidget(FTextView);
  FFindBar->hide();
  Present(FileName, Size);
  return true;
}

void TWebBrowserDlg::Present(const QString& FileName, const QSize& Size) {
  setWindowTitle(QFileInfo(FileName).absoluteFilePath());
  resize(Size);
  // A viewer without a parent is not moved. When the owner has no screen, its own frame serves as
  // the work area.
  if (const QWidget* Owner = parentWidget()) {
    const QScreen* Screen = Owner->screen();
    move(PlaceOver(Owner->frameGeometry(), Size,
                   Screen ? Screen->availableGeometry() : Owner->frameGeometry())
             .topLeft());
  }
  show();
  // Raising and activating also bring a viewer that is already open to the front.
  raise();
  activateWindow();
}

}  // namespace vdx::ui
