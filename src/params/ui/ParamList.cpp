/*
 * Fills a QTableWidget with a row for each shown parameter command and keeps a raw pointer to the
 * command in each row's first cell, so RowCommand can map a row back to its command.
 * LoadCommandList installs this object as event filter on the grid and its viewport, and hooks
 * each shown command's OnChange so its value cell is rewritten. A mouse press records the clicked
 * command. A double-click or Enter opens the shared TParamListEditDlg, and a confirmed edit is
 * passed on through OnCmdSendRequest. The display flags are stored in that dialog's Options, so
 * the grid and the dialog read the same values.
 */
#include "params/ui/ParamList.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTableWidget>

#include "comm/ModCommandLists.h"
#include "comm/ModCommands.h"
#include "params/ui/ParamListEditDlg.h"

namespace vdx::ui {

namespace {

constexpr int kColumns = 3;
// Column widths used before any list is loaded; kLoadedWidths replaces them on every
// LoadCommandList.
constexpr int kDefaultWidths[kColumns] = {100, 120, 660};
constexpr int kLoadedWidths[kColumns] = {100, 180, 725};
// The row's command sits in the first cell under this role.
constexpr int kCommandRole = Qt::UserRole + 1;

// A parameter the grid shows: read and write, in one of the groups of Mask.
bool IsShown(const TModBaseCommand* Cmd, uint16_t Mask) {
  // The dynamic_cast is tested first, so a command of another class is rejected before its AType
  // or GCode is read.
  return dynamic_cast<const TModCtrlCommand*>(Cmd) && Cmd->AType == 3 && (Cmd->GCode & Mask) != 0;
}

// Value text as the command formats it, read back as Latin-1 bytes.
QString ValueText(const TModCtrlCommand& Cmd) {
  std::string Text;
  Cmd.GetValueText(Text);
  return QString::fromLatin1(Text);
}

QFont BoldArial(QFont Font) {
  Font.setFamily(QStringLiteral("Arial"));
  Font.setBold(true);
  return Font;
}

}  // namespace

// FAlive holds a pointer back to this object; the OnChange handlers keep only weak_ptr copies, so
// once this object is destroyed their lock fails and they do nothing.
TVDXParamList::TVDXParamList(QObject* Parent)
    : QObject(Parent),
      FEditDlg(std::make_unique<TParamListEditDlg>()),
      FAlive(std::make_shared<TVDXParamList*>(this)) {}

TVDXParamList::~TVDXParamList() = default;

void TVDXParamList::SetParamGrid(QTableWidget* Grid) {
  // Filters are removed from the previous grid because LoadCommandList installs them only on the
  // grid current at that time; FGrid is a QPointer, so a destroyed grid reads as null here.
  if (FGrid) {
    FGrid->removeEventFilter(this);
    FGrid->viewport()->removeEventFilter(this);
  }
  FGrid = Grid;
  if (!FGrid) return;
  // Until a list is loaded the grid shows the headers and a single empty row.
  FGrid->clearContents();
  ApplyGridLayout(1, kDefaultWidths);
}

// Precondition: FGrid is set; header items are recreated on each call, and the Parameter header is
// right-aligned like the value cells under it.
void TVDXParamList::ApplyGridLayout(int DataRows, const int (&Widths)[3]) {
  static const char* const kHeaders[kColumns] = {"Command", "Parameter", "Help"};
  FGrid->setColumnCount(kColumns);
  FGrid->setRowCount(DataRows);
  const QFont HeaderFont = BoldArial(FGrid->font());
  for (int Col = 0; Col < kColumns; ++Col) {
    auto* Header = new QTableWidgetItem(QString::fromLatin1(kHeaders[Col]));
    Header->setFont(HeaderFont);
    Header->setTextAlignment((Col == 1 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    FGrid->setHorizontalHeaderItem(Col, Header);
    FGrid->setColumnWidth(Col, Widths[Col]);
  }
}

bool TVDXParamList::LoadCommandList(TModCommandList* List, uint16_t AccessCode) {
  if (!FGrid || !List) return false;
  FGrid->clearContents();
  // FClickedCmd may point into the previous list, so it is dropped along with the old rows.
  FClickedCmd = nullptr;
  FGrid->installEventFilter(this);
  FGrid->viewport()->installEventFilter(this);

  FGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  FGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  FGrid->setShowGrid(true);
  FGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  FGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  FGrid->setFont(QFont(QStringLiteral("Courier New"), 10));
  // Fixed row height: the Courier line height plus 6 pixels of padding.
  FGrid->verticalHeader()->setDefaultSectionSize(FGrid->fontMetrics().height() + 6);

  // Without an access code the default groups are shown, but the grid keeps a row per entry.
  const uint16_t Mask = AccessCode != 0 ? AccessCode : DefaultReadoutGCode;
  // First pass only counts, so the row count is set before any row is written.
  int Shown = 0;
  for (int I = 0; I < List->Count(); ++I)
    if (IsShown(List->Objects(I), Mask)) ++Shown;
  // Example: 5 entries of which 2 are shown give 2 rows with an access code, but 5 rows (3 empty,
  // with no command) without one; 0 shown still leaves 1 row.
  const int DataRows = std::max(1, AccessCode != 0 ? Shown : List->Count());
  ApplyGridLayout(DataRows, kLoadedWidths);

  int Row = 0;
  for (int I = 0; I < List->Count(); ++I) {
    TModBaseCommand* Cmd = List->Objects(I);
    if (!IsShown(Cmd, Mask)) continue;
    auto* Param = static_cast<TModCtrlCommand*>(Cmd);
    // Rows are filled from the top in list order, so any empty rows end up at the bottom.
    SetRow(Row++, Param);
    // Assigning OnChange replaces any handler the command already had.
    Param->OnChange = [Alive = std::weak_ptr<TVDXParamList*>(FAlive)](TModCtrlCommand& Changed) {
      if (const auto Self = Alive.lock()) (*Self)->CmdValueChanged(Changed);
    };
  }
  return true;
}

void TVDXParamList::SetRow(int Row, TModCtrlCommand* Cmd) {
  auto* Name = new QTableWidgetItem(QString::fromLatin1(Cmd->Name));
  Name->setFont(BoldArial(FGrid->font()));
  Name->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // The command pointer is kept as an integer and cast back by RowCommand, so the commands must
  // outlive these rows.
  Name->setData(kCommandRole, QVariant::fromValue(reinterpret_cast<quintptr>(Cmd)));
  auto* Value = new QTableWidgetItem(ValueText(*Cmd));
  Value->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  auto* Help = new QTableWidgetItem(QString::fromLatin1(Cmd->Help));
  Help->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  FGrid->setItem(Row, 0, Name);
  FGrid->setItem(Row, 1, Value);
  FGrid->setItem(Row, 2, Help);
}

TModCtrlCommand* TVDXParamList::RowCommand(int Row) const {
  if (!FGrid) return nullptr;
  const QTableWidgetItem* Item = FGrid->item(Row, 0);
  if (!Item) return nullptr;
  // An item without this data gives 0 here, i.e. nullptr.
  return reinterpret_cast<TModCtrlCommand*>(Item->data(kCommandRole).value<quintptr>());
}

// Searches rows top-down and updates only the first row showing Cmd; a command not in the grid is
// ignored.
void TVDXParamList::CmdValueChanged(TModCtrlCommand& Cmd) {
  if (!FGrid) return;
  for (int Row = 0; Row < FGrid->rowCount(); ++Row) {
    if (RowCommand(Row) != &Cmd) continue;
    if (QTableWidgetItem* Item = FGrid->item(Row, 1)) Item->setText(ChangedValueText(Cmd));
    return;
  }
}

QString TVDXParamList::ChangedValueText(const TModCtrlCommand& Cmd) const {
  const auto* Num = dynamic_cast<const TModNumParaCmd*>(&Cmd);
  // Only a TModNumParaCmd in hundredths, with ShowDecimals on, gets its percent text; every other
  // case uses the plain value text.
  if (!Num || !Num->IsHundredths() || !ShowDecimals()) return ValueText(Cmd);
  std::string Percent;
  Num->GetPercentText(Percent);
  return QString::fromLatin1(Percent);
}

// Writes the plain ValueText for every row with a command, hundredths commands included; rows
// without a command are skipped.
void TVDXParamList::RefreshValues() {
  if (!FGrid) return;
  for (int Row = 0; Row < FGrid->rowCount(); ++Row)
    if (const TModCtrlCommand* Cmd = RowCommand(Row))
      if (QTableWidgetItem* Item = FGrid->item(Row, 1)) Item->setText(ValueText(*Cmd));
}

bool TVDXParamList::EditCommand(TModCtrlCommand* Cmd) {
  if (!Cmd) return false;
  // The dialog is centred over the grid's window; without a grid Execute falls back to the active
  // window.
  FEditDlg->SetOwnerWindow(FGrid ? FGrid->window() : nullptr);
  // False when the command type has no input page or the dialog was cancelled; the command is
  // changed only on OK.
  if (!FEditDlg->Execute(Cmd)) return false;
  // The edited command is the one of the current row.
  TModCtrlCommand* Edited = FGrid ? RowCommand(FGrid->currentRow()) : Cmd;
  // Nothing is sent when no handler is set or the current row holds no command.
  if (OnCmdSendRequest && Edited) OnCmdSendRequest(*this, Edited);
  return true;
}

bool TVDXParamList::EditCurrentRow() {
  return FGrid && EditCommand(RowCommand(FGrid->currentRow()));
}

bool TVDXParamList::eventFilter(QObject* Watched, QEvent* Event) {
  // Only input events are of interest; the grid is not touched for the others, which also
  // arrive while it is being destroyed.
  const QEvent::Type Type = Event->type();
  if (Type != QEvent::MouseButtonPress && Type != QEvent::MouseButtonDblClick &&
      Type != QEvent::KeyPress)
    return QObject::eventFilter(Watched, Event);
  // A grid destroyed since loading leaves FGrid null; the event then passes on unfiltered.
  if (!FGrid) return false;
  if (Watched == FGrid->viewport()) {
    if (Event->type() == QEvent::MouseButtonPress) {
      // A press outside any cell clears the remembered command, so a double-click there edits
      // nothing.
      FClickedCmd = nullptr;
      const QModelIndex Index =
          FGrid->indexAt(static_cast<QMouseEvent*>(Event)->position().toPoint());
      if (Index.isValid()) {
        // The press is not consumed, so the table still handles it after the current cell is set
        // here.
        FGrid->setCurrentCell(Index.row(), Index.column());
        FClickedCmd = RowCommand(Index.row());
      }
    } else if (Event->type() == QEvent::MouseButtonDblClick) {
      if (FClickedCmd) EditCommand(FClickedCmd);
      // Consumed so the table's own double-click handling never runs.
      return true;
    }
  } else if (Watched == FGrid && Event->type() == QEvent::KeyPress) {
    const int Key = static_cast<QKeyEvent*>(Event)->key();
    if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
      EditCurrentRow();
      // Consumed so Enter does not also reach the table.
      return true;
    }
  }
  return QObject::eventFilter(Watched, Event);
}

// These flags live in the edit dialog's Options, which Execute hands to Prepare on every edit.
bool TVDXParamList::ShowCmdGrpInfo() const { return FEditDlg->Options.ShowCmdGrpInfo; }
void TVDXParamList::SetShowCmdGrpInfo(bool Value) { FEditDlg->Options.ShowCmdGrpInfo = Value; }
bool TVDXParamList::ShowDecimals() const { return FEditDlg->Options.ShowDecimals; }
void TVDXParamList::SetShowDecimals(bool Value) { FEditDlg->Options.ShowDecimals = Value; }
bool TVDXParamList::AinCommandUI() const { return FEditDlg->Options.AinCommandUI; }
void TVDXParamList::SetAinCommandUI(bool Value) { FEditDlg->Options.AinCommandUI = Value; }

}  // namespace vdx::ui
