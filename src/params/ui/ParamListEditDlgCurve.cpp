/*
 * Builds the CC curve page: a fixed-size table whose rows hold the X and Y values of the curve
 * points, beside a TCCPlot drawing the same points. The two stay in step both ways. Moving a plot
 * point writes its row's cells through OnPointMoved. CheckCell runs when a cell is left, when its
 * editor closes or when focus leaves the table; it corrects the cell and pushes the row to the
 * plot. The page's helpers count the header as row 0, so table row r is page row r + 1 and plot
 * point r. LoadCCTable fills the table and the plot, and Store writes readable rows back into the
 * command.
 */
#include "params/ui/ParamListEditDlgCurve.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/IntegerText.h"
#include "comm/ModCommands.h"
#include "params/ui/ParamListEditDlgCurvePlot.h"

namespace vdx::ui {

namespace {

// Bound for curve values, applied while typing and to the first and last X cells.
constexpr int32_t kLimit = 10000;

// False for text that is not a whole number; callers then skip the row or reset the cell.
bool CellInteger(const QString& Text, int32_t& Value) {
  return TryStrToInt(Text.toLatin1().toStdString(), Value);
}

}  // namespace

// Cell editors of the curve table: only digits, Backspace, minus and Enter get through, and a
// number beyond +-10000 is cut to the limit while it is typed.
class TCCCellDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  QWidget* createEditor(QWidget* Parent, const QStyleOptionViewItem& Option,
                        const QModelIndex& Index) const override {
    auto* Editor =
        static_cast<QLineEdit*>(QStyledItemDelegate::createEditor(Parent, Option, Index));
    // createEditor is const, so the cast is needed to remember the editor and its cell for Finish
    // and EditedIndex.
    auto* Self = const_cast<TCCCellDelegate*>(this);
    Self->FEditor = Editor;
    Self->FIndex = Index;
    QObject::connect(Editor, &QLineEdit::textEdited, Editor, [Editor](const QString& Text) {
      int32_t Value = 0;
      if (!CellInteger(Text, Value)) return;
      // Example: typing 12000 turns the text into 10000, and -15000 into -10000.
      if (Value > kLimit) Editor->setText(QString::number(kLimit));
      if (Value < -kLimit) Editor->setText(QString::number(-kLimit));
    });
    return Editor;
  }

  // Takes the open editor's text and closes it.
  void Finish() {
    // FEditor is cleared before emitting, so a second call returns early.
    if (!FEditor || !FEditor->isVisible()) return;
    QWidget* Editor = FEditor;
    FEditor = nullptr;
    // commitData writes the text into the cell; closeEditor then also triggers the page's check of
    // that cell.
    emit commitData(Editor);
    emit closeEditor(Editor, QAbstractItemDelegate::NoHint);
  }

  QPersistentModelIndex EditedIndex() const { return FIndex; }

 protected:
  bool eventFilter(QObject* Object, QEvent* Event) override {
    if (Event->type() == QEvent::KeyPress) {
      const auto* Key = static_cast<QKeyEvent*>(Event);
      const QString Text = Key->text();
      // Empty or control text covers Enter, Backspace and the navigation keys, which pass.
      const bool Control = Text.isEmpty() || Text.at(0).unicode() < 32;
      const bool Allowed =
          Control || (Text.size() == 1 &&
                      ((Text.at(0) >= QLatin1Char('0') && Text.at(0) <= QLatin1Char('9')) ||
                       Text.at(0) == QLatin1Char('-')));
      // Any other printable key is consumed.
      if (!Allowed) return true;
    }
    return QStyledItemDelegate::eventFilter(Object, Event);
  }

 private:
  QPointer<QLineEdit> FEditor;
  QPersistentModelIndex FIndex;
};

TCCParaPage::TCCParaPage(QWidget* Parent) : QWidget(Parent) {
  setObjectName(QStringLiteral("CCPara"));
  // kRows counts the header, so the table has kRows - 1 data rows.
  SGridCC = new QTableWidget(kRows - 1, 3, this);
  SGridCC->setObjectName(QStringLiteral("SGridCC"));
  SGridCC->setHorizontalHeaderLabels(
      {QStringLiteral("Command"), QStringLiteral("X-Value"), QStringLiteral("Y-Value")});
  SGridCC->verticalHeader()->hide();
  SGridCC->verticalHeader()->setMinimumSectionSize(18);
  SGridCC->verticalHeader()->setDefaultSectionSize(18);
  SGridCC->horizontalHeader()->setFixedHeight(18);
  SGridCC->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  SGridCC->setSelectionMode(QAbstractItemView::SingleSelection);
  SGridCC->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
  SGridCC->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  SGridCC->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  for (int Col = 0; Col < 3; ++Col) SGridCC->setColumnWidth(Col, 56);
  // Rows and header are 18 pixels, so 18 * kRows fits every row without scrolling; hence both
  // scroll bars are off.
  SGridCC->setFixedSize(3 * 56 + 2 * SGridCC->frameWidth(), 18 * kRows + 2 * SGridCC->frameWidth());
  QFont Bold = SGridCC->font();
  Bold.setBold(true);
  for (int Row = 1; Row < kRows; ++Row) {
    // Example: page row 1 is labelled CC:10 and row 2 CC:9; these cells have only ItemIsEnabled,
    // so they cannot be selected or edited.
    auto* Fixed = new QTableWidgetItem(QStringLiteral("CC:") + QString::number(11 - Row));
    Fixed->setFlags(Qt::ItemIsEnabled);
    Fixed->setFont(Bold);
    Fixed->setBackground(palette().color(QPalette::Button));
    SGridCC->setItem(Row - 1, 0, Fixed);
    for (int Col = 1; Col < 3; ++Col) {
      auto* Cell = new QTableWidgetItem();
      Cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      SGridCC->setItem(Row - 1, Col, Cell);
    }
  }
  FDelegate = new TCCCellDelegate(SGridCC);
  SGridCC->setItemDelegate(FDelegate);
  SGridCC->installEventFilter(this);

  PBoxCC = new TCCPlot(this);
  // K is the 0-based point index, shown in page row K + 1.
  PBoxCC->OnPointMoved = [this](int K, int32_t X, int32_t Y) {
    SetCellText(1, K + 1, QString::number(X));
    SetCellText(2, K + 1, QString::number(Y));
  };

  auto* Settings = new QGroupBox(QStringLiteral("Settings"), this);
  BtnDefault = new QPushButton(QStringLiteral("Default"), Settings);
  BtnDefault->setObjectName(QStringLiteral("BtnDefault"));
  (new QVBoxLayout(Settings))->addWidget(BtnDefault);
  // Default loads the straight line and ignores the command; the command itself changes only
  // through Store after OK.
  connect(BtnDefault, &QPushButton::clicked, this, [this] { LoadCCTable(nullptr, true); });

  auto* Left = new QVBoxLayout;
  Left->addWidget(SGridCC);
  Left->addWidget(Settings);
  Left->addStretch();
  auto* Layout = new QHBoxLayout(this);
  Layout->setContentsMargins(0, 0, 0, 0);
  // The stretch keeps the two apart; spacing beside it would only widen the designed size.
  Layout->setSpacing(0);
  Layout->addLayout(Left);
  Layout->addStretch();
  Layout->addWidget(PBoxCC, 0, Qt::AlignTop);

  connect(SGridCC, &QTableWidget::currentCellChanged, this,
          [this](int Row, int Col, int PrevRow, int PrevCol) {
            // Checks the cell being left; moving within the same cell does nothing.
            if (PrevRow >= 0 && PrevCol >= 0 && (PrevRow != Row || PrevCol != Col))
              CheckCell(PrevCol, PrevRow + 1);
          });
  connect(FDelegate, &QAbstractItemDelegate::closeEditor, this, [this] {
    const QPersistentModelIndex Index = FDelegate->EditedIndex();
    if (Index.isValid()) CheckCell(Index.column(), Index.row() + 1);
  });
}

QString TCCParaPage::CellText(int Col, int Row) const {
  // Page row 0 is the header text.
  if (Row == 0) return SGridCC->horizontalHeaderItem(Col)->text();
  const QTableWidgetItem* Item = SGridCC->item(Row - 1, Col);
  return Item ? Item->text() : QString();
}

void TCCParaPage::SetCellText(int Col, int Row, const QString& Text) {
  if (QTableWidgetItem* Item = SGridCC->item(Row - 1, Col)) Item->setText(Text);
}

void TCCParaPage::LoadCCTable(const TModCCParaCmd* Cmd, bool Default) {
  for (int K = 0; K < TCCPlot::kPointCount; ++K) {
    TCurvePoint Pt;
    // With Default, point K is (10000 - 1000K, 10000 - 1000K), e.g. K 3 gives (7000, 7000);
    // otherwise point K comes from the command's point 10 - K.
    if (Default)
      Pt = {10000 - 1000 * K, 10000 - 1000 * K};
    else if (Cmd)
      Cmd->GetPoint(10 - K, Pt);
    SetCellText(1, K + 1, QString::number(Pt.X));
    SetCellText(2, K + 1, QString::number(Pt.Y));
    PBoxCC->SetValuePoint(K, Pt.X, Pt.Y);
  }
}

void TCCParaPage::Store(TModCCParaCmd& Cmd) const {
  // Page row 1 goes to the command's point 10, row 2 to point 9; a row whose X or Y is not an
  // integer is skipped and that point keeps its value.
  for (int Row = 1; Row < kRows; ++Row) {
    int32_t X = 0, Y = 0;
    if (CellInteger(CellText(1, Row), X) && CellInteger(CellText(2, Row), Y))
      Cmd.SetPoint(10 - (Row - 1), {X, Y});
  }
}

void TCCParaPage::FinishEditing() { FDelegate->Finish(); }

// Only X cells are corrected; a Y cell passes here and is tested for being an integer only in
// CCRowToPoint.
bool TCCParaPage::ValidateCCCell(int Col, int Row) {
  if (Col != 1) return true;
  int32_t X = 0;
  if (!CellInteger(CellText(1, Row), X)) return false;
  // The first and last rows are pinned to 10000 and -10000 whatever was typed.
  if (Row == 1 || Row == kRows - 1) {
    SetCellText(1, Row, QString::number(Row == 1 ? kLimit : -kLimit));
    return true;
  }
  // Example: with 5000 above and 2000 below, typing 7000 gives 5000, 1000 gives 2000 and 3000
  // stays.
  int32_t Above = 0, Below = 0;
  if (!CellInteger(CellText(1, Row - 1), Above) || !CellInteger(CellText(1, Row + 1), Below))
    return false;
  // Rows run from X 10000 down to -10000: the row below holds the lower limit.
  SetCellText(1, Row, QString::number(std::min(std::max(X, Below), Above)));
  return true;
}

void TCCParaPage::CCRowToPoint(int Row) {
  int32_t X = 0, Y = 0;
  if (!CellInteger(CellText(1, Row), X) || !CellInteger(CellText(2, Row), Y)) return;
  // A row with an unreadable cell leaves its plot point unchanged.
  PBoxCC->SetValuePoint(Row - 1, X, Y);
}

bool TCCParaPage::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == SGridCC && Event->type() == QEvent::FocusOut) {
    const QWidget* Next = QApplication::focusWidget();
    // Only a move out of the table to another widget of the same window counts; the cell editor
    // lies inside the table and is excluded.
    if (Next && !SGridCC->isAncestorOf(Next) && window()->isAncestorOf(Next))
      CheckCell(SGridCC->currentColumn(), SGridCC->currentRow() + 1);
  }
  return QWidget::eventFilter(Watched, Event);
}

void TCCParaPage::CheckCell(int Col, int Row) {
  // The header row, the fixed first column and rows past the end are ignored.
  if (Row < 1 || Row >= kRows || Col < 1) return;
  // An X cell that fails the check, because it or a neighbour is unreadable, is reset to 0 before
  // the row goes to the plot.
  if (!ValidateCCCell(Col, Row)) SetCellText(Col, Row, QStringLiteral("0"));
  CCRowToPoint(Row);
}

}  // namespace vdx::ui
