/*
 * Drives the serial link to the module from the main window: connecting, closing, port selection,
 * identification, and a 250 ms watch for a lost link or a stalled poll. Exchanges that may wait on
 * the module run as jobs through FProt.StartJob. Each job returns a continuation that is posted
 * back through FPost and run guarded once the job flag is cleared. While a job runs, the window's
 * tool bars, menus and central widget are disabled, and only one job runs at a time. FConnected,
 * FJobRunning, FNoAnswerTold and FMonitorAnswering are shared by all these paths, and FHost is
 * told of changes in connection, identification and monitor answering.
 */
#include "app/ui/LinkController.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>
#include <QToolBar>
#include <utility>

#include "app/ui/StatusPanels.h"
#include "base/ui/BusyCursor.h"
#include "base/ui/ErrorGuard.h"
#include "base/ui/GettextTranslator.h"
#include "base/ui/MessageService.h"
#include "comm/ModCommProt.h"
#include "comm/SerialPortList.h"
#include "params/LinkFailureText.h"

namespace vdx::ui {

TLinkController::TLinkController(TVDXModCommProt& Prot, QMainWindow& Window, TStatusPanels& Status,
                                 TLinkControllerHost Host)
    : FProt(Prot), FWindow(Window), FStatus(Status), FHost(std::move(Host)) {
  // Readout errors go to ReadoutFailed, which keeps a fallback result for the next ShowFailure to
  // use.
  FProt.OnReadoutError = [this](TVDXModCommProt&, const std::string& ModID,
                                std::vector<std::string>& Lines) { ReadoutFailed(ModID, Lines); };
  // A hang-up shows within a second, also while nothing is exchanged.
  FWatch = new QTimer(this);
  FWatch->setInterval(250);
  // Each tick runs guarded, so an exception in Watch does not leave the timer slot.
  connect(FWatch, &QTimer::timeout, this, [this] { RunGuarded([this] { Watch(); }); });
  FWatch->start();
}

void TLinkController::ToggleConnection() {
  // Nothing starts while a job runs or a modal dialog is open.
  if (!JobAllowed()) return;
  FStatus.ShowMessage(QString());
  if (FConnected) {
    // Closing runs at once under a busy cursor rather than as a job.
    TBusyCursor Busy;
    CloseLink();
    return;
  }
  // The latency timer warning is only information; connecting goes on after it.
  if (const auto Warning = CheckLatencyTimer("COM" + std::to_string(FProt.PortNo())))
    ShowMessage(TMessageKind::Information, QString::fromStdString(*Warning));
  FHost.PausePolling();
  RunJob(ToolText("Connecting ..."), [this]() -> std::function<void()> {
    const bool Open = FProt.Connect();
    // The job only connects; the result is handed to ConnectDone in the continuation, which runs
    // after the job flag is cleared.
    return [this, Open] { ConnectDone(Open); };
  });
}

void TLinkController::ConnectDone(bool Open) {
  // For a port that did not open, ReportOpenFailure shows the reason, and ShowFailure then returns
  // without a status text for that case.
  if (!Open && FProt.LastFailure() == lfPortNotOpened) ReportOpenFailure();
  FConnected = Open;
  FHost.ShowConnectState(Open);
  if (!Open) ShowFailure(true);
}

bool TLinkController::SelectPort(uint16_t Number) {
  // Picking the current port changes nothing and returns false.
  if (Number == FProt.PortNo()) return false;
  try {
    // Any exception is swallowed: whatever failed, the port is treated as closed from here on.
    FProt.SetPortOpen(false);
    FProt.SetPortNo(Number);
  } catch (const std::exception&) {
    // The closed state is shown in any case.
  }
  FConnected = false;
  // A new port starts with no "no answer" notice pending.
  ForgetNoAnswer();
  return true;
}

void TLinkController::Identify(std::function<void()> Then) {
  if (!JobAllowed()) return;
  FHost.PausePolling();
  RunJob(ToolText("Identifying the module ..."), [this, Then]() -> std::function<void()> {
    const TIdentification Result = IdentifyModule();
    // Polling resumes only if the port is still open after identifying, and Then runs last.
    return [=, this] {
      IdentifyDone(Result);
      if (FProt.PortOpen()) FHost.ResumePolling();
      if (Then) Then();
    };
  });
}

// Identifies at once, under a busy cursor, without the job flag or disabling the window.
bool TLinkController::IdentifyHere() {
  TIdentification Result;
  {
    TBusyCursor Busy;
    Result = IdentifyModule();
  }
  IdentifyDone(Result);
  return Result.Identified;
}

TLinkController::TIdentification TLinkController::IdentifyModule() {
  TIdentification Result;
  Result.Identified = FProt.Identify(Result.Id);
  // Password support is asked for only after a successful identification.
  Result.PasswordSupported = Result.Identified && FProt.PasswordSupported();
  return Result;
}

void TLinkController::IdentifyDone(const TIdentification& Result) {
  FHost.ShowIdentified(Result.Identified, Result.Id, Result.PasswordSupported);
  // The failure text is worded for connecting when no link is up.
  if (!Result.Identified) ShowFailure(!FConnected);
}

bool TLinkController::CheckBeforeResume() {
  bool Answered = false;
  // CheckModuleId also reports whether the module answered, which tells the three failure cases
  // apart.
  if (FProt.CheckModuleId(&Answered)) return true;
  // A module that is silent or gone has not changed its ID.
  if (!FProt.PortOpen()) {
    ShowLinkLost();
    ShowMessage(TMessageKind::Error, ToolText(LinkLostText));
  } else if (!Answered) {
    ShowMessage(TMessageKind::Error, ToolText("The module does not answer"));
  } else {
    ShowMessage(TMessageKind::Error,
                QStringLiteral("The module ID has changed! Please press the button \"ID\"!"));
  }
  return false;
}

bool TLinkController::JobAllowed() const {
  return !FJobRunning && !QApplication::activeModalWidget();
}

bool TLinkController::RunJob(const QString& Status, std::function<std::function<void()>()> Job) {
  if (FJobRunning) return false;  // one job at a time
  SetJobRunning(true);
  FStatus.ShowMessage(Status);
  const bool Started = FProt.StartJob([this, Job = std::move(Job)] {
    // Job runs inside the job and its returned continuation is posted. Once back, the flag and the
    // status text are cleared before Done runs, so Done may start another job; a deferred close
    // comes last.
    FPost.Post([this, Done = Job()] {
      SetJobRunning(false);
      FStatus.ShowMessage(QString());
      RunGuarded(Done);
      if (std::exchange(FCloseWhenIdle, false)) FWindow.close();
    });
  });
  // When StartJob refuses, the controls and the cursor are restored at once.
  if (!Started) SetJobRunning(false);
  return Started;
}

// True tells the caller that closing must wait; the window closes when the running job's
// continuation has finished.
bool TLinkController::DeferClose() {
  if (!FJobRunning) return false;
  FCloseWhenIdle = true;
  FStatus.ShowMessage(
      ToolText("The window closes when the module has answered or the wait is over"));
  return true;
}

void TLinkController::SetJobRunning(bool Running) {
  FJobRunning = Running;
  if (Running) {
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    // Nothing the user can reach may start an exchange meanwhile: the tool bars, the menus and
    // the pages are disabled (the status bar stays readable), and the window swallows the
    // actions' keys. Only what was enabled is switched, and back: buttons, the port box and
    // menus follow their actions (and the menu bar's menus it), so switching more would lose
    // their own states. The menus are closed through their titles' actions for that reason.
    FDisabledByJob.clear();
    QList<QObject*> Controls;
    for (QToolBar* Bar : FWindow.findChildren<QToolBar*>()) Controls.append(Bar);
    for (QAction* Title : FWindow.menuBar()->actions()) Controls.append(Title);
    Controls.append(FWindow.centralWidget());
    for (QObject* Control : Controls) {
      auto* Title = qobject_cast<QAction*>(Control);
      auto* Widget = qobject_cast<QWidget*>(Control);
      if (Title && Title->isEnabled())
        Title->setEnabled(false);
      else if (Widget && Widget->isEnabled())
        Widget->setEnabled(false);
      else
        continue;
      // A QPointer turns null if the control is destroyed during the job, and the cast in the
      // restore loop then skips it.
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
  // The wait cursor is set once per job and removed here once.
  QApplication::restoreOverrideCursor();
}

bool TLinkController::PollingStoppedOnPage() const {
  const TOperatingMode Mode = FProt.OperatingMode();
  const TPollingStop Stopped = FProt.PollingStopped();
  // The stop counts only when it matches the page in use: a monitor stop in monitor mode, a scope
  // stop in scope mode.
  return (Stopped == psMonitor && Mode == omMonitor) || (Stopped == psScope && Mode == omScope);
}

void TLinkController::ShowFailure(bool Connecting) {
  // The fallback is taken and cleared on every call, so it informs one failure text only.
  const std::optional<TReadoutFallback> Fallback = std::exchange(FReadoutFallback, {});
  switch (FProt.LastFailure()) {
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
      FProt, Connecting, Fallback ? &*Fallback : nullptr, "Options > Firmware Update");
  QString Text = ToolText(Failure.Text.c_str());
  // The argument is filled in only when the translated text has a place for it.
  if (Text.contains(QLatin1String("%1"))) Text = Text.arg(QString::fromStdString(Failure.Argument));
  FStatus.ShowMessage(Text);
}

void TLinkController::ReportOpenFailure() {
  // The protocol component keeps the port layer's reason to itself; opening the port once
  // more here recovers it, so the user learns why (missing device, port in use, ...).
  TComPort Probe;
  // The probe opens the same port; its exception carries the port layer's message.
  Probe.SetPort(FProt.ComPort().Port());
  try {
    Probe.OpenPort();
  } catch (const TComPortError& Error) {
    ShowMessage(TMessageKind::Error, QString::fromUtf8(Error.what()));
  }
}

void TLinkController::CloseLink() {
  // The host is told before Disconnect, so it acts while the link is still up.
  FHost.Disconnecting();
  FProt.Disconnect();
  FConnected = false;
  ForgetNoAnswer();
  FHost.ShowConnectState(false);
}

void TLinkController::ShowLinkLost() {
  CloseLink();
  FStatus.ShowMessage(ToolText(LinkLostText));
}

void TLinkController::ReadoutFailed(const std::string& ModID, std::vector<std::string>& Lines) {
  // Each readout error replaces the previous fallback.
  const TReadoutFallback& Fallback = FReadoutFallback.emplace(
      RunReadoutFallback(FProt, ReadoutDescriptionFolders(FHost.ReadoutFolder()), ModID, Lines));
  if (!Fallback.FileMissing) return;
  // A normal cursor is shown over the box, since a job may hold the wait cursor.
  TNormalCursor Normal;
  ShowMessage(TMessageKind::Error,
              QStringLiteral("The file: ") + QString::fromLatin1(Fallback.ModuleName) +
                  QStringLiteral(".rdd could not found in the VDXTOOL working directory! Please "
                                 "make sure that the file is located in the \"") +
                  QString::fromStdString(Fallback.Folder) + QStringLiteral("\" directory!"));
}

void TLinkController::ForgetNoAnswer() {
  FNoAnswerTold = false;
  ShowMonitorAnswering(true);
}

void TLinkController::ShowMonitorAnswering(bool Answering) {
  // The host hears only of changes, not of every tick.
  if (Answering != FMonitorAnswering) FHost.MonitorAnswering(Answering);
  FMonitorAnswering = Answering;
}

void TLinkController::TellIfLinkLost() {
  if (FConnected && !FJobRunning && !FProt.CheckLink()) ShowLinkLost();
}

void TLinkController::Watch() {
  // The watch stays quiet while unconnected, during a job, or while a modal dialog is open.
  if (!FConnected || FJobRunning || QApplication::activeModalWidget()) return;
  TellIfLinkLost();
  // TellIfLinkLost may have closed the link.
  if (!FConnected) return;
  const bool NoAnswer = PollingStoppedOnPage();
  const QString NoAnswerText = ToolText("The module does not answer");
  if (NoAnswer && !FNoAnswerTold) {
    FStatus.ShowMessage(NoAnswerText);
    // On the scope page the host is also told that the scope stopped.
    if (FProt.OperatingMode() == omScope) FHost.ScopeStopped();
  }
  // Monitor answering turns false only when polling stalls in monitor mode; other modes always
  // report true.
  ShowMonitorAnswering(!NoAnswer || FProt.OperatingMode() != omMonitor);
  // Polling that runs again clears the notice, unless another message has replaced it.
  if (!NoAnswer && FNoAnswerTold && FStatus.Text(spMessage) == NoAnswerText)
    FStatus.ShowMessage(QString());
  // Remembering the stall shows the notice once per stall, not on every tick.
  FNoAnswerTold = NoAnswer;
}

}  // namespace vdx::ui
