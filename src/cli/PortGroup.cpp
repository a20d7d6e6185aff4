#include "cli/PortGroup.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "base/DecimalText.h"
#include "base/TextUtil.h"
#include "cli/Commands.h"
#include "cli/Console.h"
#include "cli/FileSteps.h"
#include "cli/Json.h"
#include "cli/TextOutput.h"
#include "cli/TextTable.h"
#include "cli/UpdateSignals.h"
#include "comm/SRecordImage.h"
#include "comm/SerialPortList.h"
#include "params/ParameterFiles.h"

namespace vdx::cli {

namespace {

using TClock = std::chrono::steady_clock;

double SecondsSince(TClock::time_point Start) {
  return std::chrono::duration<double>(TClock::now() - Start).count();
}

// One module of the run: its port, and what it got.
struct TModuleRun {
  std::string Label;  // the port as given, or its COM name for "all"
  std::string Port;   // as --port takes it
  size_t Index = 0;
  int Exit = exDone;
  std::string Id{};      // the identified module's ID; empty when none was identified
  std::string Result{};  // the result in words; empty: "done" or "failed"
  double Seconds = 0;
  std::string Captured{};  // --json: the command's standard output
  std::string Errors{};    // its standard error
  bool InJointExport = false;
};

// What the modules' threads share.
struct TGroup {
  std::mutex Mutex;
  // The export of every module into one command list file: written once when each module has
  // handed its data over or failed.
  bool Joint = false;
  std::string JointFile;
  bool Replace = false;
  size_t Arrived = 0, Expected = 0;
  bool Written = false;
  std::condition_variable WrittenSignal;
  std::map<size_t, TVDXModCommProt*> Handed;  // by module index, so the order is the ports'
  std::map<size_t, TJointExportEntry> Saved;
  std::string FileError;
  // Export files and the module IDs written into them, with the port that writes each.
  std::map<std::pair<std::string, std::string>, std::string> Claims;
};

TGroup* Group = nullptr;  // while a run on several ports lasts
thread_local TModuleRun* Current = nullptr;

// The joint export's one write, by the last module to arrive, with the mutex held.
void ArriveLocked(TGroup& G) {
  if (++G.Arrived < G.Expected) return;
  std::vector<TJointExportEntry> Entries;
  for (const auto& Handed : G.Handed) Entries.push_back({Handed.second});
  ExportVdxModules(G.JointFile, Entries, G.Replace, G.FileError);
  size_t I = 0;
  for (const auto& Handed : G.Handed) G.Saved[Handed.first] = Entries[I++];
  G.Written = true;
  G.WrittenSignal.notify_all();
}

// The ports of the run in the order given; "all" stands for the USB serial converters that are
// free now. Prints why and returns the exit code when a port is given twice (2) or none is
// found (1).
int ListPorts(const TCliOptions& Options, std::vector<TModuleRun>& Runs) {
  for (const auto& Name : Options.Ports) {
    if (Name != "all") {
      Runs.push_back({Name, Name});
      continue;
    }
    std::vector<TSerialPortInfo> Converters;
    ListUsbConverters(Converters);
    for (const auto& C : Converters) {
      if (PortFree(C.Device))
        Runs.push_back({C.ComName, C.ComName});
      else
        PrintError(C.ComName + " (" + FileNameText(C.Device) + ") is in use; left out");
    }
  }
  std::vector<std::string> Devices;
  for (const auto& R : Runs) {
    // A by-id link and its device are one port.
    std::error_code Ec;
    const std::string Named = ResolvePortName(R.Port).value_or(R.Port);
    const std::string Canonical = std::filesystem::weakly_canonical(Named, Ec).string();
    const std::string Device = Ec ? Named : Canonical;
    if (std::find(Devices.begin(), Devices.end(), Device) != Devices.end()) {
      PrintError("the port " + FileNameText(R.Label) + " is given twice");
      return exUsage;
    }
    Devices.push_back(Device);
  }
  for (size_t I = 0; I < Runs.size(); ++I) Runs[I].Index = I;
  if (!Runs.empty()) return exDone;
  PrintError("no free USB serial converter found; name the ports with --ports");
  return exLinkFailed;
}

// The checks made once before any module hears anything, and the one question; exDone to go on.
int Prepare(TCliOptions& Options, size_t Modules, TGroup& G) {
  // A file argument that does not fit is told once, before any port is opened.
  const std::string& Command = Options.Command;
  if (Command == "export" || Command == "import" || Command == "diff") {
    std::string FileName;
    TFileKind Kind;
    const std::string Usage = "usage: vdxctl " + Command + " FILE";
    if (Command == "export" ? !TakeFileArgument(Options, Usage, FileName, Kind)
                            : !TakeModuleFileArgument(Options, Usage, FileName, Kind))
      return exUsage;
    if (Command != "export")
      if (int Code = CheckReadable(FileName); Code != exDone) return Code;
    // One name for every module: a .vdx file gets them all, written once.
    if (Command == "export" && !HasFileNameFields(FileName) && Kind == TFileKind::Par) {
      PrintError(
          "a .par file holds one module; give each module its own file with {port}, "
          "{id} or {name} (in lower case) in the name");
      return exUsage;
    }
    if (Command == "export" && !HasFileNameFields(FileName)) {
      if (int Code = CheckExportTarget(FileName, Kind); Code != exDone) return Code;
      G.Joint = true;
      G.JointFile = FileName;
      G.Replace = Options.Yes;
      G.Expected = Modules;
    }
  }
  if (Options.Command == "firmware" && Options.Args.size() == 1) {
    const TSRecordCheck Check = CheckSRecordFile(Options.Args[0]);
    if (!Check.Image) {
      PrintError(WithFileName(Check.Message(), Options.Args[0]));
      return exFileFailed;
    }
    if (!ConfirmFirmwareUpdate(Options, Modules)) return exUsage;
    Options.Yes = true;
  }
  return exDone;
}

void RunModule(const TCliOptions& Options, TCommandRun Run, TModuleRun& M) {
  const TClock::time_point Start = TClock::now();
  TModuleOutput Output(M.Label, M.Index, Options.Json ? &M.Captured : nullptr);
  Current = &M;
  TCliOptions Mine = Options;
  Mine.Port = M.Port;
  Mine.Ports.clear();
  Mine.PortGroup = false;
  Mine.Unattended = true;
  try {
    M.Exit = Run(Mine);
  } catch (const std::exception& E) {
    // One module's fault must not end the others' run (a firmware transfer, say).
    PrintError(std::string("stopped: ") + E.what());
    M.Exit = exLinkFailed;
  }
  // A module that did not hand its data to a joint export still counts as arrived.
  if (Group->Joint && !M.InJointExport) {
    std::lock_guard Lock(Group->Mutex);
    ArriveLocked(*Group);
  }
  ShowStep(M.Exit == exDone ? "done" : M.Result.empty() ? "failed" : M.Result);
  Output.Finish();
  M.Errors = Output.Errors();
  M.Seconds = SecondsSince(Start);
  Current = nullptr;
}

std::string ResultText(const TModuleRun& M) {
  if (!M.Result.empty()) return M.Result;
  return M.Exit == exDone ? "done" : "failed (exit code " + std::to_string(M.Exit) + ")";
}

// The error lines without the program's name before each.
std::string ErrorText(const std::string& Errors) {
  std::string Text = ReplaceAll(Errors, "vdxctl: ", "");
  while (!Text.empty() && Text.back() == '\n') Text.pop_back();
  return Text;
}

void PrintJson(const std::vector<TModuleRun>& Runs, int Exit, double Seconds) {
  size_t Ok = 0;
  for (const auto& M : Runs) {
    TJsonWriter J;
    J.BeginObject().Key("port").Value(FileNameText(M.Label)).Key("id");
    M.Id.empty() ? J.Null() : J.Value(M.Id);
    // Standard error of a module that succeeded holds notes (the backup's file, say).
    J.Key("ok").Value(M.Exit == exDone).Key("exit").Value(M.Exit).Key("error");
    const std::string Error = ErrorText(M.Errors);
    M.Exit == exDone || Error.empty() ? J.Null() : J.Value(FileNameText(Error));
    if (M.Exit == exDone && !Error.empty())
      J.Key("notes").StringArray(SplitLines(FileNameText(Error)));
    J.Key("seconds").Raw(DecimalText(M.Seconds, 2)).Key("result").Value(ResultText(M));
    // The command's own object as it printed it; other output as its lines.
    std::string Own = M.Captured;
    while (!Own.empty() && Own.back() == '\n') Own.pop_back();
    if (!Own.empty() && (Own[0] == '{' || Own[0] == '[') && Own.find('\n') == std::string::npos)
      J.Key("data").Raw(Own);
    else if (!Own.empty())
      J.Key("output").StringArray(SplitLines(FileNameText(Own)));
    J.EndObject();
    std::printf("%s\n", J.Text().c_str());
    Ok += M.Exit == exDone;
  }
  TJsonWriter J;
  J.BeginObject().Key("summary").BeginObject();
  J.Key("modules").Value(static_cast<int64_t>(Runs.size()));
  J.Key("ok").Value(static_cast<int64_t>(Ok));
  J.Key("failed").Value(static_cast<int64_t>(Runs.size() - Ok));
  J.Key("exit").Value(Exit).Key("seconds").Raw(DecimalText(Seconds, 2));
  J.EndObject().EndObject();
  std::printf("%s\n", J.Text().c_str());
}

}  // namespace

bool RunsOnPorts(const std::string& Command) {
  for (const char* Name : {"identify", "get", "set", "save", "default", "loadback", "export",
                           "import", "diff", "firmware"})
    if (Command == Name) return true;
  return false;
}

int RunOnPorts(const TCliOptions& Given, TCommandRun Run) {
  if (!RunsOnPorts(Given.Command)) {
    PrintError(
        "several ports are for identify, get, set, save, default, loadback, export, "
        "import, diff and firmware, not for " +
        Given.Command);
    return exUsage;
  }
  std::vector<TModuleRun> Runs;
  if (int Code = ListPorts(Given, Runs); Code != exDone) return Code;
  TCliOptions Options = Given;
  TGroup G;
  if (int Code = Prepare(Options, Runs.size(), G); Code != exDone) return Code;

  const TClock::time_point Start = TClock::now();
  Group = &G;
  {
    // A signal during the updates counts for every module not yet in its bootloader.
    std::optional<TUpdateSignalsScope> Signals;
    if (Options.Command == "firmware") Signals.emplace();
    std::vector<std::string> Labels;
    for (const auto& M : Runs) Labels.push_back(M.Label);
    TProgressDisplay Display(Labels);
    std::vector<std::thread> Threads;
    for (auto& M : Runs) Threads.emplace_back([&Options, Run, &M] { RunModule(Options, Run, M); });
    for (auto& T : Threads) T.join();
  }
  Group = nullptr;

  int Exit = exDone;
  for (const auto& M : Runs) Exit = std::max(Exit, M.Exit);
  if (Options.Json) {
    PrintJson(Runs, Exit, SecondsSince(Start));
    return Exit;
  }
  TTextTable Table({"port", "module ID", "result", "seconds"});
  for (const auto& M : Runs)
    Table.AddRow({FileNameText(M.Label), M.Id, ResultText(M), DecimalText(M.Seconds, 2)});
  std::printf("\n");
  Table.Print(stdout);
  return Exit;
}

void ReportModule(const std::string& Id) {
  if (Current) Current->Id = Id;
}

void ReportResult(const std::string& Text) {
  if (Current) Current->Result = Text;
}

bool JointExport() { return Current && Group && Group->Joint; }

int SaveInJointExport(TVDXModCommProt& Prot, std::string& Refusal) {
  TGroup& G = *Group;
  std::unique_lock Lock(G.Mutex);
  Current->InJointExport = true;
  G.Handed[Current->Index] = &Prot;
  ArriveLocked(G);
  G.WrittenSignal.wait(Lock, [&G] { return G.Written; });
  // The module's own refusal first; the file's error concerns the modules it was to take.
  const TJointExportEntry& E = G.Saved[Current->Index];
  if (E.Kind == jrNone && !E.Saved) {
    Refusal = G.FileError;
    return exFileFailed;
  }
  Refusal = E.Refusal + (E.Kind == jrInFile ? "; use --yes to overwrite" : "");
  return E.Saved ? exDone : E.Kind == jrInFile ? exFileFailed : exLinkFailed;
}

bool ClaimExportFile(const std::string& FileName, const std::string& Id, std::string& Refusal) {
  if (!Current || !Group) return true;
  std::error_code Ec;
  const std::filesystem::path Absolute = std::filesystem::absolute(FileName, Ec);
  const std::string Path = Ec ? "" : std::filesystem::weakly_canonical(Absolute, Ec).string();
  std::lock_guard Lock(Group->Mutex);
  const auto [It, New] =
      Group->Claims.emplace(std::make_pair(Ec ? FileName : Path, UpperCase(Id)), Current->Label);
  if (New) return true;
  const std::string Other = FileNameText(It->second);
  Refusal = Id.empty()
                ? FileNameText(FileName) + " is written for " + Other + " already"
                : FileNameText(FileName) + " gets module " + Id + " from " + Other + " already";
  return false;
}

}  // namespace vdx::cli
