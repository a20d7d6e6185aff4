/*
 * Turns vdxctl's argument list into TCliOptions in one left-to-right pass: each option fills its
 * field, the first word that is not an option becomes the command, and later unrecognized words
 * become its arguments. After the pass, ParseCliOptions checks the combination: help and version,
 * the command, the interval and duration limits, port grouping and baud conflicts. It leaves the
 * last check to CheckFileOptions, which refuses an option given with a command it does not serve.
 * Each function reports failure as a message and success as an empty string; fields set before a
 * failure stay set.
 */
#include "cli/CliOptions.h"

#include <algorithm>
#include <set>

#include "base/IntegerText.h"
#include "base/TextUtil.h"

namespace vdx::cli {

const char* const UsageText =
    "Usage: vdxctl [OPTIONS] COMMAND [ARGS]\n"
    "\n"
    "Commands:\n"
    "  ports             list the serial ports with their COM names\n"
    "  identify          identify the module and list its commands and values\n"
    "  password TEXT     send a password and say whether the module accepted it\n"
    "  get NAME          print a parameter's value (a curve as 21 lines \"I X Y\")\n"
    "  set NAME VALUE...\n"
    "                    write a parameter and print the value read back:\n"
    "                    a text of its list (quoted when it has blanks), an integer,\n"
    "                    curve points \"I X Y\"..., or an analogue input \"A B C V|C|U|I\"\n"
    "  set NAME          send a control command (it takes no value)\n"
    "  save              store the values in the module's non-volatile memory\n"
    "  default           set the module's parameters to their defaults\n"
    "  loadback          reload the values stored in non-volatile memory\n"
    "  remote status     remote-control mode, digital input byte and analogue inputs\n"
    "  remote on|off     switch remote control (switching on clears the digital inputs)\n"
    "  remote din [BYTE]\n"
    "                    read or write the digital input byte (0..255)\n"
    "  remote ain PIN [VALUE]\n"
    "                    read or write an analogue input; PIN is 1..5 or its name (RC:6)\n"
    "  export FILE       store the module's parameters in FILE: a command list file (.vdx,\n"
    "                    asks before replacing the module's data in it) or a legacy\n"
    "                    parameter file (.par); {id}, {name} and {port} in FILE become\n"
    "                    the module's ID, its type name and its port as given. On\n"
    "                    several ports a .vdx FILE without them gets every module,\n"
    "                    written once\n"
    "  import FILE       write the parameters of a .vdx or .par file into the module\n"
    "  diff FILE         compare the module's parameters with a .vdx or .par file: one\n"
    "                    line per parameter with both values and its state (equal,\n"
    "                    different, only in module, only in file), differences first;\n"
    "                    exit code 0 when equal, 4 when they differ\n"
    "  offline FILE      print a module of a .vdx file as identify does; no port is used\n"
    "  offline FILE --set NAME VALUE... [--set ...] --save-as FILE2\n"
    "                    change values of a module of a .vdx file (checked as set checks\n"
    "                    them) and store the module in FILE2 (.vdx, may be FILE)\n"
    "  monitor           poll the process values as the monitor page does and print one\n"
    "                    CSV line per cycle (time, values, status word, input byte) until\n"
    "                    Ctrl-C; exit code 1 when no process value answers any more\n"
    "  record --channel NAME [--channel NAME ...]\n"
    "                    sample up to four process values as the oscilloscope page does and\n"
    "                    write its recording file (header block, then one line per cycle:\n"
    "                    time stamp and the raw values) until --duration or Ctrl-C; ends\n"
    "                    with a summary line (cycles, failed cycles, mean interval); exit\n"
    "                    code 1 when four cycles in a row failed\n"
    "  step --input PIN|NAME|D0..D7 --from A --to B --channel NAME [--channel ...]\n"
    "                    step test: switches remote control on (asks first; --yes when\n"
    "                    no terminal can be asked), holds A, then steps the input between\n"
    "                    A and B while sampling the process values, and prints each\n"
    "                    step's dead time, rise time 10-90 %, overshoot, settling time\n"
    "                    to 5 % and final value; the input and remote control are put\n"
    "                    back afterwards, also after an error or Ctrl-C. D0..D7 is a bit\n"
    "                    of the digital input byte (A and B 0 or 1)\n"
    "  firmware FILE     update the module's firmware from an S-record file (.s19) through\n"
    "                    its bootloader: start, erase, program, back to the application\n"
    "                    (asks first; --yes when no terminal can be asked); a module that\n"
    "                    does not come back waits in its bootloader for another try.\n"
    "                    The module's parameters are saved first in the settings folder\n"
    "                    (backups/<module>-<date>-<time>.vdx)\n"
    "  terminal          talk to the module key by key: keys go to the module, its\n"
    "                    characters to standard output; Ctrl-] or the end of the input\n"
    "                    ends the session (piped lines are sent with CR line ends)\n"
    "\n"
    "Options:\n"
    "  --port NAME|PATH  the module's port: COM name (see 'ports') or device path; given\n"
    "                    more than once, the command runs on every port at once\n"
    "  --ports LIST|all  several ports at once: a comma list of names or paths, or 'all'\n"
    "                    (the USB serial converters no other program holds); identify,\n"
    "                    get, set, save, default, loadback, export, import, diff and\n"
    "                    firmware run on every module in parallel, nothing is asked\n"
    "                    (firmware asks once), each line of a module's output starts\n"
    "                    with its port, and a table (port, module ID, result, seconds)\n"
    "                    follows; --json: one JSON object per module, then a summary\n"
    "                    object. Exit code: the highest of the modules' codes\n"
    "  --baud RATE       auto (default) or 9600, 19200, 38400, 57600, 115200\n"
    "  --switch-to RATE  switch the module to RATE after detecting its rate\n"
    "  --half-duplex     two-wire half-duplex line (always 19200 bit/s)\n"
    "  --rdd-dir DIR     folder of the readout description files (.rdd); default:\n"
    "                    beside vdxctl, its ../share/vdxtool, then ~/.config/Xavo\n"
    "  --json            machine-readable output\n"
    "  --verbose         trace the wire on standard error\n"
    "  --demo            use a virtual module started for this run\n"
    "  --yes             export, offline: replace the module's data in an existing .vdx file\n"
    "                    without asking (a terminal is asked; otherwise the file is kept);\n"
    "                    firmware, step: start without asking\n"
    "  --force           import: load a .par file written for another module type\n"
    "  --module ID       import: the module of the .vdx file to load when it holds none for\n"
    "                    the identified module (on several ports: the module every module\n"
    "                    loads); offline: the module of the file to use; diff: as import\n"
    "  --set NAME VALUE...\n"
    "                    offline: a new value; the values run to the next --option\n"
    "  --save-as FILE2   offline: where the module is stored\n"
    "  --count N         monitor: stop after N cycles\n"
    "  --interval MS     monitor: poll every MS milliseconds (default 320, or 500 at\n"
    "                    9600 bit/s or with more than 10 process values); record: sample\n"
    "                    every MS milliseconds (default 20 + 60 / (baud / 9600), half duplex\n"
    "                    20 + 120 / (baud / 9600)); step: sample every MS milliseconds\n"
    "                    (default and shortest: as record)\n"
    "  --channel NAME    record, step: a process value for the next channel (one to four)\n"
    "  --input PIN|NAME|D0..D7\n"
    "                    step: the analogue input (pin code 1..5 or name) or digital bit\n"
    "  --from A, --to B  step: the start and the end value\n"
    "  --hold MS         step: how long each value is held (default 2000)\n"
    "  --steps N         step: steps after the start value, up, down, up ... (default 1)\n"
    "  --duration S      record: stop after S seconds\n"
    "  --out FILE        record: append the recording to FILE (else standard output, and\n"
    "                    the summary goes to standard error)\n"
    "  --csv             monitor, record: RFC 4180 CSV (header row, ISO 8601 time stamps,\n"
    "                    CR LF line ends); record --out then replaces FILE\n"
    "  --csv FILE        step (after the command): write the samples to FILE as CSV\n"
    "                    (time in ms, the input, each value in its unit)\n"
    "  --fix-latency     ports: set the latency timer of USB converters (ftdi_sio) to\n"
    "                    1 ms; exit code 3 when one cannot be set (it needs root; the\n"
    "                    udev rule in /usr/share/doc/vdxtool sets it at every plug-in)\n"
    "  --restore         firmware: after the update, identify the module and write the\n"
    "                    parameter backup back into it\n"
    "  --no-backup       firmware: update even when the module's parameters cannot be\n"
    "                    saved first (they are then lost)\n"
    "  --help, --version\n"
    "\n"
    "Exit codes: 0 done, 1 the module or link failed or refused (also a file the module\n"
    "cannot take, and an import whose values the module refused or did not take), 2 usage\n"
    "error (also a name, value, range or module ID that does not fit, a character without an\n"
    "ISO-8859-1 form, or a question answered No; nothing is sent or written), 3 a file (or\n"
    "the output) could not be read or written, 4 diff: the module's parameters and the\n"
    "file's differ.\n"
    "Names, values and module IDs are taken in the locale's character set and output follows\n"
    "it; control characters are shown escaped (\\r, \\x07).\n";

namespace {

// Rate is written only when both conversions succeed; otherwise it keeps its value and the message
// is returned.
std::string ParseRate(const std::string& Text, std::optional<TModBaudrate>& Rate) {
  int32_t Bps;
  TModBaudrate Baud;
  if (!TryStrToInt(Text, Bps) || !BaudrateFromBps(Bps, Baud))
    return "unknown baud rate '" + Text + "' (9600, 19200, 38400, 57600 or 115200)";
  Rate = Baud;
  return "";
}

// A comma list of port names, or "all".
std::string ParsePortList(const std::string& List, TCliOptions& O) {
  O.PortGroup = true;
  size_t Start = 0;
  for (size_t End; Start <= List.size(); Start = End + 1) {
    End = std::min(List.find(',', Start), List.size());
    const std::string Name = TrimControl(List.substr(Start, End - Start));
    if (Name.empty())
      return "--ports needs a comma list of port names or 'all', not '" + List + "'";
    O.Ports.push_back(Name);
  }
  return "";
}

// Which commands take the file options.
std::string CheckFileOptions(const TCliOptions& O) {
  // Each row pairs whether an option was given with the commands that accept it. Options without a
  // row, such as --port, --baud, --json, --verbose and --demo, pass with any command. Rows are
  // checked in order, so "record --count 5 --hold 9" reports --count.
  struct TRule {
    bool Given;
    const char* Option;
    std::vector<std::string> Commands;
  } const Rules[] = {
      {O.Yes, "--yes", {"export", "offline", "firmware", "step"}},
      {O.Force, "--force", {"import"}},
      {O.Module.has_value(), "--module", {"import", "offline", "diff"}},
      {!O.Sets.empty(), "--set", {"offline"}},
      {!O.SaveAs.empty(), "--save-as", {"offline"}},
      {O.Count.has_value(), "--count", {"monitor"}},
      {O.IntervalMs.has_value(), "--interval", {"monitor", "record", "step"}},
      {!O.Channels.empty(), "--channel", {"record", "step"}},
      {!O.Input.empty(), "--input", {"step"}},
      {O.From.has_value(), "--from", {"step"}},
      {O.To.has_value(), "--to", {"step"}},
      {O.HoldMs.has_value(), "--hold", {"step"}},
      {O.Steps.has_value(), "--steps", {"step"}},
      {O.DurationS.has_value(), "--duration", {"record"}},
      {!O.Out.empty(), "--out", {"record"}},
      {O.Csv, "--csv", {"monitor", "record", "step"}},
      {O.FixLatency, "--fix-latency", {"ports"}},
      {O.Restore, "--restore", {"firmware"}},
      {O.NoBackup, "--no-backup", {"firmware"}},
  };
  for (const auto& R : Rules) {
    if (!R.Given) continue;
    bool Applies = false;
    // The comparison is exact, so the command must match a listed name character for character.
    for (const auto& C : R.Commands) Applies |= O.Command == C;
    if (!Applies) return std::string(R.Option) + " does not apply to " + O.Command;
  }
  return "";
}

// The longest sampling interval and recording time, in ms and s.
constexpr int32_t MaxRecordTime = 3600000;

}  // namespace

std::string ParseCliOptions(const std::vector<std::string>& Argv, TCliOptions& O) {
  // Options that take one value: given twice, which was meant is unclear.
  static const std::set<std::string> SingleValued = {
      "--baud",  "--switch-to", "--rdd-dir",  "--module", "--save-as", "--out",  "--input",
      "--count", "--interval",  "--duration", "--hold",   "--steps",   "--from", "--to"};
  std::set<std::string> Given;
  for (size_t I = 0; I < Argv.size(); ++I) {
    const std::string& A = Argv[I];
    // Only options in SingleValued are counted, so --port, --ports, --channel and --set may repeat
    // and accumulate. The check looks at the option word itself, before its value is taken.
    if (SingleValued.contains(A) && !Given.insert(A).second) return A + " is given twice";
    auto NextValue = [&](std::string& Value) {
      if (I + 1 >= Argv.size()) return false;
      Value = Argv[++I];
      return true;
    };
    std::string Value, Error;
    if (A == "--port" || A == "--ports" || A == "--baud" || A == "--switch-to" ||
        A == "--rdd-dir") {
      if (!NextValue(Value)) return A + " needs a value";
      // "--baud auto" clears FixedBaud; any other --baud or --switch-to value goes through
      // ParseRate, and its message ends the parse.
      if (A == "--port")
        O.Ports.push_back(Value);
      else if (A == "--ports")
        Error = ParsePortList(Value, O);
      else if (A == "--rdd-dir")
        O.RddDir = Value;
      else if (A == "--switch-to")
        Error = ParseRate(Value, O.SwitchTo);
      else if (Value == "auto")
        O.FixedBaud.reset();
      else
        Error = ParseRate(Value, O.FixedBaud);
      if (!Error.empty()) return Error;
    } else if (A == "--module" || A == "--save-as" || A == "--channel" || A == "--out" ||
               A == "--input") {
      // An explicitly empty value, such as "", is refused here just like a missing one.
      if (!NextValue(Value) || Value.empty()) return A + " needs a value";
      if (A == "--input")
        O.Input = Value;
      else if (A == "--module")
        O.Module = Value;
      else if (A == "--channel")
        O.Channels.push_back(Value);
      else if (A == "--out")
        O.Out = Value;
      else
        O.SaveAs = Value;
    } else if (A == "--count" || A == "--interval" || A == "--duration" || A == "--hold" ||
               A == "--steps") {
      int32_t Number;
      if (!NextValue(Value)) return A + " needs a value";
      // The ranges are the command's to tell (the step test's depend on the module's rate).
      const bool Digits =
          !Value.empty() && Value.find_first_not_of("0123456789") == std::string::npos;
      // Only ASCII digits pass, so "-5", "+5" and " 5" are refused, and an all-zero value such as
      // "0" or "000" is refused as not positive.
      if (!Digits || Value.find_first_not_of('0') == std::string::npos)
        return A + " needs a positive number, not '" + Value + "'";
      // A value of digits that still fails to convert lies beyond int32_t, for example 3000000000.
      // On success, the conditional below selects one optional field as an lvalue and stores
      // Number there, with --duration as the remaining case.
      if (!TryStrToInt(Value, Number)) return A + " is too large: " + Value;
      (A == "--count"      ? O.Count
       : A == "--interval" ? O.IntervalMs
       : A == "--hold"     ? O.HoldMs
       : A == "--steps"    ? O.Steps
                           : O.DurationS) = Number;
    } else if (A == "--from" || A == "--to") {
      int32_t Number;
      // Unlike the counts, --from and --to take any int32_t, negative values and zero included;
      // the message quotes the value only when one was given.
      if (!NextValue(Value) || !TryStrToInt(Value, Number))
        return A + " needs an integer" + (Value.empty() ? "" : ", not '" + Value + "'");
      (A == "--from" ? O.From : O.To) = Number;
    } else if (A == "--set") {
      // The name, then every value up to the next "--" option; values may be negative numbers.
      // Whether the parameter needs values is checked against it, as "set" checks them.
      TSetArg Set;
      // The name must be present and must not start with "--". Every following argument up to the
      // next one starting with "--" is a value, so "--set Gain -5 3 --save-as f" gives Gain the
      // values -5 and 3. Zero values are allowed, and a plain word placed after the values, such
      // as a command name, is taken as a value too.
      if (!NextValue(Set.Name) || Set.Name.starts_with("--")) return "--set needs a name";
      while (I + 1 < Argv.size() && !Argv[I + 1].starts_with("--")) Set.Values.push_back(Argv[++I]);
      O.Sets.push_back(std::move(Set));
    } else if (A == "--yes") {
      O.Yes = true;
    } else if (A == "--force") {
      O.Force = true;
    } else if (A == "--csv") {
      O.Csv = true;
      // The step command writes its CSV into a file named after the option.
      if (O.Command == "step" && !O.CsvFile.empty()) return "--csv is given twice";
      if (O.Command == "step" && (!NextValue(O.CsvFile) || O.CsvFile.starts_with("--")))
        return "--csv needs a file for step";
    } else if (A == "--fix-latency") {
      O.FixLatency = true;
    } else if (A == "--restore") {
      O.Restore = true;
    } else if (A == "--no-backup") {
      O.NoBackup = true;
    } else if (A == "--half-duplex") {
      O.HalfDuplex = true;
    } else if (A == "--json") {
      O.Json = true;
    } else if (A == "--verbose") {
      O.Verbose = true;
    } else if (A == "--demo") {
      O.Demo = true;
    } else if (A == "--help" || A == "-h") {
      O.Help = true;
    } else if (A == "--version") {
      O.Version = true;
    } else if (A.size() > 1 && A[0] == '-' && O.Command.empty()) {
      return "unknown option " + A;
    } else if (O.Command.empty()) {
      O.Command = A;
    } else {
      O.Args.push_back(A);
    }
  }
  // --help and --version end the parse successfully before any check, even without a command.
  if (O.Help || O.Version) return "";
  // --demo alone makes identify the command.
  if (O.Command.empty() && O.Demo) O.Command = "identify";
  if (O.Command.empty()) return "no command given";
  // An unset optional compares below any number, so only a given value can fail: for example,
  // "record --interval 3600001" reports that --interval must lie within 1..3600000. The step
  // command is exempt from this bound.
  for (const auto& [Option, Number] :
       {std::pair{"--interval", O.IntervalMs}, {"--duration", O.DurationS}})
    if (O.Command != "step" && Number > MaxRecordTime)
      return std::string(Option) + " must lie within 1.." + std::to_string(MaxRecordTime) +
             ", not " + std::to_string(*Number);
  // More than one port turns the run into a group even without --ports, for example with two
  // --port options; Port is filled only for a lone port outside a group.
  O.PortGroup |= O.Ports.size() > 1;
  if (!O.PortGroup && !O.Ports.empty()) O.Port = O.Ports.front();
  // This is checked after grouping, so --demo clashes with any port option, single or grouped.
  if (O.Demo && !O.Ports.empty()) return "--demo excludes --port and --ports";
  // --switch-to is refused both on a half-duplex line and with a fixed --baud.
  if (O.HalfDuplex && O.SwitchTo) return "--switch-to needs a full-duplex line";
  if (O.FixedBaud && O.SwitchTo) return "--switch-to needs --baud auto";
  if (O.Command == "step" && O.Csv && O.CsvFile.empty())
    return "--csv needs a file for step: vdxctl step ... --csv FILE";
  // The per-command option check comes last, so its message appears only when every earlier check
  // has passed.
  return CheckFileOptions(O);
}

}  // namespace vdx::cli
