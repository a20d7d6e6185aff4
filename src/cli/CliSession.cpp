/*
 * Implements the session a command uses to reach a module. OpenLink turns the options into a port
 * and line settings; that port is a started virtual module's device with Demo, a device path
 * registered as a COM name, or a COM name. Connect then finds the module, and Identify adds
 * identification on top. The session serves as the protocol's parameter view, so identification
 * hands it the access code, and a readout error runs the ".rdd" fallback whose result PrintFailure
 * uses to explain a failed identify. Each step prints its own failure and returns a non-zero exit
 * code, which callers pass on unchanged.
 */
#include "cli/CliSession.h"

#include <cstdio>

#include "base/ExecutableDir.h"
#include "base/IntegerText.h"
#include "base/TextUtil.h"
#include "cli/Console.h"
#include "cli/PortGroup.h"
#include "comm/SerialPortList.h"
#include "params/LinkFailureText.h"
#include "sim/ModuleSim.h"

namespace vdx::cli {

TCliSession::TCliSession(const TCliOptions& Options) : FOptions(Options) {
  // The session is the protocol's parameter view from construction on; automatic baud rate setting
  // stays off unless OpenLink turns it on for SwitchTo.
  FProt.SetParameterList(this);
  FProt.SetAutoSetBaudrate(false);
  // The fallback's result is kept in FFallback so PrintFailure can name the file it used.
  FProt.OnReadoutError = [this](TVDXModCommProt&, const std::string& ModID,
                                std::vector<std::string>& Lines) { ReadoutError(ModID, Lines); };
  if (Options.Verbose)
    FProt.ComPort().OnTrace = [this](TTraceDirection D, const std::string& Bytes) {
      FTrace.Add(D, Bytes);
    };
}

TCliSession::~TCliSession() {
  // Disconnects first, then detaches the view and the trace hook, so the protocol keeps no pointer
  // to this session.
  FProt.Disconnect();
  FProt.SetParameterList(nullptr);
  FProt.ComPort().OnTrace = nullptr;
}

bool TCliSession::LoadCommandList(TModCommandList*, uint16_t AccessCode) {
  // Only the access code is recorded; no command list is loaded here, and the call always reports
  // success.
  FAccessCode = AccessCode;
  return true;
}

std::vector<std::string> TCliSession::RddFolders() const {
  // An explicit RddDir replaces the default folders instead of being added to them.
  if (!FOptions.RddDir.empty()) return {FOptions.RddDir};
  return ReadoutDescriptionFolders(ExecutableDir());
}

void TCliSession::ReadoutError(const std::string& ModID, std::vector<std::string>& ExtCmdList) {
  FFallback = RunReadoutFallback(FProt, RddFolders(), ModID, ExtCmdList);
}

void TCliSession::PrintFailure(bool Connecting) const {
  TLinkFailureText Failure = LinkFailureText(FProt, Connecting, FFallback ? &*FFallback : nullptr,
                                             "'vdxctl firmware FILE'");
  // For a port that would not open, the text's argument is the port as the user gave it.
  if (FProt.LastFailure() == lfPortNotOpened) Failure.Argument = FPortName;
  std::string Text = Failure.Filled();
  if (FFallback) {
    Text = WithFileName(Text, FFallback->Path);
    // The fallback file, each searched folder and then the port name are passed through
    // WithFileName in turn.
    for (const std::string& Folder : RddFolders()) Text = WithFileName(Text, Folder);
  }
  PrintError(WithFileName(Text, FPortName));
}

int TCliSession::OpenLink() {
  std::string Port = FOptions.Port;
  if (FOptions.Demo) {
    sim::TSimOptions SimOptions;
    SimOptions.HalfDuplex = FOptions.HalfDuplex;
    SimOptions.Plant = sim::DemoPlant;
    // Half duplex pins the simulator to 19200 bit/s; otherwise it takes the fixed rate when one is
    // given, and its own default when none is.
    if (FOptions.HalfDuplex)
      SimOptions.BaudRate = 19200;
    else if (FOptions.FixedBaud)
      SimOptions.BaudRate = BaudrateBps(*FOptions.FixedBaud);
    FDemo = std::make_unique<sim::TModuleSim>(SimOptions);
    std::string Error;
    if (!FDemo->Start(Error)) {
      PrintError("cannot start the virtual module: " + Error);
      return exLinkFailed;
    }
    Port = FDemo->SlavePath();
  }
  if (Port.empty()) {
    PrintError("no port given; use --port NAME|PATH ('vdxctl ports' lists them) or --demo");
    return exUsage;
  }
  // A name starting with '/' is registered as a COM name; other names are upper-cased, e.g. "com3"
  // becomes "COM3", which gives port number 3 below.
  const std::string ComName = Port[0] == '/' ? AddTransientPort(Port) : UpperCase(Port);
  int32_t Number;
  // Rejects suffixes outside 1..65535 (e.g. "COM0" or "COM70000") and names with no device behind
  // them; the upper bound keeps the uint16_t cast below exact.
  if (!StartsWithNoCase(ComName, "COM") || !TryStrToInt(ComName.substr(3), Number) || Number <= 0 ||
      Number > 0xFFFF || !DeviceForComName(ComName)) {
    PrintError("no port " + FileNameText(Port));
    return exLinkFailed;
  }
  // A latency warning is printed but does not stop the run.
  if (auto Warning = CheckLatencyTimer(ComName)) PrintError(*Warning);

  FProt.SetPortNo(static_cast<uint16_t>(Number));
  try {
    // Half duplex wins over a fixed rate: with both given, the fixed rate is not applied to the
    // protocol.
    if (FOptions.HalfDuplex) {
      FProt.SetTransferMode(tmHalfDuplex);
    } else if (FOptions.FixedBaud) {
      FProt.SetFixBaudrate(*FOptions.FixedBaud);
      FProt.SetAutoBaudDetection(false);
    }
    if (FOptions.SwitchTo) {
      FProt.SetAutoSetBaudrate(true);
      FProt.SetAutoBaudrate(*FOptions.SwitchTo);
    }
    FProt.SetPortOpen(true);
  } catch (const TComPortError& E) {
    // The port layer's texts are in the user's language and encoding already, and most name
    // the device.
    const std::string What = E.what();
    // The port is prefixed only when the message does not already contain it.
    std::fprintf(Err(), "vdxctl: %s\n",
                 (What.find(Port) == std::string::npos ? Port + ": " + What : What).c_str());
    return exLinkFailed;
  }
  // Set only after the port opened, so PortName stays empty after any failure in OpenLink.
  FPortName = Port;
  return exDone;
}

int TCliSession::Connect() {
  if (int Code = OpenLink(); Code != exDone) return Code;
  ShowStep("connecting");
  if (FProt.Connect()) {
    // A module that does not take the rate stays at the one it was found at.
    if (FOptions.SwitchTo && FProt.BaudRate() != *FOptions.SwitchTo)
      PrintError("the module did not switch to " + std::to_string(BaudrateBps(*FOptions.SwitchTo)) +
                 " bit/s; going on at " + std::to_string(BaudrateBps(FProt.BaudRate())) + " bit/s");
    return exDone;
  }
  PrintFailure(true);
  return exLinkFailed;
}

int TCliSession::Identify() {
  if (int Code = Connect(); Code != exDone) return Code;
  return IdentifyConnected();
}

int TCliSession::IdentifyConnected() {
  // Cleared so an earlier identify's access code or fallback result cannot show up in this one's
  // outcome or failure text.
  FAccessCode = 0;
  FFallback.reset();
  std::string IdText;
  ShowStep("identifying");
  if (FProt.Identify(IdText)) {
    ReportModule(FProt.ModuleId());
    return exDone;
  }
  PrintFailure(false);
  return exLinkFailed;
}

}  // namespace vdx::cli
