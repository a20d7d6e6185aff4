// The link's controls (port box, connect, identify) and the page switching that sets the
// protocol component's operating mode and the controls each page enables.
#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QStackedWidget>
#include <QTextEdit>
#include <QToolButton>

#include "app/ToolSettings.h"
#include "app/ui/LinkController.h"
#include "app/ui/MainForm.h"
#include "app/ui/OptionsDlg.h"
#include "app/ui/PortBoxItems.h"
#include "base/IntegerText.h"
#include "base/ui/BusyCursor.h"
#include "base/ui/Glyphs.h"
#include "base/ui/MessageService.h"
#include "live/ui/MonitorPage.h"
#include "live/ui/ScopePage.h"

namespace vdx::ui {

namespace {

// The port number text of a port box item: the item without "COM".
QString PortNumberText(const QString& Item) { return QString(Item).remove(QStringLiteral("COM")); }

}  // namespace

bool TVDXMainForm::LinkJobRunning() const { return FLink->JobRunning(); }

bool TVDXMainForm::Connected() const { return FLink->Connected(); }

bool TVDXMainForm::ClassicFirmwareMode() const { return FModProt->FirmwareUpdateMode(); }

void TVDXMainForm::SetConnectGlyph(bool Open) {
  FButtons.SBtnConnect->setIcon(GlyphIcon(Open ? TGlyph::Connected : TGlyph::Disconnected));
}

void TVDXMainForm::ConnectActExecute() {
  if (FButtons.CBoxPortSel->currentIndex() < 0) {
    ShowMessage(TMessageKind::Error, QStringLiteral("No valid com-port selected!"));
    return;
  }
  FLink->ToggleConnection();
}

void TVDXMainForm::PausePolling() {
  // The polling tick runs in the GUI thread and takes the exchange lock: with a job holding it
  // and waiting for the GUI thread, the two would wait for each other.
  FScopePage->StopSampling(false);
  FModProt->SetOperatingMode(omIdle);
  UpdateTerminalRx();
}

void TVDXMainForm::ResumePolling() {
  const TMainPage Page = CurrentPage();
  if (Page != mpParameter) FModProt->SetOperatingMode(PageOperatingMode(Page));
  if (Page == mpScope) FScopePage->StartSampling();
  UpdateTerminalRx();
}

void TVDXMainForm::SetConnectState(bool Open) {
  SelectPage(mpParameter);
  // A password goes only to an identified module on an open port.
  FActions.PasswordAct->setEnabled(false);
  if (Open) {
    FStatus->SetText(spPortState, QStringLiteral("port open"));
    FStatus->SetText(spBaudrate, QString::fromStdString(BaudrateName(FModProt->BaudRate())));
  } else {
    FStatus->SetText(spPortState, QStringLiteral("port closed"));
    FStatus->SetText(spBaudrate, QString());
  }
  SetConnectGlyph(Open);
  FButtons.SBtnMonitor->setEnabled(false);
  FButtons.SBtnScope->setEnabled(false);
  FButtons.SBtnPrint->setEnabled(false);
  FButtons.SBtnTerminal->setEnabled(Open);
  FStatus->SetText(spDuplex, FModProt->TransferMode() == tmHalfDuplex ? QStringLiteral("HDX")
                                                                      : QStringLiteral("FDX"));
  FStatus->SetText(spModuleId, QString());
  FButtons.CBoxPortSel->setEnabled(!Open);
  FOptionsDlg->SetPortSettingsEnabled(!Open && !ClassicFirmwareMode());
  FButtons.SBIdentify->setEnabled(Open && !ClassicFirmwareMode());
  UpdateFileMenu();
}

void TVDXMainForm::CBoxPortSelDropDown() {
  QComboBox* Box = FButtons.CBoxPortSel;
  const QString Selected = Box->currentText();
  FApplInfo->SystemInfo().ReReadSerialPorts();
  FillPortBox(Box, FApplInfo->SystemInfo().SerialPorts());
  // The chosen port stays chosen while the system still lists it.
  Box->setCurrentIndex(Box->findText(Selected));
}

void TVDXMainForm::CBoxPortSelChange() { ApplyPortSelection(true); }

bool TVDXMainForm::PreselectPort(const QString& Name) {
  const int Index = FButtons.CBoxPortSel->findText(Name);
  if (Index < 0) return false;
  FButtons.CBoxPortSel->setCurrentIndex(Index);
  ApplyPortSelection(false);
  return true;
}

void TVDXMainForm::ApplyPortSelection(bool Remember) {
  QComboBox* Box = FButtons.CBoxPortSel;
  int32_t Number = 0;
  if (Box->currentIndex() >= 0) {
    const QString NumberText = PortNumberText(Box->currentText());
    if (TryStrToInt(NumberText.toStdString(), Number) &&
        FLink->SelectPort(static_cast<uint16_t>(Number))) {
      if (Remember) FOptionsDlg->Settings().SetPort(Box->currentText().toStdString());
      FStatus->SetText(spPortState, QStringLiteral("port closed"));
      SetConnectGlyph(false);
    }
    FStatus->SetText(spPortNo, QStringLiteral("Port: ") + NumberText);
  }
  ApplyLinkOptions();
}

void TVDXMainForm::IdentifyActExecute() { FLink->Identify(); }

void TVDXMainForm::IdentifyDone(bool Identified, const std::string& Id, bool PasswordSupported) {
  if (!Identified) {
    FStatus->SetText(spModuleId, QString());
    FButtons.SBtnMonitor->setEnabled(false);
    FButtons.SBtnScope->setEnabled(false);
    UpdateFileMenu();
    return;
  }
  FStatus->SetText(spModuleId, QString::fromLatin1(Id));
  FButtons.SBtnMonitor->setEnabled(CurrentPage() != mpMonitor);
  FButtons.SBtnScope->setEnabled(CurrentPage() != mpScope);
  FMonitorPage->ModuleIdentified();
  // Left on by a test whose link was lost, or by another tool: the inputs are not the module's.
  if (FModProt->RemoteCtrlActive())
    FStatus->ShowMessage(
        QStringLiteral("Remote control of the module is on; page Monitor can switch it off."));
  FActions.PasswordAct->setEnabled(PasswordSupported);
  if (CurrentPage() == mpParameter) FButtons.SBtnPrint->setEnabled(true);
  UpdateFileMenu();
}

void TVDXMainForm::ShowParamlistActExecute() {
  SelectPage(mpParameter);
  TBusyCursor Busy;
  FModProt->ReloadParameters();
}

void TVDXMainForm::ShowMonitorActExecute() {
  if (!FModProt->ModuleDataValid()) {
    ShowMessage(TMessageKind::Information,
                QStringLiteral("Befor running monitor, the module needed identified!"));
    return;
  }
  SelectPage(mpMonitor);
}

void TVDXMainForm::ShowScopeActExecute() {
  if (!FModProt->ModuleDataValid()) {
    ShowMessage(TMessageKind::Information,
                QStringLiteral("Befor running oscilloscope, the module needed identified!"));
    return;
  }
  SelectPage(mpScope);
}

void TVDXMainForm::SelectPage(TMainPage Page) {
  // The page set reports a change only; selecting the page shown does nothing.
  FPages.NbMain->setCurrentIndex(Page);
}

void TVDXMainForm::SetTerminalControlsEnabled(bool Enabled) {
  for (QWidget* Button :
       {FButtons.SBtnClearTerminal, FButtons.SBtnOpenTerminal, FButtons.SBtnSaveTerminal})
    Button->setEnabled(Enabled);
  for (QAction* Item : {FMenus.MMINew, FMenus.MMIOpen, FMenus.MMISave, FMenus.MMISaveAs,
                        FMenus.MMICut, FMenus.MMICopy, FMenus.MMIPaste})
    Item->setEnabled(Enabled);
  FMenus.Edit->menuAction()->setEnabled(Enabled);
}

void TVDXMainForm::NbMainPageChanged() {
  const TMainPage Page = CurrentPage();
  if (Page != mpScope) FScopePage->StopSampling(true);

  FModProt->SetOperatingMode(PageOperatingMode(Page));
  switch (Page) {
    case mpParameter:
      SetTerminalControlsEnabled(false);
      FButtons.SBtnPrint->setEnabled(FModProt->ModuleDataValid());
      break;
    case mpMonitor:
      SetTerminalControlsEnabled(false);
      FButtons.SBtnPrint->setEnabled(false);
      FMonitorPage->Shown();
      break;
    case mpScope:
      SetTerminalControlsEnabled(false);
      FButtons.SBtnPrint->setEnabled(true);
      FScopePage->StartSampling();
      break;
    case mpTerminal:
      SetTerminalControlsEnabled(true);
      FButtons.SBtnPrint->setEnabled(true);
      // Over a half-duplex line the classic firmware update owns the line.
      if (!(ClassicFirmwareMode() && FModProt->TransferMode() == tmHalfDuplex))
        SendTerminalCarriageReturn();
      FPages.VDXTermEditor->setFocus();
      break;
  }
  FScopePage->PageChanged(Page == mpScope);

  const bool Identified = FModProt->ModuleDataValid();
  FButtons.SBtnParamList->setEnabled(Page != mpParameter && !ClassicFirmwareMode());
  FButtons.SBtnMonitor->setEnabled(Page != mpMonitor && Identified);
  FButtons.SBtnScope->setEnabled(Page != mpScope && Identified);
  FButtons.SBtnTerminal->setEnabled(Page != mpTerminal);
  UpdateTerminalRx();

  // The cursor readouts belong to page "Scope".
  FScopePage->RefreshCursorInfo(FModProt->OperatingMode() == omScope);
  UpdateFileMenu();
}

void TVDXMainForm::SendTerminalCarriageReturn() {
  // One carriage return as a typed terminal key, so the module answers with a fresh prompt.
  // The terminal path sends keys only in terminal mode on an open port and swallows errors.
  FModProt->SendTerminalChar('\r');
}

void TVDXMainForm::UpdateFileMenu() {
  const bool Identified = FModProt->ModuleDataValid();
  const TMainPage Page = CurrentPage();
  FMenus.MMILoadOfflineCmdList->setEnabled(!FLink->Connected());
  FMenus.MMISaveCmdList->setEnabled(Identified);
  FMenus.MMIExportReport->setEnabled(Identified);
  FMenus.MMICompareFile->setEnabled(Identified);
  FMenus.MMIStepTest->setEnabled(Identified && FModProt->PortOpen() &&
                                 FModProt->RemoteCtrlSupported());
  FMenus.MMIPrint->setEnabled((Page == mpParameter && Identified) || Page == mpScope ||
                              Page == mpTerminal);
}

}  // namespace vdx::ui
