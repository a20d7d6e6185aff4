/*
 * Shows process values in rows, each a drop-down selector beside an info panel, on the first page
 * of a stacked widget. BuildRows makes the rows from a process list and hides those that do not
 * fit the page's height. A selector's list is filled only when it drops down, leaving out the
 * values other visible rows show. Text typed into a selector that names no item falls back to
 * "---". Items carry the command's pointer as their data, so the process list must outlive the
 * rows, and each resize of the page lays the rows out again.
 */
#include "live/ui/MonitorForm.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "base/ui/DropDownComboBox.h"
#include "comm/ModCommandLists.h"
#include "live/ui/MonitorInfoPanel.h"

namespace vdx::ui {

namespace {
constexpr const char* kNoValue = "---";
}

// Without a parent the form is its own dialog window, and only then is the OK panel shown (see
// showEvent).
TMonitorForm::TMonitorForm(QWidget* Parent)
    : QWidget(Parent, Parent ? Qt::Widget : Qt::Dialog),
      FPanel1(new QWidget(this)),
      FNB(new QStackedWidget(FPanel1)),
      FPanel3(new QWidget),
      FPanel2(new QWidget(this)),
      FBBtnOK(new QPushButton(QStringLiteral("OK"), FPanel2)) {
  setObjectName(QStringLiteral("MonitorForm"));
  setWindowTitle(QStringLiteral("MonitorForm"));
  QFont FormFont(QStringLiteral("Arial"));
  FormFont.setPixelSize(11);
  setFont(FormFont);
  resize(535, 466);

  FPanel1->setObjectName(QStringLiteral("Panel1"));
  FNB->setObjectName(QStringLiteral("NB"));
  FPanel3->setObjectName(QStringLiteral("Panel3"));
  auto* Adv = new QListWidget;
  Adv->setObjectName(QStringLiteral("CheckListBox1"));
  FNB->addWidget(FPanel3);
  FNB->addWidget(Adv);
  FNB->setCurrentWidget(FPanel3);
  // Resizes of the row page are caught here so Panel3Resize can re-lay and re-hide rows.
  FPanel3->installEventFilter(this);
  FPanel3->setMinimumWidth(kSelectorWidth + kNarrowSideGap + kMinPanelWidth);
  auto* Panel1Layout = new QVBoxLayout(FPanel1);
  Panel1Layout->setContentsMargins(0, 0, 0, 0);
  Panel1Layout->addWidget(FNB);

  FPanel2->setObjectName(QStringLiteral("Panel2"));
  FPanel2->setFixedHeight(54);
  FBBtnOK->setObjectName(QStringLiteral("BBtnOK"));
  FBBtnOK->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
  connect(FBBtnOK, &QPushButton::clicked, this, &QWidget::close);
  auto* Panel2Layout = new QHBoxLayout(FPanel2);
  Panel2Layout->addStretch();
  Panel2Layout->addWidget(FBBtnOK);
  Panel2Layout->addStretch();

  auto* Layout = new QVBoxLayout(this);
  Layout->setContentsMargins(0, 0, 0, 0);
  Layout->setSpacing(0);
  Layout->addWidget(FPanel1, 1);
  Layout->addWidget(FPanel2);
}

// Adding one gap cancels the gap the last row lacks: with a margin of 8, a gap of 4 and a panel
// height of 30, a height of 150 gives (150 + 4 - 16) / 34 = 4 rows, needing 16 + 120 + 12 = 148.
int TMonitorForm::RowsThatFit(int Height) {
  return (Height + kRowGap - 2 * kTopMargin) / (kRowGap + TVDXMonitorInfoPanel::kDefaultHeight);
}

int TMonitorForm::RowsThatFit() const { return RowsThatFit(FPanel3->height()); }

// The vectors are emptied after the deletes so no pointer to a deleted widget stays behind.
void TMonitorForm::ClearRows() {
  for (QWidget* Selector : FComboBoxes) delete Selector;
  for (QWidget* Panel : FInfoPanels) delete Panel;
  FComboBoxes.clear();
  FInfoPanels.clear();
}

void TMonitorForm::BuildRows(const TModProcessData* List, TVisibleParamKind Kind, int Count) {
  FProcessList = List;
  FKind = Kind;
  FCount = Count;
  ClearRows();
  // A null list leaves the form with no rows.
  if (!List) return;

  const int N = List->Count();
  int Rows = 4;
  switch (Kind) {
    case vpDefault:
      Rows = std::min(N, 4);
      break;
    case vpCustom:
      Rows = std::min(N, Count);
      break;
    case vpMax:
      Rows = N;
      break;
  }
  const int Fit = RowsThatFit();
  // Rows past what fits are made hidden, not left out, so a later resize can show them.
  for (int Row = 0; Row < Rows; ++Row) AddRow(Row, Row < Fit);
  Panel3Resize();

  // FUpdating keeps editTextChanged from running CheckRowText on the text the first added item
  // sets.
  FUpdating = true;
  // Each row starts with its own command as its only item; the full list comes on drop-down.
  for (int Row = 0; Row < Rows && Row < N; ++Row) {
    TModProcCommand* Cmd = List->Items(Row);
    FComboBoxes[Row]->addItem(QString::fromLatin1(Cmd->Name),
                              QVariant::fromValue(reinterpret_cast<quintptr>(Cmd)));
    FComboBoxes[Row]->setCurrentIndex(0);
    ShowCommand(Row, Cmd);
  }
  FUpdating = false;
}

void TMonitorForm::AddRow(int Row, bool Visible) {
  auto* Selector = new TDropDownComboBox(FPanel3);
  Selector->setEditable(true);
  Selector->setInsertPolicy(QComboBox::NoInsert);
  // A typed text is taken as it stands: it names a value or falls back to "---".
  Selector->setCompleter(nullptr);
  // Named by its row, not by the value it happens to show.
  Selector->setAccessibleName(QStringLiteral("Process Parameter %1").arg(Row + 1));
  auto* Panel = new TVDXMonitorInfoPanel(FPanel3);
  Panel->resize(kPanelWidth, TVDXMonitorInfoPanel::kDefaultHeight);
  Panel->SetParaWidth(90);
  Panel->SetPUnitWidth(60);

  const int Top = Row * (TVDXMonitorInfoPanel::kDefaultHeight + kRowGap) + kTopMargin;
  const int Left = (FPanel3->width() - kPanelWidth - kSelectorWidth - kSideGap) / 2;
  Selector->setGeometry(Left, Top, kSelectorWidth, Selector->sizeHint().height());
  Panel->move(Left + kSelectorWidth + kSideGap, Top);
  Selector->setVisible(Visible);
  Panel->setVisible(Visible);

  // The handlers look the row up by its selector when they fire.
  Selector->OnDropDown = [this, Selector] { FillSignalList(RowOf(Selector)); };
  connect(Selector, &QComboBox::editTextChanged, this, [this, Selector] {
    if (!FUpdating) CheckRowText(RowOf(Selector));
  });
  connect(Selector, &QComboBox::activated, this,
          [this, Selector] { ShowRowCommand(RowOf(Selector)); });
  FComboBoxes.push_back(Selector);
  FInfoPanels.push_back(Panel);
}

// A selector not found yields the number of selectors, one past the last row, which each caller
// rejects with its RowCount guard.
int TMonitorForm::RowOf(const QObject* Selector) const {
  const auto It = std::find(FComboBoxes.begin(), FComboBoxes.end(), Selector);
  return static_cast<int>(It - FComboBoxes.begin());
}

// Null for no current item and also for the "---" item, whose data is 0.
const TModProcCommand* TMonitorForm::SelectedCommand(int Row) const {
  const TDropDownComboBox* Selector = FComboBoxes[Row];
  if (Selector->currentIndex() < 0) return nullptr;
  return reinterpret_cast<const TModProcCommand*>(Selector->currentData().value<quintptr>());
}

void TMonitorForm::ShowCommand(int Row, const TModProcCommand* Cmd) {
  TVDXMonitorInfoPanel* Panel = FInfoPanels[Row];
  // Without a command all four labels read "---".
  if (!Cmd) {
    for (QLabel* Label : {Panel->Para(), Panel->Info(), Panel->PUnit(), Panel->Data()})
      Label->setText(QString::fromLatin1(kNoValue));
    return;
  }
  std::string Value;
  Cmd->GetValueText(Value);
  Panel->Para()->setText(QString::fromLatin1(Cmd->Name));
  Panel->Info()->setText(QString::fromLatin1(Cmd->Help));
  Panel->PUnit()->setText(QString::fromLatin1(Cmd->PhysUnit));
  Panel->Data()->setText(QString::fromLatin1(Value));
}

void TMonitorForm::FillSignalList(int Row) {
  if (Row >= RowCount() || !FProcessList) return;
  TDropDownComboBox* Selector = FComboBoxes[Row];
  // The selection is read before clear() drops it, so it can be set again afterwards.
  const TModProcCommand* Current = SelectedCommand(Row);
  const bool ShowsNoValue = Selector->currentText() == QLatin1String(kNoValue);

  // Values shown by the other visible rows are not offered again.
  std::vector<const TModProcCommand*> Shown;
  // Hidden rows do not hold a value back from this list.
  for (int Other = 0; Other < RowCount(); ++Other)
    if (Other != Row && !FComboBoxes[Other]->isHidden())
      if (const TModProcCommand* Cmd = SelectedCommand(Other)) Shown.push_back(Cmd);

  FUpdating = true;
  Selector->clear();
  Selector->addItem(QString::fromLatin1(kNoValue), QVariant::fromValue(quintptr(0)));
  for (int I = 0; I < FProcessList->Count(); ++I) {
    TModProcCommand* Cmd = FProcessList->Items(I);
    if (std::find(Shown.begin(), Shown.end(), Cmd) != Shown.end()) continue;
    Selector->addItem(QString::fromLatin1(Cmd->Name),
                      QVariant::fromValue(reinterpret_cast<quintptr>(Cmd)));
  }
  // The row keeps what it shows while its list is open.
  if (Current)
    Selector->setCurrentIndex(
        Selector->findData(QVariant::fromValue(reinterpret_cast<quintptr>(Current))));
  else if (ShowsNoValue)
    Selector->setCurrentIndex(0);
  // The whole list shows without scrolling.
  Selector->setMaxVisibleItems(Selector->count());
  FUpdating = false;
}

void TMonitorForm::CheckRowText(int Row) {
  if (Row >= RowCount()) return;
  TDropDownComboBox* Selector = FComboBoxes[Row];
  // Only an exact, case-sensitive match of an item's text keeps what was typed.
  if (Selector->findText(Selector->currentText(), Qt::MatchFixedString | Qt::MatchCaseSensitive) >=
      0)
    return;
  FUpdating = true;
  // Index -1 makes SelectedCommand null, so ShowRowCommand shows dashes.
  Selector->setCurrentIndex(-1);
  Selector->setEditText(QString::fromLatin1(kNoValue));
  FUpdating = false;
  ShowRowCommand(Row);
}

void TMonitorForm::ShowRowCommand(int Row) {
  if (Row >= RowCount()) return;
  ShowCommand(Row, SelectedCommand(Row));
}

void TMonitorForm::RefreshRows() {
  for (int Row = 0; Row < RowCount(); ++Row)
    if (const TModProcCommand* Cmd = SelectedCommand(Row)) ShowCommand(Row, Cmd);
}

void TMonitorForm::showEvent(QShowEvent* Event) {
  QWidget::showEvent(Event);
  // The OK panel shows only when the form is a window of its own.
  FPanel2->setVisible(parentWidget() == nullptr);
}

bool TMonitorForm::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == FPanel3 && Event->type() == QEvent::Resize) Panel3Resize();
  return QWidget::eventFilter(Watched, Event);
}

void TMonitorForm::Panel3Resize() {
  // Sizes differ only while rows are being rebuilt, when there is nothing consistent to lay out.
  if (FComboBoxes.size() != FInfoPanels.size()) return;
  const int Fit = RowsThatFit();
  const int W = FPanel3->width();
  // When the full widths do not fit, the gap narrows and the panel shrinks, down to kMinPanelWidth
  // at most.
  const bool Narrow = W < kSelectorWidth + kSideGap + kPanelWidth;
  const int Gap = Narrow ? kNarrowSideGap : kSideGap;
  const int PanelWidth = std::clamp(W - kSelectorWidth - Gap, kMinPanelWidth, kPanelWidth);
  for (int Row = 0; Row < RowCount(); ++Row) {
    TDropDownComboBox* Selector = FComboBoxes[Row];
    TVDXMonitorInfoPanel* Panel = FInfoPanels[Row];
    Selector->setVisible(Row < Fit);
    Panel->setVisible(Row < Fit);
    Panel->resize(PanelWidth, Panel->height());
    const int Needed = PanelWidth + Selector->width() + Gap;
    // Rows are centred when they fit and start at the left edge when they do not.
    const int Left = Needed < W ? (W - Needed) / 2 : 0;
    Selector->move(Left, Selector->y());
    Panel->move(Left + Selector->width() + Gap, Panel->y());
  }
}

}  // namespace vdx::ui
