/*
 * Builds the firmware update dialog and drives a TFirmwareUpdate from its buttons. Prepare resets
 * every control, wires the procedure's hooks to the labels, the progress bar and a warning box,
 * and creates a fresh TFirmwareUpdate for each run; the key page gives way to the main page only
 * on kUnlockChord. Each step handler disables Cancel, runs its step inside a TStepScope so that
 * reject refuses to close meanwhile, then derives the button states from the procedure's flags.
 * reject leaves the bootloader before closing whenever the procedure is still in it.
 */
#include "service/ui/FWUpdateDlg.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/AppDataFolder.h"
#include "base/ui/BusyCursor.h"
#include "base/ui/FileDialogs.h"
#include "base/ui/MessageService.h"
#include "comm/ModCommProt.h"

namespace vdx::ui {

namespace {

const char* const kGreen = "color: green;";
const char* const kRed = "color: red;";

QLabel* NewLabel(const QString& Text, const char* Name, QWidget* Parent) {
  auto* Label = new QLabel(Text, Parent);
  Label->setObjectName(QString::fromLatin1(Name));
  return Label;
}

QString FromText(const std::string& Text) { return QString::fromStdString(Text); }

// The TStepScope destructor recognises this notice by its exact text.
const char* const kWaitText = "Please wait: the step must end first.";

// Marks a step as running for its scope: the dialog refuses to close meanwhile. The notice
// that a close was refused goes with the step unless the step showed another text.
class TStepScope {
 public:
  // The flag is cleared on every exit from the scope. The status label is cleared only when it
  // still shows the wait notice, so a failure text set inside the scope stays visible.
  TStepScope(bool& Running, QLabel* Status) : FRunning(Running), FStatus(Status) {
    FRunning = true;
  }
  ~TStepScope() {
    FRunning = false;
    if (FStatus->text() == QLatin1String(kWaitText)) {
      FStatus->clear();
      FStatus->hide();
    }
  }
  TStepScope(const TStepScope&) = delete;
  TStepScope& operator=(const TStepScope&) = delete;

 private:
  bool& FRunning;
  QLabel* FStatus;
};

QPushButton* NewButton(const QString& Caption, const char* Name, QWidget* Parent) {
  auto* Button = new QPushButton(Caption, Parent);
  Button->setObjectName(QString::fromLatin1(Name));
  // Keeps a focused button from becoming the dialog's default button.
  Button->setAutoDefault(false);
  return Button;
}

}  // namespace

TFWUpdateDlg::TFWUpdateDlg(QWidget* Parent) : QDialog(Parent) {
  setObjectName(QStringLiteral("FWUpdateDlg"));
  setWindowTitle(QStringLiteral("Firmware update"));
  resize(417, 255);
  auto* Layout = new QVBoxLayout(this);

  QLabel* Warning = NewLabel(QStringLiteral("Warning!"), "WarningLabel", this);
  QFont Large = Warning->font();
  Large.setPointSize(16);
  Large.setBold(true);
  Warning->setFont(Large);
  Warning->setStyleSheet(QString::fromLatin1(kRed));
  Warning->setAlignment(Qt::AlignCenter);
  QLabel* Unusable =
      NewLabel(QStringLiteral("The execution of firmware update could make the module unusable!!!"),
               "WarningText", this);
  Unusable->setAlignment(Qt::AlignCenter);
  Layout->addWidget(Warning);
  Layout->addWidget(Unusable);

  // The key page is added first and the main page second, which gives the indices pgKey and
  // pgMain.
  FC.NB = new QStackedWidget(this);
  FC.NB->setObjectName(QStringLiteral("NB"));
  FC.LBoxSecKeyInput = new QListWidget(FC.NB);
  FC.LBoxSecKeyInput->setObjectName(QStringLiteral("LBoxSecKeyInput"));
  QFont KeyFont = FC.LBoxSecKeyInput->font();
  KeyFont.setPointSize(12);
  KeyFont.setBold(true);
  FC.LBoxSecKeyInput->setFont(KeyFont);
  FC.LBoxSecKeyInput->setStyleSheet(QString::fromLatin1(kGreen));
  // The blank items and leading spaces place the prompt away from the list's top left corner.
  FC.LBoxSecKeyInput->addItems(
      {QString(), QString(),
       QString(20, QLatin1Char(' ')) + QStringLiteral("please enter security key"), QString()});
  // Routes key presses on the list to eventFilter, where the unlock chord is checked.
  FC.LBoxSecKeyInput->installEventFilter(this);
  FC.NB->addWidget(FC.LBoxSecKeyInput);

  auto* Main = new QWidget(FC.NB);
  auto* MainLayout = new QVBoxLayout(Main);
  MainLayout->addWidget(NewLabel(QStringLiteral("Selected Firmware"), "LblFWFile", Main));
  auto* FileRow = new QHBoxLayout;
  FC.LEditFWFile = new QLineEdit(Main);
  FC.LEditFWFile->setObjectName(QStringLiteral("LEditFWFile"));
  FC.LEditFWFile->setReadOnly(true);
  FC.SBtnSelFWFile = new QToolButton(Main);
  FC.SBtnSelFWFile->setObjectName(QStringLiteral("SBtnSelFWFile"));
  FC.SBtnSelFWFile->setText(QStringLiteral("..."));
  FileRow->addWidget(FC.LEditFWFile, 1);
  FileRow->addWidget(FC.SBtnSelFWFile);
  MainLayout->addLayout(FileRow);
  FC.ErrLabelStartUpdate = NewLabel(
      QStringLiteral("Firmware update could not start! Check port settings or availability of "
                     "the bootloader. Restart the module and try it again! "),
      "ErrLabelStartUpdate", Main);
  FC.ErrLabelStartUpdate->setWordWrap(true);
  FC.ErrLabelStartUpdate->setStyleSheet(QString::fromLatin1(kRed));
  FC.StatusInfoLabel = NewLabel(QString(), "StatusInfoLabel", Main);
  FC.BackupInfoLabel = NewLabel(QString(), "BackupInfoLabel", Main);
  FC.BackupInfoLabel->setWordWrap(true);
  FC.BackupInfoLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
  FC.ProgressBar = new QProgressBar(Main);
  FC.ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
  FC.ProgressBar->setTextVisible(false);
  MainLayout->addWidget(FC.ErrLabelStartUpdate);
  MainLayout->addWidget(FC.StatusInfoLabel);
  MainLayout->addWidget(FC.BackupInfoLabel);
  MainLayout->addWidget(FC.ProgressBar);
  MainLayout->addStretch(1);
  FC.NB->addWidget(Main);
  Layout->addWidget(FC.NB, 1);

  auto* Buttons = new QHBoxLayout;
  FC.BtnStart = NewButton(QStringLiteral("Start"), "BtnStart", this);
  FC.BtnErase = NewButton(QStringLiteral("Erase"), "BtnErase", this);
  FC.BtnProgram = NewButton(QStringLiteral("Program"), "BtnProgram", this);
  FC.BtnCancel = NewButton(QStringLiteral("Cancel"), "BtnCancel", this);
  FC.BtnRestore = NewButton(QStringLiteral("Restore parameters from backup"), "BtnRestore", this);
  // Laid out with Restore leftmost, unlike the order of creation.
  for (QPushButton* Button : {FC.BtnRestore, FC.BtnStart, FC.BtnErase, FC.BtnProgram, FC.BtnCancel})
    Buttons->addWidget(Button);
  Layout->addLayout(Buttons);

  connect(FC.SBtnSelFWFile, &QToolButton::clicked, this, [this] { SBtnSelFWFileClick(); });
  connect(FC.BtnStart, &QPushButton::clicked, this, [this] { BtnStartClick(); });
  connect(FC.BtnErase, &QPushButton::clicked, this, [this] { BtnEraseClick(); });
  connect(FC.BtnProgram, &QPushButton::clicked, this, [this] { BtnProgramClick(); });
  // Cancel goes through reject, like Esc and the close button, so the same step and bootloader
  // checks apply.
  connect(FC.BtnCancel, &QPushButton::clicked, this, [this] { reject(); });
  connect(FC.BtnRestore, &QPushButton::clicked, this, [this] { BtnRestoreClick(); });
}

bool TFWUpdateDlg::Execute(TVDXModCommProt* Prot, const QString& LastFile, bool ShortMode) {
  // Returns true once the dialog has been shown, whatever the user did in it.
  if (!Prepare(Prot, LastFile, ShortMode)) return false;
  exec();
  return true;
}

bool TFWUpdateDlg::Prepare(TVDXModCommProt* Prot, const QString& LastFile, bool ShortMode) {
  FProt = Prot;
  FUpdate.reset();
  FC.LEditFWFile->clear();
  FShortMode = ShortMode;
  FStepRunning = false;
  FC.BtnCancel->setEnabled(true);
  FC.ProgressBar->hide();
  FC.ErrLabelStartUpdate->hide();
  SetStatus(QString(), false);
  FC.StatusInfoLabel->hide();
  FC.BtnCancel->setText(QStringLiteral("Cancel"));
  SetBackupInfo(QString(), false);
  FC.BtnRestore->hide();
  FC.BtnRestore->setEnabled(true);
  // The controls are reset before this check, so a null Prot still leaves the dialog cleared and
  // FUpdate null; FirmwareFile and Backup then return empty values.
  if (!Prot) return false;

  TFirmwareUpdate::THooks Hooks;
  Hooks.Identify = [this] {
    std::string Id;
    // Prefers the action set by SetIdentifyAction; the Id filled by the protocol component is
    // discarded.
    return FIdentify ? FIdentify() : FProt->Identify(Id);
  };
  Hooks.GoOnWithoutBackup = [this](const std::string& Reason) {
    return AskGoOnWithoutBackup(Reason);
  };
  Hooks.OnNote = [this](const std::string& Text) {
    // Red when no backup was saved. processEvents repaints the label while the blocking step is
    // still running; FUpdate is set below before any step can call this hook.
    SetBackupInfo(FromText(Text), !FUpdate->Backup().Saved);
    QApplication::processEvents();
  };
  // The step texts belong to the one-click update; step mode shows the buttons' states.
  if (ShortMode)
    Hooks.OnStatus = [this](const std::string& Text) {
      SetStatus(FromText(Text), false);
      FC.StatusInfoLabel->show();
      QApplication::processEvents();
    };
  Hooks.OnProgress = [this](size_t Done, size_t Total) { ShowProgress(Done, Total); };
  FUpdate = std::make_unique<TFirmwareUpdate>(*Prot, AppDataFolder(), std::move(Hooks));
  // The stored file is offered again only when it ends in ".s19" (case-sensitive) and exists; a
  // refusal goes to the status label instead of a message box.
  if (LastFile.endsWith(QStringLiteral(".s19")) && QFileInfo::exists(LastFile))
    SelectFirmware(LastFile, false);

  FC.BtnStart->setVisible(!ShortMode);
  FC.BtnErase->setVisible(!ShortMode);
  if (ShortMode) {
    FC.NB->setCurrentIndex(pgMain);
    FC.BtnProgram->setEnabled(FUpdate->FileReady());
  } else {
    // In step mode all three steps stay disabled until the unlock chord brings up the main page.
    for (QPushButton* Button : {FC.BtnStart, FC.BtnErase, FC.BtnProgram}) Button->setEnabled(false);
    FC.NB->setCurrentIndex(pgKey);
  }
  return true;
}

QString TFWUpdateDlg::FirmwareFile() const {
  return FUpdate ? FromText(FUpdate->FileName()) : QString();
}

const TParameterBackup& TFWUpdateDlg::Backup() const {
  // A static empty backup keeps the returned reference valid before any run was prepared.
  static const TParameterBackup None;
  return FUpdate ? FUpdate->Backup() : None;
}

void TFWUpdateDlg::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  if (FShortMode)
    FC.BtnProgram->setFocus();
  else
    FC.LBoxSecKeyInput->setFocus();
}

bool TFWUpdateDlg::eventFilter(QObject* Watched, QEvent* Event) {
  // Only while the key page is shown; every key press there is consumed, so the list never moves
  // its selection.
  if (Watched == FC.LBoxSecKeyInput && Event->type() == QEvent::KeyPress &&
      FC.NB->currentIndex() == pgKey) {
    const auto* Key = static_cast<QKeyEvent*>(Event);
    // Esc closes the dialog from the key page as from anywhere else.
    if (Key->key() == Qt::Key_Escape) {
      reject();
      return true;
    }
    // The keypad flag says where a key sits, not which modifiers are held.
    SecKeyPressed(
        QKeyCombination(Key->modifiers() & ~Qt::KeypadModifier, static_cast<Qt::Key>(Key->key())));
    return true;
  }
  return QDialog::eventFilter(Watched, Event);
}

void TFWUpdateDlg::SecKeyPressed(QKeyCombination Key) {
  // Any other key disables Start again; only the exact chord switches to the main page, after
  // which this filter no longer applies.
  FC.BtnStart->setEnabled(Key == kUnlockChord);
  if (!FC.BtnStart->isEnabled()) return;
  FC.NB->setCurrentIndex(pgMain);
  FC.BtnStart->setFocus();
}

void TFWUpdateDlg::SetStatus(const QString& Text, bool Error) {
  FC.StatusInfoLabel->setStyleSheet(QString::fromLatin1(Error ? kRed : kGreen));
  FC.StatusInfoLabel->setText(Text);
}

void TFWUpdateDlg::SetBackupInfo(const QString& Text, bool Error) {
  FC.BackupInfoLabel->setStyleSheet(QString::fromLatin1(Error ? kRed : kGreen));
  FC.BackupInfoLabel->setText(Text);
  FC.BackupInfoLabel->setVisible(!Text.isEmpty());
}

void TFWUpdateDlg::ShowFailure() {
  SetStatus(FromText(FUpdate->Failure()), true);
  FC.StatusInfoLabel->setWordWrap(true);
  FC.StatusInfoLabel->show();
}

void TFWUpdateDlg::ShowProgress(size_t Done, size_t Total) {
  // The range is reset only when the total changes, so the call made after every byte usually only
  // sets the value; processEvents keeps the bar repainting during the blocking transfer.
  if (FC.ProgressBar->maximum() != static_cast<int>(Total))
    FC.ProgressBar->setRange(0, static_cast<int>(Total));
  FC.ProgressBar->setValue(static_cast<int>(Done));
  FC.ProgressBar->show();
  QCoreApplication::processEvents();
}

bool TFWUpdateDlg::AskGoOnWithoutBackup(const std::string& Reason) {
  // True only when the user answers Yes.
  return ShowMessage(TMessageKind::Warning,
                     FromText(Reason) +
                         QStringLiteral(".\nWithout a backup the module's parameters are lost "
                                        "when the new firmware resets them. Update the firmware "
                                        "without a parameter backup?"),
                     TMessageButtons::YesNo) == QMessageBox::Yes;
}

void TFWUpdateDlg::FocusIfEnabled(QPushButton* Button) {
  if (Button->isVisible() && Button->isEnabled()) Button->setFocus();
}

void TFWUpdateDlg::UpdateStepButtons() {
  // In short mode only the file matters, because Run does all steps. In step mode Erase needs
  // !Erased and Program needs Erased, so at most one of them is enabled.
  const bool Ready = FUpdate->FileReady();
  if (FShortMode) {
    FC.BtnProgram->setEnabled(Ready);
    return;
  }
  // A module is erased only with a checked file at hand.
  FC.BtnErase->setEnabled(FUpdate->InBootloader() && !FUpdate->Erased() && !FUpdate->Programmed() &&
                          Ready);
  FC.BtnProgram->setEnabled(FUpdate->Erased() && Ready);
}

void TFWUpdateDlg::SelectFirmware(const QString& FileName, bool MessageOnRefusal) {
  if (FUpdate->SelectFile(FileName.toStdString())) {
    FC.LEditFWFile->setText(FileName);
    FC.LEditFWFile->setCursorPosition(FileName.size());
    return;
  }
  // A refused file also leaves the procedure without a selection, so the field is cleared to
  // match.
  FC.LEditFWFile->clear();
  if (MessageOnRefusal) {
    ShowMessage(TMessageKind::Error, FromText(FUpdate->FileError()));
  } else {
    SetStatus(FromText(FUpdate->FileError()), true);
    FC.StatusInfoLabel->setWordWrap(true);
    FC.StatusInfoLabel->show();
  }
}

void TFWUpdateDlg::SBtnSelFWFileClick() {
  TFileDialogRequest Request;
  Request.Kind = TFileDialogRequest::fdOpen;
  const QString Current = FirmwareFile();
  const QString Folder = QFileInfo(Current).absolutePath();
  // Current is checked for emptiness because QFileInfo of an empty name yields the working folder;
  // otherwise FToolFolder is the start.
  Request.Directory = !Current.isEmpty() && QDir(Folder).exists() ? Folder : FToolFolder;
  Request.Filters = {QStringLiteral("Firmware - Files (*.s19)"), QStringLiteral("All (*.*)")};
  Request.DefaultSuffix = QStringLiteral("s19");
  const QString File = AskFileName(Request, this);
  if (File.isEmpty()) return;
  // A name that does not exist clears the selection instead of being checked.
  if (QFileInfo::exists(File)) {
    SelectFirmware(File, true);
  } else {
    FC.LEditFWFile->clear();
    FUpdate->ClearFile();
  }
  UpdateStepButtons();
  // Program is focused last, so it wins if both were enabled.
  FocusIfEnabled(FC.BtnErase);
  FocusIfEnabled(FC.BtnProgram);
}

void TFWUpdateDlg::BtnStartClick() {
  TStartResult Result;
  {
    TStepScope Step(FStepRunning, FC.StatusInfoLabel);
    FC.BtnCancel->setEnabled(false);
    FC.ErrLabelStartUpdate->hide();
    FC.StatusInfoLabel->hide();
    // Repaints the hidden labels before Start blocks the event loop.
    QApplication::processEvents();
    TBusyCursor Busy;
    Result = FUpdate->Start();
  }
  const bool Ok = Result == srEntered || Result == srFoundWaiting;
  FC.BtnCancel->setEnabled(true);
  // Start stays enabled after a failure so the user can try again.
  FC.BtnStart->setEnabled(!Ok);
  UpdateStepButtons();
  // Failures to reach the bootloader use the start error label; a missing backup or a break-off
  // goes to the status label.
  if (Result == srNotEntered || Result == srNoModule) {
    FC.ErrLabelStartUpdate->setText(FromText(FUpdate->Failure()));
    FC.ErrLabelStartUpdate->show();
  } else if (!Ok) {
    ShowFailure();
  }
  FocusIfEnabled(FC.BtnErase);
}

void TFWUpdateDlg::BtnEraseClick() {
  FC.BtnCancel->setEnabled(false);
  FC.BtnErase->setEnabled(false);
  FC.StatusInfoLabel->hide();
  bool Ok;
  {
    TStepScope Step(FStepRunning, FC.StatusInfoLabel);
    TBusyCursor Busy;
    Ok = FUpdate->Erase();
  }
  UpdateStepButtons();
  if (!Ok) {
    // Re-enabled for another try while the module is still in the bootloader and a file is
    // selected.
    FC.BtnErase->setEnabled(FUpdate->InBootloader() && FUpdate->FileReady());
    ShowFailure();
  }
  FC.BtnCancel->setEnabled(true);
  FocusIfEnabled(FC.BtnProgram);
}

void TFWUpdateDlg::BtnProgramClick() {
  if (FShortMode)
    ProgramShortMode();
  else
    ProgramStepMode();
}

void TFWUpdateDlg::ProgramStepMode() {
  FC.BtnProgram->setEnabled(false);
  FC.BtnCancel->setEnabled(false);
  FC.StatusInfoLabel->hide();
  {
    TStepScope Step(FStepRunning, FC.StatusInfoLabel);
    TBusyCursor Busy;
    // RunApplication is tried only after Program succeeded. On success Cancel becomes "Finish" and
    // Restore appears only when a backup was saved; Program is not re-enabled on either outcome.
    if (FUpdate->Program() && FUpdate->RunApplication()) {
      FC.BtnCancel->setText(QStringLiteral("Finish"));
      FC.BtnRestore->setVisible(FUpdate->Backup().Saved);
    } else {
      FC.BtnCancel->setText(QStringLiteral("Cancel"));
      ShowFailure();
    }
  }
  FC.ProgressBar->hide();
  FC.BtnCancel->setEnabled(true);
  FC.BtnCancel->setFocus();
}

void TFWUpdateDlg::ProgramShortMode() {
  FC.BtnProgram->setEnabled(false);
  FC.ErrLabelStartUpdate->hide();
  FC.StatusInfoLabel->hide();
  FC.BtnCancel->setText(QStringLiteral("Cancel"));
  FC.BtnCancel->setEnabled(false);
  bool Ok;
  {
    TStepScope Step(FStepRunning, FC.StatusInfoLabel);
    QApplication::processEvents();
    TBusyCursor Busy;
    // Run does the whole update, so success closes the dialog with accept.
    Ok = FUpdate->Run();
  }
  FC.ProgressBar->hide();
  if (Ok) {
    FC.StatusInfoLabel->hide();
    accept();
    return;
  }
  const TStartResult Started = FUpdate->StartResult();
  // The start result picks the label: failures to reach the bootloader use the start error label,
  // every other failure uses the status label.
  if (Started == srNotEntered || Started == srNoModule) {
    FC.ErrLabelStartUpdate->setText(FromText(FUpdate->Failure()));
    FC.ErrLabelStartUpdate->show();
  } else {
    ShowFailure();
  }
  FC.BtnCancel->setEnabled(true);
  FC.BtnProgram->setEnabled(FUpdate->FileReady());
  FC.BtnProgram->setFocus();
}

void TFWUpdateDlg::BtnRestoreClick() {
  FC.BtnRestore->setEnabled(false);
  FC.BtnCancel->setEnabled(false);
  bool Restored;
  {
    TStepScope Step(FStepRunning, FC.StatusInfoLabel);
    TBusyCursor Busy;
    Restored = FUpdate->Restore();
  }
  SetBackupInfo(FromText(FUpdate->RestoreText()), !Restored);
  // Re-enabled only after a failed restore, so a restore that succeeded is not repeated.
  FC.BtnRestore->setEnabled(!Restored);
  FC.BtnCancel->setEnabled(true);
  FC.BtnCancel->setFocus();
}

void TFWUpdateDlg::reject() {
  if (FStepRunning) {
    // The notice is removed by the running step's TStepScope when it ends, unless the step has
    // shown another text.
    SetStatus(QString::fromLatin1(kWaitText), true);
    FC.StatusInfoLabel->show();
    return;
  }
  if (FUpdate && FUpdate->InBootloader()) {
    bool Back;
    {
      TStepScope Step(FStepRunning, FC.StatusInfoLabel);
      FC.BtnCancel->setEnabled(false);
      SetStatus(QStringLiteral("Leaving the bootloader, waiting for the module..."), false);
      FC.StatusInfoLabel->show();
      QApplication::processEvents();
      TBusyCursor Busy;
      Back = FUpdate->Cancel();
    }
    FC.BtnCancel->setEnabled(true);
    // The dialog closes even when the module did not come back; the failure is shown in a message
    // box first.
    if (!Back) ShowMessage(TMessageKind::Error, FromText(FUpdate->Failure()));
  }
  QDialog::reject();
}

}  // namespace vdx::ui
