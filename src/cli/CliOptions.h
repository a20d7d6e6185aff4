// vdxctl's command line: global options anywhere, then a command and its arguments.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "comm/Baudrate.h"

namespace vdx::cli {

// One "--set NAME VALUE..." of the offline command.
struct TSetArg {
  std::string Name;
  std::vector<std::string> Values;
};

// Exit codes.
// exDiffer: diff found the module's parameters and the file's not equal.
// exBrokenOff is added to the number of the signal that broke a run off (130 for Ctrl-C).
enum TExitCode {
  exDone = 0,
  exLinkFailed = 1,
  exUsage = 2,
  exFileFailed = 3,
  exDiffer = 4,
  exBrokenOff = 128
};

struct TCliOptions {
  std::string Port;  // COM name or device path; empty when not given
  // Several ports: every "--port" and the names of "--ports" in order ("all" stays a name of
  // its own until the ports are listed). PortGroup: the command runs on each of them.
  std::vector<std::string> Ports;
  bool PortGroup = false;
  // One module's part of a run on several ports: nothing is asked on the terminal, and
  // --module names the entry of a ".vdx" file every module takes.
  bool Unattended = false;
  std::optional<TModBaudrate> FixedBaud;  // nothing: detect the module's rate
  std::optional<TModBaudrate> SwitchTo;   // switch the module after detection
  bool HalfDuplex = false;
  bool Json = false;
  bool Verbose = false;
  bool Demo = false;  // serve a virtual module in-process and use its port
  bool Help = false;
  bool Version = false;
  std::string RddDir;  // where ".rdd" files are looked for; empty: the tool's and settings folders
  // File commands.
  bool Yes = false;                   // replace a module's data in a ".vdx" file without asking
  bool Force = false;                 // import a ".par" file of another module type
  std::optional<std::string> Module;  // the module ID of a ".vdx" file to use
  std::vector<TSetArg> Sets;          // offline: new values
  std::string SaveAs;                 // offline: where the changed module goes
  // Monitor: number of cycles (nothing: until Ctrl-C) and a fixed polling interval; record:
  // the sampling interval.
  std::optional<int> Count;
  std::optional<int> IntervalMs;
  // Record: the process values of the channels, the run's length, the recording file.
  std::vector<std::string> Channels;
  std::optional<int> DurationS;
  std::string Out;
  // Monitor and record: RFC 4180 CSV instead of their own formats.
  bool Csv = false;
  // Step: the input (pin code, name or D0..D7), its start and end value, the hold time, the
  // number of steps and the CSV file of the samples (after "--csv").
  std::string Input;
  std::optional<int32_t> From, To;
  std::optional<int> HoldMs, Steps;
  std::string CsvFile;
  bool FixLatency = false;  // ports: set the FTDI converters' latency timers to 1 ms
  // Firmware: write the parameter backup made before the update back into the module.
  bool Restore = false;
  bool NoBackup = false;  // firmware: update without a parameter backup when none can be made
  std::string Command;
  std::vector<std::string> Args;
};

// Parses the arguments; returns an error text for a usage error, empty on success. Options
// may stand anywhere; the file options are refused for commands they do not apply to.
std::string ParseCliOptions(const std::vector<std::string>& Argv, TCliOptions& Options);

extern const char* const UsageText;

}  // namespace vdx::cli
