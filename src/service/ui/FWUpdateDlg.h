// The firmware update dialog: behind a key page for service staff, it runs the update procedure
// step by step (Start, Erase, Program) or, in short mode, in one click, and shows its texts. A
// damaged file is refused when it is chosen; Erase needs a checked file. While a step runs the
// dialog cannot be closed (Esc and the close button say so), so it stays modal; between steps
// closing it leaves the bootloader first.
#pragma once

#include <QDialog>
#include <QKeyCombination>
#include <QString>
#include <functional>
#include <memory>

#include "service/FirmwareUpdate.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace vdx {
class TVDXModCommProt;
}

namespace vdx::ui {

class TFWUpdateDlg : public QDialog {
 public:
  // The chord that unlocks "Start" on the key page: F12 with exactly Ctrl and Shift held.
  static constexpr QKeyCombination kUnlockChord{Qt::ControlModifier | Qt::ShiftModifier,
                                                Qt::Key_F12};
  enum { pgKey = 0, pgMain = 1 };

  struct TControls {
    QStackedWidget* NB = nullptr;
    QListWidget* LBoxSecKeyInput = nullptr;
    QLineEdit* LEditFWFile = nullptr;
    QToolButton* SBtnSelFWFile = nullptr;
    QLabel* ErrLabelStartUpdate = nullptr;
    QLabel* StatusInfoLabel = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QPushButton* BtnStart = nullptr;
    QPushButton* BtnErase = nullptr;
    QPushButton* BtnProgram = nullptr;
    QPushButton* BtnCancel = nullptr;
    QLabel* BackupInfoLabel = nullptr;  // where the parameter backup went, or why there is none
    QPushButton* BtnRestore = nullptr;  // shown after "Finish" when a backup was saved
  };

  explicit TFWUpdateDlg(QWidget* Parent = nullptr);

  // Prepares the dialog and shows it modally; false, without showing it, when Prot is null.
  bool Execute(TVDXModCommProt* Prot, const QString& LastFile, bool ShortMode);
  // The preparation of Execute without showing the dialog.
  bool Prepare(TVDXModCommProt* Prot, const QString& LastFile, bool ShortMode);

  // The checked file selected, empty when none.
  QString FirmwareFile() const;
  const TControls& Controls() const { return FC; }
  // Starting folder of the file selection when the selected file's folder does not exist.
  void SetToolFolder(const QString& Folder) { FToolFolder = Folder; }
  // Identifies the module before a restore; true when it is identified. Without one the
  // protocol component identifies it alone.
  void SetIdentifyAction(std::function<bool()> Identify) { FIdentify = std::move(Identify); }
  // The parameter backup of this run of the dialog.
  const TParameterBackup& Backup() const;
  // True while a step runs; the dialog does not close then.
  bool StepRunning() const { return FStepRunning; }

  // Esc, the close button and "Cancel": refused while a step runs; otherwise the bootloader is
  // left first when this run entered it.
  void reject() override;

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void showEvent(QShowEvent* Event) override;

 private:
  void SecKeyPressed(QKeyCombination Key);
  void SBtnSelFWFileClick();
  void BtnStartClick();
  void BtnEraseClick();
  void BtnProgramClick();
  void ProgramStepMode();
  void ProgramShortMode();
  void BtnRestoreClick();
  // Takes FileName as the firmware file when it passes the check; Refusal tells how a refusal
  // is shown (a message box, or the status label for the stored file).
  void SelectFirmware(const QString& FileName, bool MessageOnRefusal);
  void UpdateStepButtons();
  bool AskGoOnWithoutBackup(const std::string& Reason);
  void SetBackupInfo(const QString& Text, bool Error);
  void SetStatus(const QString& Text, bool Error);
  void ShowFailure();
  void ShowProgress(size_t Done, size_t Total);
  void FocusIfEnabled(QPushButton* Button);

  TControls FC;
  TVDXModCommProt* FProt = nullptr;
  std::unique_ptr<TFirmwareUpdate> FUpdate;
  QString FToolFolder;
  std::function<bool()> FIdentify;
  bool FShortMode = false;
  bool FStepRunning = false;
};

}  // namespace vdx::ui
