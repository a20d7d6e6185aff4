// The firmware update as the Options menu runs it: the update dialog with the parameter backup
// told afterwards, and the classic update, where the bootloader is talked to through the
// terminal and the S-record file is sent as it stands.
#pragma once

#include <QString>
#include <functional>
#include <string>

class QWidget;

namespace vdx {
class TVDXModCommProt;
}

namespace vdx::ui {

class TFWUpdateDlg;
class TTerminalPage;

// The user's firmware choices kept between runs.
struct TFirmwareChoices {
  std::string LastFirmware;  // the file the update dialog programmed last; "" for none
  std::string FirmwarePath;  // the folder the classic update's file came from; "" for none
  bool ShortUpdate = false;  // the update dialog runs its steps at once
};

// What the firmware actions ask of the window around them.
struct TFirmwareActionsHost {
  // A firmware update begins (On) or ends: the window disables what would use the line.
  // ShowTerminal brings page "Terminal" to the front; StatusText says so in the status bar.
  std::function<void(bool On, bool ShowTerminal, bool StatusText)> ShowUpdateState;
  // Identifies the module as the Identify button does, in the GUI thread; true when identified.
  std::function<bool()> Identify;
  // The folder file dialogs start in without a folder of their own.
  std::function<QString()> DialogFolder;
  std::function<TFirmwareChoices()> Choices;
  // Stores Choices; a settings file that cannot be written is told by the window.
  std::function<void(const TFirmwareChoices& Choices)> StoreChoices;
};

class TFirmwareActions {
 public:
  // Runs the update on Prot through Dialog; Terminal's receiving pauses while the dialog owns
  // the line. DialogParent owns the messages.
  TFirmwareActions(TVDXModCommProt& Prot, TFWUpdateDlg& Dialog, TTerminalPage& Terminal,
                   QWidget* DialogParent, TFirmwareActionsHost Host);

  // "Firmware Update": the update dialog; afterwards what became of the parameter backup.
  void RunUpdateDialog();
  // Switches the classic update mode on (after the user confirms) or off; returns the mode the
  // module is in afterwards.
  bool SetClassicMode(bool On);
  // Sends an S-record file the user chooses to the module's bootloader in the classic mode; a
  // damaged file is refused before anything is sent.
  void SendClassicFirmware();

 private:
  TVDXModCommProt& FProt;
  TFWUpdateDlg& FDialog;
  TTerminalPage& FTerminal;
  QWidget* FDialogParent;
  TFirmwareActionsHost FHost;
};

}  // namespace vdx::ui
