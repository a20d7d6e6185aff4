// The terminal page and the firmware update in the main window: their controllers, and the
// window's controls while an update owns the line.
#include <QAction>
#include <QComboBox>
#include <QPrinter>
#include <QTextEdit>
#include <QToolButton>
#include <utility>

#include "app/ToolSettings.h"
#include "app/ui/LinkController.h"
#include "app/ui/MainForm.h"
#include "app/ui/OptionsDlg.h"
#include "base/ui/ErrorGuard.h"
#include "service/ui/FWUpdateDlg.h"
#include "service/ui/FirmwareActions.h"
#include "service/ui/TerminalPage.h"

namespace vdx::ui {

// The folder callback is handed over rather than a folder, so the page asks for the current folder
// each time it opens a file dialog.
void TVDXMainForm::SetupTerminal() {
  FTerminalPage = std::make_unique<TTerminalPage>(*FModProt, FPages.VDXTermEditor, this,
                                                  [this] { return FileDialogFolder(); });
}

// The firmware actions are built on a reference to the terminal page, so they are destroyed first,
// while that page still exists.
void TVDXMainForm::ReleaseTerminal() {
  FFirmwareActions.reset();
  FTerminalPage.reset();
}

// These forwarders dereference FTerminalPage without a check. They work only between SetupTerminal
// and ReleaseTerminal.
TVDXPTerminal& TVDXMainForm::Terminal() { return FTerminalPage->Terminal(); }

const QString& TVDXMainForm::TerminalFile() const { return FTerminalPage->File(); }

void TVDXMainForm::UpdateTerminalRx() { FTerminalPage->UpdateReceiving(); }

bool TVDXMainForm::TerminalRxEnabled() const { return FTerminalPage->Receiving(); }

bool TVDXMainForm::PrintTerminal(QPrinter& Printer) { return FTerminalPage->Print(Printer); }

// On true, the window acts as connected, shows "port open" and locks the port selection, identify,
// monitor and scope buttons and the dialog's port settings. On false, only the module-ID text is
// cleared in this branch; the connect glyph and the monitor and scope buttons are left as they
// are. The lines after the branch run in both cases.
void TVDXMainForm::SetFirmwareUpdateState(bool On, bool ShowTerminal, bool StatusText) {
  FButtons.SBtnConnect->setEnabled(!On);
  if (On) {
    FLink->SetConnected(true);
    FStatus->SetText(spPortState, QStringLiteral("port open"));
    FStatus->SetText(spModuleId, StatusText ? QStringLiteral("Firmware update!!!") : QString());
    SetConnectGlyph(true);
    FButtons.SBtnMonitor->setEnabled(false);
    FButtons.SBtnScope->setEnabled(false);
    if (ShowTerminal) SelectPage(mpTerminal);
    FOptionsDlg->SetPortSettingsEnabled(false);
  } else {
    FStatus->SetText(spModuleId, QString());
  }
  FStatus->SetText(spBaudrate, QString::fromStdString(BaudrateName(FModProt->BaudRate())));
  FButtons.CBoxPortSel->setEnabled(!On);
  FButtons.SBIdentify->setEnabled(!On);
  // The buttons that switch pages stay disabled for the page already shown. For example, when an
  // update ends on page "Terminal", SBtnTerminal stays off and SBtnParamList comes back on.
  FButtons.SBtnParamList->setEnabled(!On && CurrentPage() != mpParameter);
  FButtons.SBtnTerminal->setEnabled(!On && CurrentPage() != mpTerminal);
  UpdateTerminalRx();
}

void TVDXMainForm::SetupFirmwareActions() {
  TFirmwareActionsHost Host;
  Host.ShowUpdateState = [this](bool On, bool ShowTerminal, bool StatusText) {
    SetFirmwareUpdateState(On, ShowTerminal, StatusText);
    // A module identified again during the update shows its new ID.
    if (!On && std::exchange(FIdentifiedInUpdate, false))
      FStatus->SetText(spModuleId, QString::fromLatin1(FModProt->ModuleId()));
  };
  // The result is kept so that the end-of-update callback above can show the new module ID once;
  // std::exchange reads and clears the flag in one step.
  Host.Identify = [this] {
    FIdentifiedInUpdate = FLink->IdentifyHere();
    return FIdentifiedInUpdate;
  };
  Host.DialogFolder = [this] { return FileDialogFolder(); };
  Host.Choices = [this] {
    const TToolSettings& Settings = FOptionsDlg->Settings();
    return TFirmwareChoices{Settings.LastFirmware(), Settings.FirmwarePath(), Settings.SFWUpdate()};
  };
  // Each setting writes the settings file: only what changed is written.
  Host.StoreChoices = [this](const TFirmwareChoices& Choices) {
    // Each setter writes the settings file at once, and a failed write throws, so the writes run
    // inside RunGuarded.
    RunGuarded([&] {
      TToolSettings& Settings = FOptionsDlg->Settings();
      if (Choices.LastFirmware != Settings.LastFirmware())
        Settings.SetLastFirmware(Choices.LastFirmware);
      if (Choices.FirmwarePath != Settings.FirmwarePath())
        Settings.SetFirmwarePath(Choices.FirmwarePath);
    });
  };
  // FFWUpdateDlg and FTerminalPage are taken by reference here, so SetupTerminal must have run
  // before this.
  FFirmwareActions = std::make_unique<TFirmwareActions>(*FModProt, *FFWUpdateDlg, *FTerminalPage,
                                                        this, std::move(Host));
}

// SetClassicMode gets the requested state and returns the state reached. For example, if the user
// checks the item and then declines the confirmation, it returns false, the check mark is removed
// and "Send Firmware" stays disabled.
void TVDXMainForm::MMIFirmwareUpdClick() {
  // The item has toggled its check mark already; switching on needs a confirmation.
  const bool On = FFirmwareActions->SetClassicMode(FMenus.MMIEnableFWUpdate->isChecked());
  FMenus.MMIEnableFWUpdate->setChecked(On);
  FMenus.MMISendFirmware->setEnabled(On);
}

}  // namespace vdx::ui
