/*
 * Shows how the connected module's parameters compare with those read from a file, and lets the
 * user write chosen file values to the module. The constructor builds the widgets and calls
 * Refresh, which recomputes FComparison through CompareParameters and rebuilds the grid in
 * FillGrid. Grid row R always stands for FComparison.Rows[R], and ApplyFilter, TickedNames and
 * SetTicked rely on that. Ticking a writable row raises itemChanged, which enables the write
 * button. Writing calls WriteFileValues and then Refresh, so the grid shows the module's new state
 * and every tick is cleared.
 */
#include "params/ui/CompareDlg.h"

#include <QCheckBox>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/ui/BusyCursor.h"
#include "base/ui/MessageService.h"
#include "comm/ModCommProt.h"

namespace vdx::ui {

namespace {

QString Latin1(const std::string& Text) { return QString::fromLatin1(Text); }

// Light red marks differing values, and light yellow marks parameters found on one side only or
// unreadable. Equal rows get an invalid QColor, which FillGrid takes as "keep the default
// background".
QColor StateColor(TCompareState State) {
  switch (State) {
    case csDifferent:
      return QColor(255, 222, 222);
    case csOnlyInModule:
    case csOnlyInFile:
    case csNotReadable:
      return QColor(255, 244, 204);
    case csEqual:
      break;
  }
  return QColor();
}

// Each differing point or field with both values, one per line.
QString DetailLines(const TCompareRow& Row) {
  QStringList Lines;
  for (const auto& D : Row.Details)
    Lines << Latin1(D.Where) + QStringLiteral(": module ") + Latin1(D.ModuleText) +
                 QStringLiteral(", file ") + Latin1(D.FileText);
  return Lines.join(QLatin1Char('\n'));
}

}  // namespace

TCompareDlg::TCompareDlg(TVDXModCommProt& Prot, const TCompareFile& File,
                         const TCompareOptions& Options, QWidget* Parent)
    : QDialog(Parent), FProt(Prot), FFile(File), FOptions(Options) {
  setObjectName(QStringLiteral("CompareDlg"));
  setWindowTitle(QStringLiteral("Compare with File"));
  setFont(QFont(QStringLiteral("Arial"), 8));
  resize(900, 500);

  FLblSource = new QLabel(this);
  FLblSource->setObjectName(QStringLiteral("LblSource"));
  FLblSource->setTextInteractionFlags(Qt::TextSelectableByMouse);
  FLblSummary = new QLabel(this);
  FLblSummary->setObjectName(QStringLiteral("LblSummary"));
  FCBDifferencesOnly = new QCheckBox(QStringLiteral("Differences only"), this);
  FCBDifferencesOnly->setObjectName(QStringLiteral("CBDifferencesOnly"));

  FGridCompare = new QTableWidget(0, ccCount, this);
  FGridCompare->setObjectName(QStringLiteral("GridCompare"));
  FGridCompare->setHorizontalHeaderLabels({QStringLiteral("Parameter"), QStringLiteral("Module"),
                                           QStringLiteral("File"), QStringLiteral("State"),
                                           QStringLiteral("Where")});
  FGridCompare->verticalHeader()->hide();
  FGridCompare->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
  FGridCompare->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FGridCompare->setSelectionBehavior(QAbstractItemView::SelectRows);
  FGridCompare->setWordWrap(false);
  FGridCompare->horizontalHeader()->setStretchLastSection(true);
  const int Widths[] = {110, 250, 250, 100};
  // Fixed widths are set only for the columns before ccWhere; the last column takes the remaining
  // width through setStretchLastSection.
  for (int C = 0; C < ccWhere; ++C) FGridCompare->setColumnWidth(C, Widths[C]);

  FBtnWriteSelected = new QPushButton(QStringLiteral("Write selected"), this);
  FBtnWriteSelected->setObjectName(QStringLiteral("BtnWriteSelected"));
  FBtnClose = new QPushButton(QStringLiteral("Close"), this);
  FBtnClose->setObjectName(QStringLiteral("BtnClose"));

  auto* Top = new QHBoxLayout;
  Top->addWidget(FLblSummary, 1);
  Top->addWidget(FCBDifferencesOnly);
  auto* Buttons = new QHBoxLayout;
  Buttons->addStretch(1);
  Buttons->addWidget(FBtnWriteSelected);
  Buttons->addWidget(FBtnClose);
  auto* Layout = new QVBoxLayout(this);
  Layout->addWidget(FLblSource);
  Layout->addLayout(Top);
  Layout->addWidget(FGridCompare, 1);
  Layout->addLayout(Buttons);

  // The file name is decoded from the local 8-bit encoding because it is a path, while the module
  // IDs are decoded as Latin-1 like every other text here.
  FLblSource->setText(QStringLiteral("Module: ") + Latin1(Prot.ModuleId()) +
                      QStringLiteral("\nFile: ") + QString::fromLocal8Bit(File.FileName()) +
                      QStringLiteral(" (") + Latin1(File.ModuleId()) + QStringLiteral(")"));

  connect(FCBDifferencesOnly, &QCheckBox::toggled, this, [this] { ApplyFilter(); });
  // itemChanged fires when the user toggles a check box, so the write button follows the ticks.
  connect(FGridCompare, &QTableWidget::itemChanged, this, [this] { UpdateButtons(); });
  connect(FBtnWriteSelected, &QPushButton::clicked, this, [this] { BtnWriteSelectedClick(); });
  connect(FBtnClose, &QPushButton::clicked, this, &QDialog::accept);
  Refresh();
}

void TCompareDlg::Refresh() {
  FComparison = CompareParameters(FProt.CmdList(), FFile.Parameters(), FOptions);
  FillGrid();
}

void TCompareDlg::FillGrid() {
  // Blocks itemChanged while items are created and checked, so UpdateButtons runs once at the end
  // rather than once per cell.
  const QSignalBlocker Blocker(FGridCompare);
  FGridCompare->setRowCount(static_cast<int>(FComparison.Rows.size()));
  int Writable = 0;
  for (int R = 0; R < FGridCompare->rowCount(); ++R) {
    const TCompareRow& Row = FComparison.Rows[static_cast<size_t>(R)];
    const QString Texts[ccCount] = {Latin1(Row.Name), Latin1(Row.ModuleText), Latin1(Row.FileText),
                                    Latin1(CompareStateText(Row.State)), Latin1(Row.WhereText())};
    const QString Details = DetailLines(Row);
    for (int C = 0; C < ccCount; ++C) {
      auto* Item = new QTableWidgetItem(Texts[C]);
      Item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
      if (StateColor(Row.State).isValid()) Item->setBackground(StateColor(Row.State));
      // Cells do not wrap, so the tooltip repeats the full text. The Where cell instead lists each
      // differing detail when there are any.
      Item->setToolTip(C == ccWhere && !Details.isEmpty() ? Details : Texts[C]);
      FGridCompare->setItem(R, C, Item);
    }
    // Only writable rows get a check box, and it starts unticked. TickedNames and SetTicked tell
    // writable rows apart by that flag.
    if (Row.Writable) {
      QTableWidgetItem* Name = FGridCompare->item(R, ccName);
      Name->setFlags(Name->flags() | Qt::ItemIsUserCheckable);
      Name->setCheckState(Qt::Unchecked);
      ++Writable;
    }
  }
  const int Differences = FComparison.DifferenceCount();
  // For example, 3 differing rows out of 120, with 2 rows marked writable, read "3 of 120
  // parameters differ; 2 can be written from the file." Writable counts every writable row,
  // whatever its state.
  FLblSummary->setText(
      Differences == 0
          ? QStringLiteral("The module's parameters equal the file's.")
          : QStringLiteral("%1 of %2 parameters differ; %3 can be written from the file.")
                .arg(Differences)
                .arg(FComparison.Rows.size())
                .arg(Writable));
  ApplyFilter();
  UpdateButtons();
}

void TCompareDlg::ApplyFilter() {
  const bool DifferencesOnly = FCBDifferencesOnly->isChecked();
  // Hiding only affects the view: ticks on hidden rows stay, and TickedNames still returns them
  // for writing.
  for (int R = 0; R < FGridCompare->rowCount(); ++R)
    FGridCompare->setRowHidden(
        R, DifferencesOnly && FComparison.Rows[static_cast<size_t>(R)].State == csEqual);
}

void TCompareDlg::UpdateButtons() { FBtnWriteSelected->setEnabled(!TickedNames().empty()); }

std::vector<std::string> TCompareDlg::TickedNames() const {
  std::vector<std::string> Names;
  for (int R = 0; R < FGridCompare->rowCount(); ++R) {
    const QTableWidgetItem* Item = FGridCompare->item(R, ccName);
    if (Item && (Item->flags() & Qt::ItemIsUserCheckable) && Item->checkState() == Qt::Checked)
      Names.push_back(FComparison.Rows[static_cast<size_t>(R)].Name);
  }
  return Names;
}

// Acts on the first row with that name. Returns false when no row has the name or when that row
// has no check box. Setting the state raises itemChanged, which updates the button.
bool TCompareDlg::SetTicked(const std::string& Name, bool Ticked) {
  for (int R = 0; R < FGridCompare->rowCount(); ++R) {
    QTableWidgetItem* Item = FGridCompare->item(R, ccName);
    if (FComparison.Rows[static_cast<size_t>(R)].Name != Name) continue;
    if (!(Item->flags() & Qt::ItemIsUserCheckable)) return false;
    Item->setCheckState(Ticked ? Qt::Checked : Qt::Unchecked);
    return true;
  }
  return false;
}

void TCompareDlg::BtnWriteSelectedClick() {
  const std::vector<std::string> Names = TickedNames();
  if (Names.empty()) return;
  std::vector<std::string> Failed;
  {
    // The busy cursor is scoped to the write alone, so it is gone before the grid is refreshed and
    // before any message is shown.
    TBusyCursor Busy;
    Failed = WriteFileValues(FProt, FFile, FComparison, Names);
  }
  // The grid is refreshed even after failures, so it shows what the module now holds.
  Refresh();
  if (Failed.empty()) return;
  QStringList List;
  for (const auto& Name : Failed) List << Latin1(Name);
  ShowMessage(TMessageKind::Error, QStringLiteral("These values could not be written: ") +
                                       List.join(QStringLiteral(", ")));
}

}  // namespace vdx::ui
