// The link as the user drives it: port box, connect and disconnect, identify, and the page
// switching that sets the protocol component's operating mode.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <utility>

#include "app/ToolSettings.h"
#include "app/ui/MainForm.h"
#include "app/ui/OptionsDlg.h"
#include "app/ui/PortBoxItems.h"
#include "base/IntegerText.h"
#include "base/ui/BusyCursor.h"
#include "base/ui/ErrorGuard.h"
#include "base/ui/GettextTranslator.h"
#include "base/ui/Glyphs.h"
#include "base/ui/MessageService.h"
#include "comm/SerialPortList.h"
#include "live/ui/MonitorPage.h"
#include "live/ui/ScopePage.h"
#include "live/ui/VDXScope.h"
#include "params/LinkFailureText.h"

namespace vdx::ui {

namespace {

// The port number text of a port box item: the item without "COM".
QString PortNumberText(const QString& Item) { return QString(Item).remove(QStringLiteral("COM")); }

}  // namespace

bool TVDXMainForm::ClassicFirmwareMode() const { return FModProt->FirmwareUpdateMode(); }

void TVDXMainForm::SetConnectGlyph(bool Open) {
  FButtons.SBtnConnect->setIcon(GlyphIcon(Open ? TGlyph::Connected : TGlyph::Disconnected));
}

bool TVDXMainForm::LinkJobAllowed() const {
  // A dialog that owns the line (the firmware update) runs its own exchanges in this thread.
  return !FLinkJobRunning && !QApplication::activeModalWidget();
}

void TVDXMainForm::ConnectActExecute() {
  if (!LinkJobAllowed()) return;
  if (FButtons.CBoxPortSel->currentIndex() < 0) {
    ShowMessage(TMessageKind::Error, QStringLiteral("No valid com-port selected!"));
    return;
  }
  FStatus->ShowMessage(QString());
  if (FConnected) {
    TBusyCursor Busy;
    FScopePage->StopSampling(false);
    FModProt->Disconnect();
    SetConnectState(false);
    return;
  }
  if (const auto Warning = CheckLatencyTimer("COM" + std::to_string(FModProt->PortNo())))
    ShowMessage(TMessageKind::Information, QString::fromStdString(*Warning));
  PausePolling();
  RunLinkJob(ToolText("Connecting ..."), [this]() -> std::function<void()> {
    const bool Open = FModProt->Connect();
    return [this, Open] { ConnectDone(Open); };
  });
}

void TVDXMainForm::ConnectDone(bool Open) {
  if (!Open && FModProt->LastFailure() == lfPortNotOpened) ReportOpenFailure();
  SetConnectState(Open);
  if (!Open) ShowLinkFailure();
}

void TVDXMainForm::RunLinkJob(const QString& Status, std::function<std::function<void()>()> Job) {
  SetLinkJobRunning(true);
  FStatus->ShowMessage(Status);
  const bool Started = FModProt->StartJob([this, Job = std::move(Job)] {
    std::function<void()> Done = Job();
    QMetaObject::invokeMethod(
        this,
        [this, Done = std::move(Done)] {
          SetLinkJobRunning(false);
          FStatus->ShowMessage(QString());
          RunGuarded(Done);
          if (FCloseWhenIdle) close();
        },
        Qt::QueuedConnection);
  });
  if (!Started) SetLinkJobRunning(false);
}

void TVDXMainForm::SetLinkJobRunning(bool Running) {
  FLinkJobRunning = Running;
  if (Running) {
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    // Nothing the user can reach may start an exchange meanwhile: the tool bars, the menus and
    // the pages are disabled (the status bar stays readable), and eventFilter swallows the
    // actions' keys. Only what was enabled is switched, and back: buttons, the port box and
    // menus follow their actions (and the menu bar's menus it), so switching more would lose
    // their own states. The menus are closed through their titles' actions for that reason.
    FDisabledByJob.clear();
    QList<QObject*> Controls;
    for (QToolBar* Bar : findChildren<QToolBar*>()) Controls.append(Bar);
    for (QAction* Title : menuBar()->actions()) Controls.append(Title);
    Controls.append(FPages.NbMain);
    for (QObject* Control : Controls) {
      auto* Title = qobject_cast<QAction*>(Control);
      auto* Widget = qobject_cast<QWidget*>(Control);
      if (Title && Title->isEnabled())
        Title->setEnabled(false);
      else if (Widget && Widget->isEnabled())
        Widget->setEnabled(false);
      else
        continue;
      FDisabledByJob.emplace_back(Control);
    }
    return;
  }
  for (const QPointer<QObject>& Control : FDisabledByJob) {
    if (auto* Title = qobject_cast<QAction*>(Control.data()))
      Title->setEnabled(true);
    else if (auto* Widget = qobject_cast<QWidget*>(Control.data()))
      Widget->setEnabled(true);
  }
  FDisabledByJob.clear();
  QApplication::restoreOverrideCursor();
}

void TVDXMainForm::PausePolling() {
  // The polling tick runs in the GUI thread and takes the exchange lock: with a job holding it
  // and waiting for the GUI thread, the two would wait for each other.
  FScopePage->StopSampling(false);
  FModProt->SetOperatingMode(omIdle);
  UpdateTerminalRx();
}

void TVDXMainForm::ResumePolling() {
  switch (CurrentPage()) {
    case mpMonitor:
      FModProt->SetOperatingMode(omMonitor);
      break;
    case mpScope:
      FModProt->SetOperatingMode(omScope);
      FScopePage->StartSampling();
      break;
    case mpTerminal:
      FModProt->SetOperatingMode(omTerminal);
      break;
    case mpParameter:
      break;
  }
  UpdateTerminalRx();
}

void TVDXMainForm::ShowLinkFailure() {
  const std::optional<TReadoutFallback> Fallback = std::exchange(FReadoutFallback, {});
  switch (FModProt->LastFailure()) {
    case lfNone:
    case lfPortNotOpened:
      return;  // the port layer's reason was shown in a box
    case lfLinkLost:
      ShowLinkLost();
      return;
    default:
      break;
  }
  const TLinkFailureText Failure = LinkFailureText(
      *FModProt, !FConnected, Fallback ? &*Fallback : nullptr, "Options > Firmware Update");
  QString Text = ToolText(Failure.Text.c_str());
  if (Text.contains(QLatin1String("%1"))) Text = Text.arg(QString::fromStdString(Failure.Argument));
  FStatus->ShowMessage(Text);
}

void TVDXMainForm::WatchLink() {
  if (!FConnected || FLinkJobRunning || QApplication::activeModalWidget()) return;
  if (!FModProt->CheckLink()) {
    ShowLinkLost();
    return;
  }
  const TOperatingMode Mode = FModProt->OperatingMode();
  const TPollingStop Stopped = FModProt->PollingStopped();
  const bool NoAnswer =
      (Stopped == psMonitor && Mode == omMonitor) || (Stopped == psScope && Mode == omScope);
  const QString NoAnswerText = ToolText("The module does not answer");
  if (NoAnswer && !FNoAnswerTold) {
    FStatus->ShowMessage(NoAnswerText);
    if (Mode == omScope) FScopePage->Stop();
  }
  // Polling that runs again clears the notice, unless another message has replaced it.
  if (!NoAnswer && FNoAnswerTold && FStatus->Text(spMessage) == NoAnswerText)
    FStatus->ShowMessage(QString());
  FNoAnswerTold = NoAnswer;
}

void TVDXMainForm::ShowLinkLost() {
  FScopePage->StopSampling(false);
  FModProt->Disconnect();
  SetConnectState(false);
  FStatus->ShowMessage(ToolText(LinkLostText));
}

void TVDXMainForm::ReportOpenFailure() {
  // The protocol component keeps the port layer's reason to itself; opening the port once
  // more here recovers it, so the user learns why (missing device, port in use, ...).
  TComPort Probe;
  Probe.SetPort(FModProt->ComPort().Port());
  try {
    Probe.OpenPort();
  } catch (const TComPortError& Error) {
    ShowMessage(TMessageKind::Error, QString::fromUtf8(Error.what()));
  }
}

void TVDXMainForm::SetConnectState(bool Open) {
  SelectPage(mpParameter);
  FConnected = Open;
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
    if (TryStrToInt(NumberText.toStdString(), Number) && Number != FModProt->PortNo()) {
      if (Remember) FOptionsDlg->Settings().SetPort(Box->currentText().toStdString());
      try {
        FModProt->SetPortOpen(false);
        FModProt->SetPortNo(static_cast<uint16_t>(Number));
      } catch (const std::exception&) {
        // The closed state is shown in any case.
      }
      FStatus->SetText(spPortState, QStringLiteral("port closed"));
      FStatus->SetText(spPortNo, QStringLiteral("Port: ") + NumberText);
      FConnected = false;
      SetConnectGlyph(false);
    }
  }
  ApplyLinkOptions();
}

void TVDXMainForm::IdentifyActExecute() { StartIdentify({}); }

void TVDXMainForm::StartIdentify(std::function<void()> Then) {
  if (!LinkJobAllowed()) return;
  PausePolling();
  RunLinkJob(ToolText("Identifying the module ..."), [this, Then]() -> std::function<void()> {
    std::string Id;
    const bool Identified = FModProt->Identify(Id);
    const bool PasswordSupported = Identified && FModProt->PasswordSupported();
    return [=, this] {
      IdentifyDone(Identified, Id, PasswordSupported);
      if (FModProt->PortOpen()) ResumePolling();
      if (Then) Then();
    };
  });
}

bool TVDXMainForm::IdentifyHere() {
  std::string Id;
  bool Identified, PasswordSupported;
  {
    TBusyCursor Busy;
    Identified = FModProt->Identify(Id);
    PasswordSupported = Identified && FModProt->PasswordSupported();
  }
  IdentifyDone(Identified, Id, PasswordSupported);
  return Identified;
}

void TVDXMainForm::IdentifyDone(bool Identified, const std::string& Id, bool PasswordSupported) {
  if (!Identified) {
    FStatus->SetText(spModuleId, QString());
    FButtons.SBtnMonitor->setEnabled(false);
    FButtons.SBtnScope->setEnabled(false);
    UpdateFileMenu();
    ShowLinkFailure();
    return;
  }
  FStatus->SetText(spModuleId, QString::fromLatin1(Id));
  FButtons.SBtnMonitor->setEnabled(CurrentPage() != mpMonitor);
  FButtons.SBtnScope->setEnabled(CurrentPage() != mpScope);
  FMonitorPage->ModuleIdentified();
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

  switch (Page) {
    case mpParameter:
      FModProt->SetOperatingMode(omIdle);
      SetTerminalControlsEnabled(false);
      FButtons.SBtnPrint->setEnabled(FModProt->ModuleDataValid());
      break;
    case mpMonitor:
      FModProt->SetOperatingMode(omMonitor);
      SetTerminalControlsEnabled(false);
      FButtons.SBtnPrint->setEnabled(false);
      FMonitorPage->Shown();
      break;
    case mpScope:
      FModProt->SetOperatingMode(omScope);
      SetTerminalControlsEnabled(false);
      FButtons.SBtnPrint->setEnabled(true);
      FScopePage->StartSampling();
      break;
    case mpTerminal:
      FModProt->SetOperatingMode(omTerminal);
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
  FMenus.MMILoadOfflineCmdList->setEnabled(!FConnected);
  FMenus.MMISaveCmdList->setEnabled(Identified);
  FMenus.MMIExportReport->setEnabled(Identified);
  FMenus.MMICompareFile->setEnabled(Identified);
  FMenus.MMIPrint->setEnabled((Page == mpParameter && Identified) || Page == mpScope ||
                              Page == mpTerminal);
}

}  // namespace vdx::ui
