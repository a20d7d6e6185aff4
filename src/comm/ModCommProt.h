// The protocol component: the only part that talks to the module. It owns the serial port and
// the module's four command lists, runs every exchange under one lock, identifies the module,
// reads its parameters and manages the baud rate, and pushes data into the linked views.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "comm/Baudrate.h"
#include "comm/ComPort.h"
#include "comm/JobThread.h"
#include "comm/ModCommandLists.h"
#include "comm/ModViews.h"
#include "comm/PeriodicTimer.h"
#include "comm/ProcessSamples.h"
#include "comm/SRecordImage.h"
#include "comm/ThreadTimer.h"

namespace vdx {

enum TOperatingMode { omIdle = 0, omTerminal = 1, omMonitor = 2, omScope = 3 };

// Why the polling of process values stopped by itself.
enum TPollingStop : uint8_t {
  psNone = 0,     // it did not
  psMonitor = 1,  // every value query of a monitor cycle failed
  psScope = 2,    // four oscilloscope cycles in a row failed
};

// The bootloader's steps driven by the firmware update.
enum TBootloaderStep { bsStart = 0, bsRunApplication = 1, bsErase = 2, bsProgram = 3 };

// A line of the bootloader's menu, by which its answers are told from the application's.
extern const char* const BootloaderMenuText;
// The bootloader's banner, its answer to a carriage return on a full-duplex line.
extern const char* const BootloaderBannerText;

// Progress of a firmware transfer: Done of Total bytes of the file handled. Called before the
// first byte and after every byte, so a GUI can move its progress bar and process its events.
using TFirmwareProgress = std::function<void(size_t Done, size_t Total)>;

enum TVDXCommProtMsgKind { cpmkImpFktNoValidModulId = 0, cpmkImpFktOverWriteQuestion = 1 };

// How the module took one parameter write (WriteParameter).
enum TWriteOutcome : uint8_t {
  woTaken,     // answered, and read back as sent (or, when it cannot be read, answered)
  woLimited,   // answered, but the module reads back another value than the one sent
  woRefused,   // the module answered "command error" and kept its value
  woNoAnswer,  // the write or its read-back got no answer
  woLinkLost,  // the link was lost on the way
  woNotSent,   // no writable parameter of the module's list: nothing was sent
};

struct TParameterWrite {
  TWriteOutcome Outcome = woNotSent;
  // The command holds the module's value, read after the write (after a refusal as well).
  bool ValueRead = false;
};

// Why the last Connect or Identify did not succeed.
enum TLinkFailure {
  lfNone = 0,
  lfPortNotOpened,   // the port could not be opened (the port layer says why)
  lfNoAnswer,        // nothing answered: at the fixed rate, or at any rate the detection tried
  lfNoSwitchAnswer,  // the module did not answer at the rate it was switched to
  lfLinkLost,        // the port hung up or vanished on the way
  lfReadout,         // the module answered "ID" but its command list could not be read
  lfValues,          // the command list was read, but not every parameter value
  lfBootloader,      // a bootloader answered: the module waits for a firmware update
};

// Name and value texts of the last parameter reply.
struct TCmdUpdateInfo {
  std::string CmdName;
  std::vector<std::string> Values;
};

class TVDXModCommProt {
 public:
  TVDXModCommProt();
  virtual ~TVDXModCommProt();
  TVDXModCommProt(const TVDXModCommProt&) = delete;
  TVDXModCommProt& operator=(const TVDXModCommProt&) = delete;

  // --- Events. Sender is this component.
  // The module's own readout failed; the handler may fill ExtCmdList with readout lines.
  std::function<void(TVDXModCommProt& Sender, const std::string& ModID,
                     std::vector<std::string>& ExtCmdList)>
      OnReadoutError;
  // The user picks one module ID of a file; SelIdx -1 for none.
  std::function<void(TVDXModCommProt& Sender, const std::vector<std::string>& IdList, int& SelIdx)>
      OnModIdSelRequest;
  // A question to the user; Result 1 (OK) means go on.
  std::function<void(TVDXModCommProt& Sender, TVDXCommProtMsgKind MsgKind, int& Result)> OnInfoMsg;
  // Names of the commands of a parameter file the module does not have.
  std::function<void(TVDXModCommProt& Sender, const std::vector<std::string>& CmdErrList)>
      OnParaDownloadError;
  // The module's digital input byte was read.
  std::function<void(TVDXModCommProt& Sender, uint8_t State)> OnDigitalInputStateInfo;
  // Raised in the sampling thread after each oscilloscope cycle the sampling timer ran: Ok false
  // when a value exchange failed; Lateness is how long after its due time the tick began.
  // Assign it before StartScopeSampling.
  std::function<void(TVDXModCommProt& Sender, bool Ok, std::chrono::nanoseconds Lateness)>
      OnScopeCycle;
  // An edit confirmed in the grid was written to the module; Result tells how the module took
  // it. Raised after the read-back, so the command already holds the module's value.
  std::function<void(TVDXModCommProt& Sender, const TModCtrlCommand& Cmd,
                     const TParameterWrite& Result)>
      OnParameterWritten;
  // Raised in the connecting thread before the baud rate detection tries each rate.
  std::function<void(TVDXModCommProt& Sender, TModBaudrate Baud)> OnBaudrateProbe;

  // --- Link and line properties. Setters that reopen the port throw TComPortError.
  TModBaudrate BaudRate() const { return FCurrentBaudrate; }
  void SetBaudRate(TModBaudrate Value);
  uint16_t PortNo() const { return FPortNo; }
  // Sets the port "COM" + number; when an open port cannot be reopened, PortNo becomes 0.
  void SetPortNo(uint16_t Value);
  TTransferMode TransferMode() const { return FTransferMode; }
  void SetTransferMode(TTransferMode Value);
  bool PortOpen() const { return FComPort.Connected(); }
  void SetPortOpen(bool Value);
  bool AutoSetBaudrate() const { return FAutoSetBaudrate; }
  void SetAutoSetBaudrate(bool Value) { FAutoSetBaudrate = Value; }
  TModBaudrate AutoBaudrate() const { return FAutoBaudrate; }
  void SetAutoBaudrate(TModBaudrate Value) { FAutoBaudrate = Value; }
  TModBaudrate FixBaudrate() const { return FFixBaudrate; }
  void SetFixBaudrate(TModBaudrate Value);
  bool AutoBaudDetection() const { return FAutoBaudDetection; }
  void SetAutoBaudDetection(bool Value);
  int32_t DelayOnSendFirmwareData() const { return FDelayOnSendFirmwareData; }
  void SetDelayOnSendFirmwareData(int32_t Value) { FDelayOnSendFirmwareData = Value; }

  // --- Links to the views (non-owning; pass nullptr when a view goes away).
  IParameterView* ParameterList() const { return FParameterList; }
  // Links the grid and makes its send requests come here.
  void SetParameterList(IParameterView* View);
  IMonitorView* Monitor() const { return FMonitor; }
  void SetMonitor(IMonitorView* View) { FMonitor = View; }
  IScopeView* Scope() const { return FScope; }
  void SetScope(IScopeView* View) { FScope = View; }
  ITerminalView* Terminal() const { return FTerminal; }
  // Links the terminal and makes its typed keys come to TerminalInput.
  void SetTerminal(ITerminalView* View);

  // --- State for the other parts.
  TModCommandList& CmdList() { return FLists.CmdList; }
  TModProcessData& ProcessData() { return FLists.ProcessData; }
  TModStatusInfoData& StatusInfo() { return FLists.StatusInfo; }
  TModRemoteCtrlCommandList& RemoteCtrlList() { return FLists.RemoteCtrlList; }
  const std::string& ModuleId() const { return FModuleId; }
  bool ModuleDataValid() const { return FModuleDataValid; }
  bool RemoteCtrlSupported() const { return FRemoteCtrlSupported; }
  bool RemoteCtrlActive() const { return FRemoteCtrlActive; }
  TOperatingMode OperatingMode() const { return FOperatingMode.load(); }
  bool FirmwareUpdateMode() const { return FFirmwareUpdateMode; }
  TPollingStop PollingStopped() const { return FPollingStopped.load(); }
  // The serial port, for the terminal, the bootloader dialogue and wire traces.
  TComPort& ComPort() { return FComPort; }
  const TComPort& ComPort() const { return FComPort; }
  // Keeps every other thread's exchanges off the line until the lock is released, so that a
  // sequence of exchanges stays together.
  std::unique_lock<std::recursive_mutex> HoldExchanges() {
    return std::unique_lock<std::recursive_mutex>(FExchangeLock);
  }

  // --- Exchanges.
  // Sends Cmd (with its own CR), awaits Echo (empty: none) and collects up to Prompt, with
  // TimeoutMs per character (negative: 3000). Never throws. LineEchoedAt: as for the exchanges.
  bool SendCommand(const std::string& Cmd, const std::string& Echo, const std::string& Prompt,
                   std::string& Reply, int TimeoutMs,
                   std::chrono::steady_clock::time_point* LineEchoedAt = nullptr);
  // Opens the link and, when configured, detects and switches the baud rate. A link that found
  // no module is closed again, so the device is free for others.
  bool Connect();
  // Why the last Connect or Identify failed (lfNone after success).
  TLinkFailure LastFailure() const { return FLastFailure.load(); }
  // Checks the open port for a hang-up or an error without exchanging anything; a lost link
  // closes the port. True while the port is open. Skipped (true) while an exchange runs: the
  // exchange notices a lost link itself.
  bool CheckLink();

  // --- Work off the caller's thread. Runs Job in the component's job thread; whatever the
  // job hands to views or event handlers goes through RunInMainThread. One job at a time:
  // false (and Job is not run) while one runs.
  bool StartJob(std::function<void()> Job);
  bool JobRunning() const { return FJobs->Running(); }
  // Closes the link and forgets the module's data.
  void Disconnect();
  // Stores the mode and starts the monitor's polling timer in omMonitor, stops it otherwise.
  void SetOperatingMode(TOperatingMode Mode);
  // Interval of the monitor polling; 0 (the default) picks 320 ms for up to 10 process values
  // above 9600 bit/s, else 500 ms. Takes effect at the next start of the polling timer.
  uint32_t MonitorIntervalMs() const { return FMonitorIntervalMs.load(); }
  void SetMonitorIntervalMs(uint32_t Ms) { FMonitorIntervalMs = Ms; }
  // The timer that runs PollMonitor in the main thread; idle unless in omMonitor.
  TThreadTimer_SL& PollTimer() { return *FPollTimer; }

  // --- Process data acquisition.
  // One monitor cycle: every process value (20 ms per character), the status word and the
  // digital inputs, handed to the monitor. Stops the polling timer with PollingStopped psMonitor
  // when every value query failed. Runs in the main thread; only the polling timer calls it.
  void PollMonitor();
  // Per-character time-out of a process value query: a cycle over many values stays short.
  static constexpr int ProcessValueTimeoutMs = 20;
  // One oscilloscope cycle: the process values shown on the scope's channels (and the status
  // word when the scope wants it), handed over as one set of four samples stamped one
  // DataSampleRate after the previous set. False when a value exchange failed (the set is then
  // dropped). Only the sampling timer calls it.
  bool PollScope();
  // Starts the oscilloscope sampling timer: a cycle every IntervalMs in the timer's thread;
  // four failed cycles in a row stop it with PollingStopped psScope. False when it already runs.
  bool StartScopeSampling(uint32_t IntervalMs);
  // Stops the sampling timer; returns once a cycle in progress has ended (from inside the
  // cycle's own callbacks it only marks the stop).
  void StopScopeSampling();
  bool ScopeSampling() const { return FScopeTimer.Running(); }

  // --- Terminal path: live in omTerminal with a terminal linked and the receive handler
  // attached (the bootloader steps detach it while they run).
  // The terminal's key handler: sends Key; Response stays unchanged.
  void TerminalInput(char Key, std::string& Response);
  // Writes Ch in omTerminal on an open port (write errors swallowed); true in omTerminal.
  bool SendTerminalChar(char Ch);
  // The receive handler: reads Count bytes (negative: all waiting) and shows each on the
  // terminal; on a half-duplex line the line's copies of the keys sent are dropped. Acts only
  // while the path is live; errors are swallowed.
  void TerminalRxChar(int Count = -1);
  // True while received bytes belong to the terminal: a receive notifier on
  // ComPort().Handle() should be enabled exactly then (and follow ComPort().OnReopened).
  bool TerminalPathLive() const;

  // --- Firmware update through the module's bootloader. Port errors turn into false; a link
  // lost on the way leaves the port closed (PortOpen() false).
  // One step of the bootloader dialogue; the terminal's receive handler is detached meanwhile.
  // bsRunApplication comes back at ApplicationBaudrate() first, then at FixBaudrate (full duplex).
  bool BootloaderStep(TBootloaderStep Step);
  // Streams a checked firmware image (after bsProgram) byte by byte, without backspaces, with a
  // CR for every line end (an LF without a CR before it becomes one, and a last record without
  // a line end gets one), 10 ms after each CR on the wire, then waits for the bootloader's
  // "Programming" ... ">". False when the bootloader did not confirm. While it streams, no
  // other exchange or terminal key reaches the port.
  bool SendFirmwareFile(const TFirmwareImage& Image, const TFirmwareProgress& Progress = {});
  // Streams the image the same way for the classic update in the terminal, with the receive
  // handler attached; false when the port failed.
  bool SendFirmwareClassic(const TFirmwareImage& Image, const TFirmwareProgress& Progress = {});
  // Classic update mode: on enters the bootloader for the terminal (omTerminal), off starts the
  // application again (only while the port is open).
  void SetFirmwareUpdateMode(bool On);
  // Looks for a bootloader already waiting on the line (a module whose update was broken off):
  // full duplex a CR at 57600 bit/s answered by the banner "X.A.VO.", half duplex a CR at
  // 19200 bit/s answered by the menu. True leaves the port open at the bootloader's rate; false
  // restores the rate it had.
  bool ProbeBootloader();
  // The rate the module's application answered "ID" at when the link was last connected,
  // before any "BR" switch; false when unknown (nothing answered, or only a bootloader).
  bool ApplicationBaudrate(TModBaudrate& Baud) const;

  // --- Identification and reading.
  bool Identify(std::string& ModuleId);
  virtual bool ReadOut();
  virtual bool ParseReadoutList(const std::string& Text);
  bool ReadAccessCode(uint16_t& ACode);
  bool ReadParameter(TModBaseCommand* Cmd);
  virtual bool ReadAllParameters();
  virtual void ApplyUpdateInfo();
  bool ProbeRemoteCtrl(bool& Active);
  void GetModuleName(std::string& Name) const;
  // Asks "ID"; true when the answer is the identified module's ID. Answered (when given) tells
  // whether any answer came.
  bool CheckModuleId(bool* Answered = nullptr);
  // Asks "ID"; true when the answer is a module ID text (name and at least three more fields),
  // which IdText then holds. A bootloader (its menu in the answer) or a silent line gives false.
  bool ReadModuleId(std::string& IdText);
  bool PasswordSupported();
  bool SendPassword(const std::string& Password);

  // --- Parameter transfer and the module's memory commands.
  // Writes one parameter, reads it back, reads the access code and follows NewData and NewTab.
  // A write the module answers with "command error" fails.
  bool SendParameter(TModBaseCommand* Cmd);
  // SendParameter that tells how the module took the value: after a refusal the module's own
  // value is read back as well, so the command never keeps a value the module does not hold.
  TParameterWrite WriteParameter(TModBaseCommand* Cmd);
  // Writes every text, numeric, curve and analogue input parameter, then reads all back.
  // ErrList (when given) receives the names of the commands whose write failed.
  bool SendAllParameters(std::vector<std::string>* ErrList);
  // Access code, all values, refill of the grid.
  bool ReloadParameters();
  bool SaveParameters();  // "SAVE"
  bool LoadDefaults();    // "DEFAULT"
  bool LoadBack();        // "LOADBACK"
  // The grid's send request: online the command is written; offline only shown again.
  // Online the result goes to OnParameterWritten.
  void ParamListCmdSendRequest(TModCtrlCommand* Cmd);

  // --- Lists loaded offline from a command list file (see TParameterFiles).
  // The module's element of the file the lists were loaded from (XML text), so that saving
  // them changes only values; empty when the lists came from the module.
  const std::string& OfflineModule() const { return FOfflineModule; }
  // Takes the lists just filled from a file with the port closed: Loaded true makes them module
  // Id's data (Element: its element of the file) and shows them; false forgets the module and
  // empties the grid of the commands that are gone.
  void TakeOfflineLists(bool Loaded, const std::string& Id, const std::string& Element);

  // --- Remote control of the module's inputs.
  // The module's remote-control mode, asked with "RC:M".
  bool RemoteCtrlEnabled();
  void SetRemoteCtrlEnabled(bool Value);
  bool ReadDigitalInputs(uint8_t& State);
  // Writes the byte; State receives the byte read back (0 when that fails). WrittenAt (when
  // given) receives when the module's echo of the write's line had come.
  bool SetDigitalInputs(uint8_t& State, std::chrono::steady_clock::time_point* WrittenAt = nullptr);
  // Writes one analogue input; Value receives the value read back (0 when that fails).
  // WrittenAt as for SetDigitalInputs.
  bool SetAnalogInput(int PinCode, int32_t& Value,
                      std::chrono::steady_clock::time_point* WrittenAt = nullptr);
  bool ReadRemoteCtrlValue(int PinCode, int32_t& Value);
  // True when the module answers a bare CR with its prompt.
  bool PingModule();

  // --- Baud rate management.
  bool DetectBaudrate(TModBaudrate& Baud);
  virtual bool CheckBaudrateCmd(TModBaudrate Baud);
  bool SwitchModuleBaudrate();

 private:
  // The ID text of an "ID" reply: echo, prompt and a trailing "CMD" removed, trimmed.
  static std::string IdTextOfReply(const std::string& Reply);
  // Frees the commands of the four lists, emptying the grid first, in the main thread, so no
  // view ever holds a freed command.
  void ClearLists();
  // Connect without the closing of a link that found no module.
  bool OpenAndDetect();
  // Clears the lists and every flag of an identified module.
  void ForgetModule();
  // The time Bytes take on the line at the port's rate (10 bits each).
  std::chrono::nanoseconds LineTime(size_t Bytes) const;
  // Writes Text and waits the time its bytes take on the line, so the module has heard them
  // at the current rate before the port changes its rate.
  void WriteBeforeRateChange(const std::string& Text);
  // Closes the port, sets Baud on port and component and opens the port again.
  void ReopenAt(TModBaudrate Baud);
  bool EnterBootloader();
  bool RunApplication();
  // Sends the bytes of a firmware file as the bootloader takes them.
  void StreamFirmware(const std::string& Data, const TFirmwareProgress& Progress);
  // Reads the status word into the status bit commands; Mask has bit I set when status bit
  // command I is active. False without status bits or when the word cannot be read.
  bool ReadStatusMask(uint16_t& Mask);
  // The sampling timer's tick; Due is when it was due.
  void ScopeSamplingTick(TPeriodicTimer::TClock::time_point Due);
  bool RefillGrid(uint16_t AccessCode);
  // An exchange with prompt ">" whose reply does not say "command error".
  bool ExchangeAccepted(const std::string& Cmd, const std::string& Echo, std::string& Reply,
                        int TimeoutMs,
                        std::chrono::steady_clock::time_point* LineEchoedAt = nullptr);
  enum TWriteResult { wrDone, wrRefused, wrNoAnswer };
  // Writes a command's value ("NAME value", or the 21 points of a curve); wrRefused when the
  // module answered "command error".
  TWriteResult WriteValue(TModBaseCommand& Cmd);
  // SendParameter, with Written telling how the write itself went.
  bool SendParameter(TModBaseCommand* Cmd, TWriteResult& Written);
  // Runs a memory command: the listed command of that name, or Cmd with its echo.
  bool MemoryCommand(const std::string& Name, const std::string& Cmd, const std::string& Echo,
                     int TimeoutMs, bool ReadBack);
  // Reads the single integer value of a remote-control query.
  bool ReadRemoteInteger(const std::string& Name, int32_t& Value);

  std::recursive_mutex FExchangeLock;
  TComPort FComPort;
  TModCommandSet FLists;
  TCmdUpdateInfo FUpdateInfo;

  IParameterView* FParameterList = nullptr;
  IMonitorView* FMonitor = nullptr;
  IScopeView* FScope = nullptr;
  ITerminalView* FTerminal = nullptr;

  uint16_t FPortNo = 1;
  TTransferMode FTransferMode = tmFullDuplex;
  bool FAutoSetBaudrate = true;
  TModBaudrate FAutoBaudrate = mb57600;
  TModBaudrate FFixBaudrate = mb9600;
  bool FAutoBaudDetection = true;
  int32_t FDelayOnSendFirmwareData = 0;

  TModBaudrate FCurrentBaudrate = mb9600;
  std::string FModuleId;
  // The module's element of the command list file the lists were loaded from (XML text), so
  // that saving them changes only values; empty when the lists came from the module.
  std::string FOfflineModule;
  bool FModuleDataValid = false;
  bool FRemoteCtrlSupported = false;
  bool FRemoteCtrlActive = false;
  std::atomic<TOperatingMode> FOperatingMode{omIdle};
  bool FFirmwareUpdateMode = false;
  // Keys sent on a half-duplex line in omTerminal whose copies the line has not returned yet,
  // oldest first, and the port's use count when the terminal path last used the port: any
  // other use since (an exchange, a purge, a reopen) has taken or discarded those copies.
  std::deque<char> FTermCopies;
  uint64_t FTermCopiesUse = 0;
  std::atomic<int> FTerminalRxDetached{0};  // nesting count of the bootloader steps
  // Set while a firmware image streams: the transfer processes user-interface events, and no
  // exchange started from there may put its bytes between the records.
  std::atomic<bool> FStreamingFirmware{false};
  TModBaudrate FApplicationBaudrate = mb9600;
  bool FApplicationBaudrateKnown = false;
  std::atomic<bool> FScopePollBusy{false};
  std::atomic<TDateTime> FScopeTimeBase{NowDateTime()};
  std::atomic<int> FScopeFailCount{0};
  TPeriodicTimer FScopeTimer;
  std::atomic<TPollingStop> FPollingStopped{psNone};
  std::atomic<uint32_t> FMonitorIntervalMs{0};
  std::atomic<TLinkFailure> FLastFailure{lfNone};
  bool FReadoutAnswered = true;  // whether the last "Readout" got an answer
  // Runs connects and identifies off the GUI thread; freed before the port closes.
  std::unique_ptr<TJobThread> FJobs;
  std::unique_ptr<TThreadTimer_SL> FPollTimer;  // created last, freed first
};

}  // namespace vdx
