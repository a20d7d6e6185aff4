/*
 * Sets up and tears down the protocol component, opens the link with optional baud-rate detection
 * and switching, and routes every exchange to the transfer mode's exchange function under
 * FExchangeLock. The lock is recursive, so Connect can hold it across the whole detection while
 * SendCommand takes it again for each exchange. ClearLists, RefillGrid and ForgetModule keep the
 * grid in step with the command lists. SetOperatingMode starts or stops the monitor's polling
 * timer.
 */
#include "comm/ModCommProt.h"

#include <chrono>
#include <thread>

#include "base/MainThreadSync.h"
#include "comm/Exchange.h"

namespace vdx {

TVDXModCommProt::TVDXModCommProt()
    : FJobs(std::make_unique<TJobThread>()), FPollTimer(std::make_unique<TThreadTimer_SL>()) {
  FComPort.SetPort("COM1");
  // Synchronized makes the timer call PollMonitor in the main thread.
  FPollTimer->Synchronized = true;
  FPollTimer->SetOnTimer([this](TBaseTimerThread&) { PollMonitor(); });
}

// Sampling, polling and the job thread are stopped or freed before the port closes, so no cycle or
// job still uses it.
TVDXModCommProt::~TVDXModCommProt() {
  StopScopeSampling();
  FPollTimer.reset();
  FJobs.reset();
  FComPort.ClosePort();
}

bool TVDXModCommProt::StartJob(std::function<void()> Job) { return FJobs->Run(std::move(Job)); }

bool TVDXModCommProt::CheckLink() {
  // An exchange in progress holds the lock; instead of waiting for it, the check reports true and
  // lets that exchange notice a lost link.
  std::unique_lock Lock(FExchangeLock, std::try_to_lock);
  if (!Lock.owns_lock()) return true;
  return !FComPort.CheckHangUp() && FComPort.Connected();
}

void TVDXModCommProt::SetPortNo(uint16_t Value) {
  std::lock_guard Lock(FExchangeLock);
  FPortNo = Value;
  // SetPort throws TComPortError when an open port cannot be reopened under the new name; PortNo
  // then reads 0.
  try {
    FComPort.SetPort("COM" + std::to_string(Value));
  } catch (const TComPortError&) {
    FPortNo = 0;
  }
}

void TVDXModCommProt::SetPortOpen(bool Value) {
  std::lock_guard Lock(FExchangeLock);
  FComPort.SetConnected(Value);
}

bool TVDXModCommProt::SendCommand(const std::string& Cmd, const std::string& Echo,
                                  const std::string& Prompt, std::string& Reply, int TimeoutMs,
                                  std::chrono::steady_clock::time_point* LineEchoedAt) {
  std::lock_guard Lock(FExchangeLock);
  // A firmware transfer processes user-interface events; nothing started there may reach the
  // bootloader between its records.
  if (FStreamingFirmware.load()) {
    Reply.clear();
    return false;
  }
  // Any other value of FTransferMode gets an empty reply and false.
  switch (FTransferMode) {
    case tmFullDuplex:
      return ExchangeFullDuplex(&FComPort, Cmd, Echo, Prompt, Reply, TimeoutMs, LineEchoedAt);
    case tmHalfDuplex:
      return ExchangeHalfDuplex(&FComPort, Cmd, Echo, Prompt, Reply, TimeoutMs, LineEchoedAt);
  }
  Reply.clear();
  return false;
}

bool TVDXModCommProt::RefillGrid(uint16_t AccessCode) {
  bool Loaded = false;
  RunInMainThread([&] {
    // AccessCode is what the grid filters the commands by: Identify passes the module's code, or
    // 0xFFFF when it cannot be read.
    Loaded = FParameterList && FParameterList->LoadCommandList(&FLists.CmdList, AccessCode);
  });
  return Loaded;
}

void TVDXModCommProt::SetParameterList(IParameterView* View) {
  FParameterList = View;
  if (View)
    View->OnCmdSendRequest = [this](IParameterView&, TModCtrlCommand* Cmd) {
      ParamListCmdSendRequest(Cmd);
    };
}

bool TVDXModCommProt::ExchangeAccepted(const std::string& Cmd, const std::string& Echo,
                                       std::string& Reply, int TimeoutMs,
                                       std::chrono::steady_clock::time_point* LineEchoedAt) {
  // Passes the fixed prompt ">" to SendCommand; the reply must not contain "command error".
  return SendCommand(Cmd, Echo, ">", Reply, TimeoutMs, LineEchoedAt) &&
         Reply.find("command error") == std::string::npos;
}

bool TVDXModCommProt::Connect() {
  std::lock_guard Lock(FExchangeLock);
  const bool Connected = OpenAndDetect();
  if (Connected) {
    FLastFailure = lfNone;
  } else {
    // A failure already named by OpenAndDetect is kept; otherwise a port still open means nothing
    // answered, and a closed one a lost link.
    if (FLastFailure == lfNone) FLastFailure = FComPort.Connected() ? lfNoAnswer : lfLinkLost;
    FComPort.ClosePort();
  }
  return Connected;
}

bool TVDXModCommProt::OpenAndDetect() {
  ClearLists();
  FModuleDataValid = false;
  FLastFailure = lfNone;
  try {
    if (!FComPort.Connected()) {
      // Half duplex always opens at 19200 bit/s; full duplex without detection opens at the fixed
      // rate. Example: half duplex at mb57600 calls SetBaudRate(mb19200) first.
      if (FTransferMode == tmHalfDuplex && FCurrentBaudrate != mb19200)
        SetBaudRate(mb19200);
      else if (FTransferMode == tmFullDuplex && !FAutoBaudDetection &&
               FCurrentBaudrate != FFixBaudrate)
        SetBaudRate(FFixBaudrate);
      FComPort.OpenPort();
    }
  } catch (const TComPortError&) {
    FLastFailure = lfPortNotOpened;
    return false;
  }
  if (!FComPort.Connected()) {
    FLastFailure = lfPortNotOpened;
    return false;
  }
  // Without detection the rate the port opened at is taken as the application's rate, but it
  // counts as known only outside firmware update mode.
  if (FFirmwareUpdateMode || !FAutoBaudDetection || FTransferMode == tmHalfDuplex) {
    FApplicationBaudrate = FCurrentBaudrate;
    FApplicationBaudrateKnown = !FFirmwareUpdateMode;
    return true;
  }

  TModBaudrate Detected;
  FApplicationBaudrateKnown = false;
  if (!DetectBaudrate(Detected)) return false;
  FApplicationBaudrate = Detected;
  FApplicationBaudrateKnown = true;
  // When CheckBaudrateCmd is false for the detected rate or AutoSetBaudrate is off, the link stays
  // at the detected rate.
  if (!CheckBaudrateCmd(Detected) || !FAutoSetBaudrate) return true;
  if (SwitchModuleBaudrate()) return true;
  // A failed switch with the port closed leaves FLastFailure at lfNone, which Connect then turns
  // into lfLinkLost.
  if (FComPort.Connected()) FLastFailure = lfNoSwitchAnswer;
  return false;
}

void TVDXModCommProt::Disconnect() {
  FPollTimer->StopTimer();
  while (FScopePollBusy.load()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::lock_guard Lock(FExchangeLock);
  FComPort.ClosePort();
  ForgetModule();
}

void TVDXModCommProt::ClearLists() {
  // The grid is emptied with the lists in the thread that paints it, before anything else can
  // run there, so it never holds a freed command (the monitor and the oscilloscope keep copies
  // of their own).
  RunInMainThread([this] {
    FLists.Clear();
    FOfflineModule.clear();
    if (FParameterList) FParameterList->LoadCommandList(&FLists.CmdList, 0);
  });
}

void TVDXModCommProt::ForgetModule() {
  ClearLists();
  FModuleDataValid = false;
  FRemoteCtrlSupported = false;
  FRemoteCtrlActive = false;
}

void TVDXModCommProt::TakeOfflineLists(bool Loaded, const std::string& Id,
                                       const std::string& Element) {
  FRemoteCtrlActive = false;
  // Offline lists never make remote control active; it counts as supported only when the file gave
  // remote-control commands.
  FRemoteCtrlSupported = Loaded && FLists.RemoteCtrlList.Count() > 0;
  FOfflineModule = Element;
  if (!Loaded) {
    // The lists may have been emptied or partly filled: the grid must not keep rows of the
    // commands that are gone.
    FModuleDataValid = false;
    RefillGrid(0);
    return;
  }
  FModuleId = Id;
  FModuleDataValid = true;
  // Loaded lists refill the grid with the code 0xFFFF, the same code Identify uses for an
  // unreadable access code; a failed load refills it with 0.
  RefillGrid(0xFFFF);
  if (FMonitor) {
    FMonitor->SetProcessData(&FLists.ProcessData);
    FMonitor->SetStatusInfo(&FLists.StatusInfo);
  }
  if (FScope) FScope->SetProcessData(&FLists.ProcessData);
}

void TVDXModCommProt::SetOperatingMode(TOperatingMode Mode) {
  FOperatingMode = Mode;
  // Entering the scope mode restarts the time base the samples are stamped from.
  if (Mode == omScope) FScopeTimeBase = NowDateTime();
  if (Mode != omMonitor) {
    FPollTimer->StopTimer();
  } else {
    uint32_t Interval = FMonitorIntervalMs;
    // Example: 8 process values at mb19200 give 320 ms; 8 values at mb9600, or 12 values at any
    // rate, give 500 ms.
    if (Interval == 0)
      Interval = FLists.ProcessData.Count() <= 10 && FCurrentBaudrate != mb9600 ? 320 : 500;
    FPollTimer->StartTimer(Interval);
  }
  if (FScope) FScope->SetEnabled(Mode == omScope);
}

}  // namespace vdx
