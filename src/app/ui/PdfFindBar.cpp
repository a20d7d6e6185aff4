/*
 * A find-and-zoom bar for a QPdfView. Typing in the field starts a QPdfSearchModel search; the
 * model's row signals then move the view to the first hit and refresh the "n of m" label. Next and
 * previous step FHit round the hit list. The zoom buttons set a custom factor within fixed bounds,
 * or hand the zoom back to the view's page-width fit. All actions are added to the bar with
 * window-wide shortcuts, so their keys work while focus is elsewhere in the window.
 */
#include "app/ui/PdfFindBar.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPdfPageNavigator>
#include <QPdfSearchModel>
#include <QPdfView>
#include <QToolButton>
#include <algorithm>
#include <cmath>

#include "base/ui/GettextTranslator.h"

namespace vdx::ui {

namespace {

// Each zoom step multiplies or divides by this factor: 1.0 becomes 1.25, then 1.5625, and zooming
// out retraces the same values.
constexpr double kZoomStep = 1.25;
constexpr double kMinZoom = 0.25;
constexpr double kMaxZoom = 4.0;

// A text button running Action, named after it.
QToolButton* ActionButton(QAction* Action, QWidget* Parent) {
  // With the default action set, the button takes its text, enabled state and click from the
  // action.
  auto* Button = new QToolButton(Parent);
  Button->setDefaultAction(Action);
  return Button;
}

}  // namespace

TPdfFindBar::TPdfFindBar(QPdfView* View, QPdfDocument* Document, QWidget* Parent)
    : QWidget(Parent),
      FView(View),
      FSearch(new QPdfSearchModel(this)),
      FFindEdit(new QLineEdit(this)),
      FHitLabel(new QLabel(this)),
      FZoomLabel(new QLabel(this)) {
  setObjectName(QStringLiteral("PdfFindBar"));
  FSearch->setDocument(Document);
  auto* FindLabel = new QLabel(ToolText("&Find:"), this);
  FindLabel->setBuddy(FFindEdit);
  FFindEdit->setObjectName(QStringLiteral("FindEdit"));
  FFindEdit->setAccessibleName(ToolText("Find"));
  FFindEdit->setClearButtonEnabled(true);
  FHitLabel->setObjectName(QStringLiteral("HitLabel"));
  FZoomLabel->setObjectName(QStringLiteral("ZoomLabel"));
  // Sized for the widest percentage SetZoom can show (kMaxZoom gives "400 %"), so the layout does
  // not shift as the zoom changes.
  FZoomLabel->setMinimumWidth(FZoomLabel->fontMetrics().horizontalAdvance(QStringLiteral("400 %")));
  FZoomLabel->setAlignment(Qt::AlignCenter);

  auto NewAction = [this](const QString& Text, const QList<QKeySequence>& Keys) {
    auto* Action = new QAction(Text, this);
    Action->setShortcuts(Keys);
    // The action must be added to a widget for its shortcut to be live, and the window context
    // lets it fire from any child of the window.
    Action->setShortcutContext(Qt::WindowShortcut);
    addAction(Action);
    return Action;
  };
  QAction* Previous = NewAction(ToolText("Previous"), {QKeySequence(Qt::SHIFT | Qt::Key_F3)});
  QAction* Next = NewAction(ToolText("Next"), {QKeySequence(Qt::Key_F3)});
  QAction* ZoomOutAct = NewAction(ToolText("Zoom out"), {QKeySequence(Qt::CTRL | Qt::Key_Minus)});
  // Ctrl+Equal is accepted too because "+" usually needs Shift on the "=" key.
  QAction* ZoomInAct = NewAction(ToolText("Zoom in"), {QKeySequence(Qt::CTRL | Qt::Key_Plus),
                                                       QKeySequence(Qt::CTRL | Qt::Key_Equal)});
  QAction* FitAct = NewAction(ToolText("Page width"), {QKeySequence(Qt::CTRL | Qt::Key_0)});
  // Has no text and gets no button; it exists only for its Find shortcut.
  QAction* FocusFind = NewAction(QString(), {QKeySequence(QKeySequence::Find)});
  connect(Previous, &QAction::triggered, this, &TPdfFindBar::FindPrevious);
  connect(Next, &QAction::triggered, this, &TPdfFindBar::FindNext);
  connect(ZoomOutAct, &QAction::triggered, this, &TPdfFindBar::ZoomOut);
  connect(ZoomInAct, &QAction::triggered, this, &TPdfFindBar::ZoomIn);
  connect(FitAct, &QAction::triggered, this, &TPdfFindBar::FitToWidth);
  connect(FocusFind, &QAction::triggered, this, [this] {
    FFindEdit->setFocus();
    FFindEdit->selectAll();
  });
  connect(FFindEdit, &QLineEdit::textChanged, this, &TPdfFindBar::SearchFor);
  connect(FFindEdit, &QLineEdit::returnPressed, this, &TPdfFindBar::FindNext);
  // Hits arrive page by page; the first one is shown as soon as it is found.
  connect(FSearch, &QAbstractItemModel::rowsInserted, this, [this] {
    // The FHit check stops later pages of hits from pulling the view back to the first one.
    if (FHit < 0 && FSearch->rowCount({}) > 0) JumpToHit(0);
    ShowHitCount();
  });
  // After a reset with text in the field, the label reads "Not found" until the first rows come
  // in.
  connect(FSearch, &QAbstractItemModel::modelReset, this, &TPdfFindBar::ShowHitCount);

  auto* Layout = new QHBoxLayout(this);
  Layout->setContentsMargins(4, 2, 4, 2);
  Layout->addWidget(FindLabel);
  Layout->addWidget(FFindEdit, 1);
  Layout->addWidget(ActionButton(Previous, this));
  Layout->addWidget(ActionButton(Next, this));
  Layout->addWidget(FHitLabel);
  Layout->addSpacing(12);
  Layout->addWidget(ActionButton(ZoomOutAct, this));
  Layout->addWidget(FZoomLabel);
  Layout->addWidget(ActionButton(ZoomInAct, this));
  Layout->addWidget(ActionButton(FitAct, this));
  // Starts in page-width mode, so the label reads "Fit" rather than a percentage.
  FitToWidth();
}

void TPdfFindBar::SearchFor(const QString& Text) {
  // Clearing FHit first lets the rowsInserted handler jump to the new search's first hit.
  FHit = -1;
  FSearch->setSearchString(Text);
  ShowHitCount();
}

void TPdfFindBar::FindNext() {
  const int Count = FSearch->rowCount({});
  // With no hit shown (-1) this gives 0. At the last of 5 hits (4) it wraps to 0.
  if (Count > 0) JumpToHit((FHit + 1) % Count);
}

void TPdfFindBar::FindPrevious() {
  const int Count = FSearch->rowCount({});
  // Adding Count keeps the operand non-negative: with FHit 0 and 5 hits, (0 - 1 + 5) % 5 = 4, the
  // last hit.
  if (Count > 0) JumpToHit((FHit - 1 + Count) % Count);
}

void TPdfFindBar::JumpToHit(int Hit) {
  FHit = Hit;
  FView->pageNavigator()->jump(FSearch->resultAtIndex(Hit));
  ShowHitCount();
}

void TPdfFindBar::ShowHitCount() {
  const int Count = FSearch->rowCount({});
  if (FFindEdit->text().isEmpty())
    FHitLabel->clear();
  else if (Count == 0)
    FHitLabel->setText(ToolText("Not found"));
  else
    FHitLabel->setText(ToolText("%1 of %2").arg(std::max(FHit, 0) + 1).arg(Count));
}

void TPdfFindBar::SetZoom(double Factor) {
  // In a fit mode the view would keep computing its own factor, so the mode is switched to custom
  // first.
  FView->setZoomMode(QPdfView::ZoomMode::Custom);
  FView->setZoomFactor(std::clamp(Factor, kMinZoom, kMaxZoom));
  // Reads the factor back from the view after clamping: 3.5 zoomed in gives 4.375, clamped to 4.0,
  // shown as "400 %".
  FZoomLabel->setText(QStringLiteral("%1 %").arg(std::lround(FView->zoomFactor() * 100)));
}

void TPdfFindBar::ZoomIn() { SetZoom(FView->zoomFactor() * kZoomStep); }

void TPdfFindBar::ZoomOut() { SetZoom(FView->zoomFactor() / kZoomStep); }

void TPdfFindBar::FitToWidth() {
  FView->setZoomMode(QPdfView::ZoomMode::FitToWidth);
  FZoomLabel->setText(ToolText("Fit"));
}

}  // namespace vdx::ui
