// The document viewer window: the manual (PDF) or a command list file (read-only text),
// shown over the main window without blocking it; Esc and Ctrl+W close it. A PDF gets a bar
// to find text and to zoom.
#pragma once

#include <QWidget>

class QPdfDocument;
class QPdfView;
class QPlainTextEdit;
class QStackedWidget;

namespace vdx::ui {

class TPdfFindBar;

class TWebBrowserDlg : public QWidget {
 public:
  explicit TWebBrowserDlg(QWidget* Parent = nullptr);

  // Shows a PDF file; the caption is its full name. False when it cannot be loaded.
  bool ShowPdf(const QString& FileName, const QSize& Size);
  // Shows a text file read-only (ISO-8859-1). False when it cannot be read.
  bool ShowText(const QString& FileName, const QSize& Size);

  QPdfDocument* Document() const { return FDocument; }
  QPdfView* PdfView() const { return FPdfView; }
  TPdfFindBar* FindBar() const { return FFindBar; }

  // A window of Size centred on Owner, moved into WorkArea as far as it fits (its top left
  // corner stays inside).
  static QRect PlaceOver(const QRect& Owner, const QSize& Size, const QRect& WorkArea);

 private:
  void Present(const QString& FileName, const QSize& Size);

  QStackedWidget* FPages;
  QPdfDocument* FDocument;
  QPdfView* FPdfView;
  QPlainTextEdit* FTextView;
  TPdfFindBar* FFindBar;
};

}  // namespace vdx::ui
