// vdxctl: the command-line companion of the desktop tool, on the same protocol core.
#include <clocale>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "app/ExecutableDir.h"
#include "cli/CliSession.h"
#include "cli/Commands.h"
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

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  // A closed output pipe must not end a run mid-step: a write to it fails instead, the output
  // stops, and the module step in progress (a write, a firmware transfer) finishes.
  std::signal(SIGPIPE, SIG_IGN);
  vdx::BindPortMessages(vdx::ExecutableDir() + "/locale");

  TCliOptions Options;
  const std::string Error =
      ParseCliOptions(std::vector<std::string>(argv + 1, argv + argc), Options);
  if (!Error.empty()) {
    PrintError(Error);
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
      {"firmware", RunFirmware}, {"terminal", RunTerminal}};
  for (const auto& C : Commands)
    if (Options.Command == C.Name) return AfterOutput(C.Run(Options));
  PrintError("unknown command '" + Options.Command + "'");
  std::fprintf(stderr, "Try 'vdxctl --help'.\n");
  return exUsage;
}
