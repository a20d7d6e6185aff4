/*
 * Builds the parameter input dialog: a stacked widget with a page for each editable command kind
 * (text, number, Ain, CC curve), a read-only comment box, and OK and Cancel buttons placed by hand
 * below the layout. TParamListEditDlg::Execute calls Prepare, which picks the page from the
 * command's dynamic class and Type tag, loads it and sizes the dialog. Execute then runs the form
 * modally and, on OK, calls StoreInput to write the page back into the command. Number fields are
 * checked against their limits when focus moves from them to another control other than Cancel,
 * and once more in done when OK is pressed. FLastEdit names the field whose check is still
 * pending.
 */
#include "params/ui/ParamListEditDlg.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "base/ui/MessageService.h"
#include "comm/ModCommands.h"
#include "params/ui/ParamListEditDlgCurve.h"
#include "params/ui/ParamListEditDlgCurvePlot.h"
#include "params/ui/ParamListEditDlgNumber.h"
#include "params/ui/ParamListEditDlgPages.h"

namespace vdx::ui {

namespace {

constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kButtonInset = 70;  // from the left edge (OK) and the right edge (Cancel)
constexpr int kButtonBand = 45;   // room under the group boxes
// Range of the three Ain fields in ValidateEdit; the number field uses the command's own Min and
// Max instead.
constexpr int32_t kAinLimit = 10000;

}  // namespace

TParamListEditDlgForm::TParamListEditDlgForm(QWidget* Parent) : QDialog(Parent) {
  setObjectName(QStringLiteral("ParamListEditDlgForm"));
  setWindowTitle(QStringLiteral("Parameter Input"));
  setFont(QFont(QStringLiteral("Arial"), 8));

  auto* ParamBox = new QGroupBox(QStringLiteral("Parameter"), this);
  NB = new QStackedWidget(ParamBox);
  NB->setObjectName(QStringLiteral("NB"));
  TextPage = new TTextParaPage(NB);
  NumPage = new TNumParaPage(NB);
  AinPage = new TAinParaPage(NB);
  CCPage = new TCCParaPage(NB);
  // Order in the stack does not matter; pages are selected by pointer with setCurrentWidget.
  for (QWidget* Page : {static_cast<QWidget*>(TextPage), static_cast<QWidget*>(NumPage),
                        static_cast<QWidget*>(AinPage), static_cast<QWidget*>(CCPage)})
    NB->addWidget(Page);
  (new QVBoxLayout(ParamBox))->addWidget(NB);

  auto* CommentBox = new QGroupBox(QStringLiteral("Comment"), this);
  MemoComment = new QPlainTextEdit(CommentBox);
  MemoComment->setObjectName(QStringLiteral("MemoComment"));
  MemoComment->setReadOnly(true);
  MemoComment->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  MemoComment->setFixedHeight(56);
  QPalette Memo = MemoComment->palette();
  // The comment text is drawn in the palette's highlight colour.
  Memo.setColor(QPalette::Text, Memo.color(QPalette::Highlight));
  MemoComment->setPalette(Memo);
  (new QVBoxLayout(CommentBox))->addWidget(MemoComment);

  auto* Layout = new QVBoxLayout(this);
  // The bottom margin keeps a kButtonBand-high strip free; the buttons are not in the layout, and
  // PlaceButtons moves them into that strip.
  Layout->setContentsMargins(8, 8, 8, kButtonBand);
  Layout->addWidget(ParamBox, 1);
  Layout->addWidget(CommentBox);

  BBtnOK = new QPushButton(QStringLiteral("OK"), this);
  BBtnOK->setObjectName(QStringLiteral("BBtnOK"));
  // As default button, OK takes Enter pressed in a line edit.
  BBtnOK->setDefault(true);
  BBtnCancel = new QPushButton(QStringLiteral("Cancel"), this);
  BBtnCancel->setObjectName(QStringLiteral("BBtnCancel"));
  // A click leaves the focus where it is, so leaving a number field towards OK validates it
  // once (when closing) and "Cancel" never does.
  for (QPushButton* Button : {BBtnOK, BBtnCancel}) {
    Button->setFixedSize(kButtonWidth, kButtonHeight);
    Button->setFocusPolicy(Qt::TabFocus);
  }
  connect(BBtnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(BBtnCancel, &QPushButton::clicked, this, &QDialog::reject);

  for (QLineEdit* Edit :
       {NumPage->LENumPara, AinPage->LEditAinA, AinPage->LEditAinB, AinPage->LEditAinC}) {
    Edit->installEventFilter(this);
    // Typing marks the field as the one done checks on OK.
    connect(Edit, &QLineEdit::textEdited, this, [this, Edit] { FLastEdit = Edit; });
  }
}

// Returns false, leaving FCmd as it was, when no page fits the command.
bool TParamListEditDlgForm::Prepare(TModCtrlCommand* Cmd, const TParamEditOptions& Options) {
  if (!Cmd) return false;
  QWidget* Page = nullptr;
  QSize Size(373, 300);  // width x height
  // Both the dynamic class and the Type tag must match; a command that passes only one of them is
  // refused.
  if (auto* Text = dynamic_cast<TModTextParaCmd*>(Cmd); Text && Cmd->Type == ctTextPara) {
    TextPage->Load(*Text);
    Page = TextPage;
  } else if (auto* Num = dynamic_cast<TModNumParaCmd*>(Cmd); Num && Cmd->Type == ctNumPara) {
    NumPage->Load(*Num, Options.ShowDecimals);
    Page = NumPage;
  } else if (dynamic_cast<TModCCParaCmd*>(Cmd) && Cmd->Type == ctCCPara) {
    // The CC page is not loaded here; showEvent loads its table from FCmd.
    Size = QSize(668, 686);
    Page = CCPage;
  } else if (auto* Ain = dynamic_cast<TModAinParaCmd*>(Cmd); Ain && Cmd->Type == ctAinPara) {
    AinPage->Load(*Ain, Options.AinCommandUI);
    Size = QSize(373, 420);
    Page = AinPage;
  } else {
    return false;
  }
  FCmd = Cmd;
  // No field is pending for the new command until one gets focus or is typed in.
  FLastEdit = nullptr;
  setWindowTitle(QStringLiteral("Input ") + QString::fromLatin1(Cmd->Name) +
                 QStringLiteral(" Parameter"));
  NB->setCurrentWidget(Page);
  // Only the shown page counts for the dialog's minimum; with fonts larger than the designed
  // ones the dialog grows beyond its designed size rather than squeeze the page.
  for (int I = 0; I < NB->count(); ++I)
    NB->widget(I)->setSizePolicy(
        NB->widget(I) == Page ? QSizePolicy::Preferred : QSizePolicy::Ignored,
        NB->widget(I) == Page ? QSizePolicy::Preferred : QSizePolicy::Ignored);
  layout()->invalidate();
  // Example: the number page keeps 373 x 300 unless the layout's minimum is larger in a direction,
  // and then that dimension grows to it.
  setFixedSize(Size.expandedTo(layout()->totalMinimumSize()));
  // Called directly as well, since the button positions depend on the new fixed size.
  PlaceButtons();
  QString Comment = QString::fromLatin1(Cmd->Help);
  if (Options.ShowCmdGrpInfo) {
    std::string Groups;
    Cmd->GetGroupNames(Groups);
    Comment += QStringLiteral("\nCommand Group: ") + QString::fromLatin1(Groups);
  }
  MemoComment->setPlainText(Comment);
  return true;
}

void TParamListEditDlgForm::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  // Runs on every show, so a plot point selected during an earlier edit is cleared.
  CCPage->PBoxCC->ClearSelection();
  QLineEdit* Focus = nullptr;
  if (NB->currentWidget() == NumPage) Focus = NumPage->LENumPara;
  if (NB->currentWidget() == AinPage) Focus = AinPage->LEditAinA;
  // Prepare selects the CC page only for a TModCCParaCmd, so this static_cast holds.
  if (NB->currentWidget() == CCPage) CCPage->LoadCCTable(static_cast<TModCCParaCmd*>(FCmd), false);
  if (Focus) {
    Focus->setFocus();
    Focus->selectAll();
    // The focused field is already pending, so OK checks it even when it was not edited.
    FLastEdit = Focus;
  }
}

void TParamListEditDlgForm::StoreInput() {
  if (!FCmd) return;
  QWidget* Page = NB->currentWidget();
  // Each cast matches the class Prepare checked when it chose the page.
  if (Page == TextPage) TextPage->Store(static_cast<TModTextParaCmd&>(*FCmd));
  if (Page == NumPage) NumPage->Store(static_cast<TModNumParaCmd&>(*FCmd));
  if (Page == CCPage) CCPage->Store(static_cast<TModCCParaCmd&>(*FCmd));
  if (Page == AinPage) AinPage->Store(static_cast<TModAinParaCmd&>(*FCmd));
}

bool TParamListEditDlgForm::ValidateEdit(QLineEdit* Edit) {
  // A missing field or command counts as valid.
  if (!Edit || !FCmd) return true;
  // The defaults are the Ain limits; for the number field they become the command's Min and Max,
  // with its Val as the value to restore.
  int32_t Min = -kAinLimit, Max = kAinLimit, Current = 0;
  if (Edit == NumPage->LENumPara) {
    Min = FCmd->Min;
    Max = FCmd->Max;
    if (auto* Num = dynamic_cast<TModNumParaCmd*>(FCmd)) Current = Num->Val;
  } else if (auto* Ain = dynamic_cast<TModAinParaCmd*>(FCmd)) {
    Current = Edit == AinPage->LEditAinA ? Ain->A : Edit == AinPage->LEditAinB ? Ain->B : Ain->C;
  }
  // Shows the error, puts Replacement into the field and keeps it focused and pending, so the user
  // can correct it.
  const auto Refuse = [this, Edit](const QString& Message, int32_t Replacement) {
    ShowMessage(TMessageKind::Error, Message);
    Edit->setText(QString::number(Replacement));
    Edit->setFocus();
    Edit->selectAll();
    FLastEdit = Edit;
    return false;
  };
  int32_t Value = 0;
  // Example with Min 0 and Max 100: "150" is refused and the field shows 100; "1,5" reads as 150
  // and is refused the same way; "abc" restores the command's current value.
  if (!ReadNumberText(Edit->text().toLatin1().toStdString(), Value))
    return Refuse(QStringLiteral("The input data are not valid!"), Current);
  if (Value < Min) return Refuse(QStringLiteral("Input data are out of range!"), Min);
  if (Value > Max) return Refuse(QStringLiteral("Input data are out of range!"), Max);
  return true;
}

void TParamListEditDlgForm::done(int Result) {
  if (Result == QDialog::Accepted) {
    // Commits a curve cell still being edited, so its text is checked and taken by StoreInput.
    if (NB->currentWidget() == CCPage) CCPage->FinishEditing();
    // A refused value returns without QDialog::done, so the dialog stays open; Cancel skips every
    // check.
    if (FLastEdit && !ValidateEdit(FLastEdit)) return;
    FLastEdit = nullptr;
  }
  QDialog::done(Result);
}

bool TParamListEditDlgForm::IsNumberEdit(QObject* Object) const {
  return Object == NumPage->LENumPara || Object == AinPage->LEditAinA ||
         Object == AinPage->LEditAinB || Object == AinPage->LEditAinC;
}

bool TParamListEditDlgForm::eventFilter(QObject* Watched, QEvent* Event) {
  if (!IsNumberEdit(Watched)) return QDialog::eventFilter(Watched, Event);
  auto* Edit = static_cast<QLineEdit*>(Watched);
  switch (Event->type()) {
    case QEvent::KeyPress:
      // Keys that RejectNumberKey refuses are consumed and never reach the field.
      if (RejectNumberKey(*static_cast<QKeyEvent*>(Event), *Edit)) return true;
      break;
    case QEvent::FocusIn:
      FLastEdit = Edit;
      break;
    case QEvent::FocusOut: {
      // Only a move to another control of this dialog counts, and never one to "Cancel".
      const QWidget* Next = QApplication::focusWidget();
      // Clearing FLastEdit makes this check run once; done then finds nothing pending for this
      // field.
      if (FLastEdit == Edit && Next && Next != BBtnCancel && isAncestorOf(Next)) {
        FLastEdit = nullptr;
        // The check waits until the focus change has finished; the QPointer and isVisible guard
        // against a deleted field or a dialog already closed.
        QTimer::singleShot(0, this, [this, Target = QPointer<QLineEdit>(Edit)] {
          if (Target && isVisible()) ValidateEdit(Target);
        });
      }
      break;
    }
    default:
      break;
  }
  return QDialog::eventFilter(Watched, Event);
}

void TParamListEditDlgForm::resizeEvent(QResizeEvent* Event) {
  QDialog::resizeEvent(Event);
  PlaceButtons();
}

void TParamListEditDlgForm::PlaceButtons() {
  // Centres the 25-pixel buttons in the bottom 45-pixel band: a height of 300 gives Top 265, and
  // Cancel's left edge is width - 145, e.g. 228 for a width of 373.
  const int Top = height() - kButtonBand + (kButtonBand - kButtonHeight) / 2;
  BBtnOK->move(kButtonInset, Top);
  BBtnCancel->move(width() - kButtonWidth - kButtonInset, Top);
}

TParamListEditDlg::TParamListEditDlg() : FForm(std::make_unique<TParamListEditDlgForm>()) {}

TParamListEditDlg::~TParamListEditDlg() = default;

bool TParamListEditDlg::Execute(TModCtrlCommand* Cmd) {
  if (!FForm->Prepare(Cmd, Options)) return false;
  QWidget* Owner = FOwner ? FOwner.data() : QApplication::activeWindow();
  // The form is not positioned relative to itself when it is the active window.
  if (Owner && Owner != FForm.get())
    FForm->move(Owner->frameGeometry().center() - FForm->rect().center());
  if (FForm->exec() != QDialog::Accepted) return false;
  // The command changes only after OK.
  FForm->StoreInput();
  return true;
}

}  // namespace vdx::ui
