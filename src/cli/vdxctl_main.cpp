// vdxctl: the command-line companion of the desktop tool, on the same protocol core.
#include <clocale>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "base/ToolDataFolders.h"
#include "cli/CliSession.h"
#include "cli/Commands.h"
#include "cli/PortGroup.h"
#include "cli/TextOutput.h"
#include "comm/ComPort.h"

using namespace vdx::cli;

namespace {

// A command's exit code once its output is out: output that could not be written (a closed
// pipe, a full disk) makes a done command a failed file write.
int AfterOutput(int Code) {
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return Code;
  PrintError("the output could not be written completely (closed pipe or full disk)");
  return Code == exDone ? exFileFailed : Code;
}

// The arguments that go to the module or name its commands, values and modules, in the core's
// ISO-8859-1; file names and port paths stay as given. Returns why one cannot be converted.
std::string ArgumentsToLatin1(TCliOptions& O) {
  std::vector<std::string*> Texts;
  if (O.Module) Texts.push_back(&*O.Module);
  for (auto& Set : O.Sets) {
    Texts.push_back(&Set.Name);
    for (auto& Value : Set.Values) Texts.push_back(&Value);
  }
  for (auto& Channel : O.Channels) Texts.push_back(&Channel);
  for (const char* Command : {"get", "set", "password", "remote"})
    if (O.Command == Command)
      for (auto& Arg : O.Args) Texts.push_back(&Arg);
  for (std::string* Text : Texts) {
    std::string Latin1, Error;
    if (!ArgumentToLatin1(*Text, Latin1, Error)) return Error;
    *Text = Latin1;
  }
  return "";
}

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  // A closed output pipe must not end a run mid-step: a write to it fails instead, the output
  // stops, and the module step in progress (a write, a firmware transfer) finishes.
  std::signal(SIGPIPE, SIG_IGN);
  vdx::BindPortMessages(vdx::LocaleFolder());

  TCliOptions Options;
  const std::string Error =
      ParseCliOptions(std::vector<std::string>(argv + 1, argv + argc), Options);
  if (!Error.empty()) {
    PrintError(FileNameText(Error));  // the message quotes arguments as given
    std::fprintf(stderr, "Try 'vdxctl --help'.\n");
    return exUsage;
  }
  if (Options.Help) {
    std::fputs(UsageText, stdout);
    return AfterOutput(exDone);
  }
  if (Options.Version) {
    std::printf("vdxctl %s\n", VDX_VERSION);
    return AfterOutput(exDone);
  }
  if (const std::string Refusal = ArgumentsToLatin1(Options); !Refusal.empty()) {
    PrintLocaleError(Refusal);
    return exUsage;
  }
  struct TCommand {
    const char* Name;
    int (*Run)(const TCliOptions&);
  };
  static const TCommand Commands[] = {
      {"ports", RunPorts},       {"identify", RunIdentify}, {"password", RunPassword},
      {"get", RunGet},           {"set", RunSet},           {"save", RunSave},
      {"default", RunDefault},   {"loadback", RunLoadBack}, {"remote", RunRemote},
      {"export", RunExport},     {"import", RunImport},     {"diff", RunDiff},
      {"offline", RunOffline},   {"monitor", RunMonitor},   {"record", RunRecord},
      {"firmware", RunFirmware}, {"terminal", RunTerminal}, {"step", RunStep}};
  for (const auto& C : Commands)
    if (Options.Command == C.Name)
      return AfterOutput(Options.PortGroup ? RunOnPorts(Options, C.Run) : C.Run(Options));
  PrintError("unknown command '" + FileNameText(Options.Command) + "'");
  std::fprintf(stderr, "Try 'vdxctl --help'.\n");
  return exUsage;
}
