// Command list file: the rich virtual module's lists saved as 50 modules into one file, then
// each module loaded and its values applied. Prints the time per module for each step, the
// file size and the peak memory. Then the memory one module costs in a file of about 30 MB with
// thousands of modules: listing the IDs, loading one, applying one's values and saving one, each
// in a process of its own, as the peak resident memory above the process's start relative to
// the file's size (the whole tree of the file is measured beside them for comparison).
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "BenchStats.h"
#include "comm/ModCommandLists.h"
#include "comm/ReadoutLine.h"
#include "params/VdxCmdDom.h"
#include "sim/ModuleTypes.h"

using namespace vdx;

namespace {

constexpr int Modules = 50;

std::string ModuleId(int I) { return "KV20DEMO, V2.14, SN" + std::to_string(4711 + I) + ", 2026"; }

// The module's readout, with a value in every parameter.
void BuildLists(TModCommandSet& Set) {
  for (const auto& Line : sim::RichModuleType().Lines) Set.Place(ParseReadoutLine(Line));
  for (int I = 0; I < Set.CmdList.Count(); ++I) {
    auto* Cmd = Set.CmdList.Objects(I);
    if (auto* Text = dynamic_cast<TModTextParaCmd*>(Cmd)) {
      if (!Text->VList.empty()) Text->SetText(Text->VList.back());
    } else if (auto* Num = dynamic_cast<TModNumParaCmd*>(Cmd)) {
      Num->Val = Num->Max - I;
    } else if (auto* Curve = dynamic_cast<TModCCParaCmd*>(Cmd)) {
      for (int P = -10; P <= 10; ++P) Curve->SetPoint(P, {P * 1000, P * 950 + I});
    } else if (auto* Ain = dynamic_cast<TModAinParaCmd*>(Cmd)) {
      Ain->A = 1250;
      Ain->B = 1000;
      Ain->C = -2000 + I;
      Ain->X = 1;
    }
  }
}

// Runs Step for every module; false when one fails. Prints the mean time per module.
bool Measure(const char* What, const std::function<bool(int)>& Step) {
  const auto Start = std::chrono::steady_clock::now();
  for (int I = 0; I < Modules; ++I)
    if (!Step(I)) {
      std::fprintf(stderr, "%s of module %d failed\n", What, I);
      return false;
    }
  const std::chrono::duration<double, std::milli> Took = std::chrono::steady_clock::now() - Start;
  std::printf("%-6s %8.3f ms per module (%d modules, %.1f ms)\n", What, Took.count() / Modules,
              Modules, Took.count());
  bench::ReportFigure(std::string("command list file of 50 modules: ") + What + " per module (ms)",
                      "-", Took.count() / Modules);
  return true;
}

constexpr size_t LargeFileBytes = 30u << 20;

long PeakKiB() {
  rusage Usage{};
  getrusage(RUSAGE_SELF, &Usage);
  return Usage.ru_maxrss;
}

// Writes a file of about LargeFileBytes: the one module of Small repeated under new IDs.
// Returns the number of modules, 0 when Small cannot be read.
int WriteLargeFile(const std::string& Small, const std::string& Large) {
  std::ifstream In(Small, std::ios::binary);
  std::stringstream Buffer;
  Buffer << In.rdbuf();
  const std::string Text = Buffer.str();
  const size_t Begin = Text.find("  <Modul ID=\""), End = Text.find("</Modul>", Begin);
  if (Begin == std::string::npos || End == std::string::npos) return 0;
  const std::string Head = Text.substr(0, Begin), Tail = Text.substr(Text.rfind("</Modul>") + 9);
  // The module after its ID's opening quote, up to and with its line end.
  const std::string Body = Text.substr(Begin + 13, End + 9 - (Begin + 13));
  std::ofstream Out(Large, std::ios::binary);
  Out << Head;
  int Count = 0;
  for (size_t Size = Head.size(); Size < LargeFileBytes; ++Count) {
    const std::string Element = "  <Modul ID=\"" + ModuleId(Count) + Body.substr(Body.find('"'));
    Out << Element;
    Size += Element.size();
  }
  Out << Tail;
  return Count;
}

// One memory case in this process: Case on module Id of File. Prints the peak resident memory
// above the start of the case relative to the file's size.
int RunMemoryCase(const std::string& Case, const std::string& File, const std::string& Id) {
  std::error_code Ec;
  const double Bytes = static_cast<double>(std::filesystem::file_size(File, Ec));
  const long Start = PeakKiB();
  const auto Began = std::chrono::steady_clock::now();
  TModCommandSet Set;
  TVDXCmdDOM Dom(&Set.CmdList, &Set.ProcessData, &Set.StatusInfo, &Set.RemoteCtrlList);
  std::vector<std::string> Ids;
  bool Ok = false;
  if (Case == "ids") {
    Ok = Dom.GetModuleIds(File, &Ids);
  } else if (Case == "load") {
    Ok = Dom.LoadModule(File, Id);
  } else if (Case == "apply") {
    BuildLists(Set);
    Ok = Dom.ApplyModuleValues(File, Id, &Ids) && Ids.empty();
  } else if (Case == "save") {
    BuildLists(Set);
    Ok = Dom.SaveModule(File, Id);
  } else if (Case == "tree") {
    Ok = Dom.LoadFromFile(File);
  }
  if (!Ok) {
    std::fprintf(stderr, "%s failed: %s\n", Case.c_str(), Dom.FileError().c_str());
    return 1;
  }
  const std::chrono::duration<double, std::milli> Took = std::chrono::steady_clock::now() - Began;
  const long Peak = PeakKiB();
  const double Over = static_cast<double>(Peak - Start) * 1024.0;
  const char* Limit = Case == "save" ? "10" : Case == "tree" ? "-" : "3";
  std::printf(
      "%-6s %6.1f MB over the start (peak %6.1f MB) = %5.2f x the file's %.1f MB, %6.0f ms"
      " (%s)\n",
      Case.c_str(), Over / 1048576.0, static_cast<double>(Peak) / 1024.0, Over / Bytes,
      Bytes / 1048576.0, Took.count(),
      Case == "tree" ? "the whole file as one tree, for comparison"
                     : (std::string("at most ") + Limit + " x + 30 MB").c_str());
  bench::ReportFigure("command list file of 30 MB: " + Case +
                          " one module, memory over the start per byte of the file",
                      Limit, Over / Bytes, 2);
  return 0;
}

// Runs each memory case in a fresh process of this program, so that no case pays for another's
// memory. False when one fails.
bool MeasureMemory(const std::string& Folder, const std::string& Small) {
  const std::string Large = Folder + "/large.vdx";
  const int Count = WriteLargeFile(Small, Large);
  if (Count == 0) return false;
  std::printf("large  %d modules in one file; the one in the middle is read or written\n", Count);
  std::fflush(stdout);
  const std::string Middle = ModuleId(Count / 2);
  for (const char* Case : {"ids", "load", "apply", "save", "tree"}) {
    const pid_t Child = fork();
    if (Child == 0) {
      execl("/proc/self/exe", "bench_vdx_file", "--memory-case", Case, Large.c_str(),
            Middle.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    int Status = -1;
    if (Child < 0 || waitpid(Child, &Status, 0) != Child || Status != 0) return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::string(argv[1]) == "--memory-case")
    return RunMemoryCase(argv[2], argv[3], argv[4]);

  std::string Folder = (std::filesystem::temp_directory_path() / "vdxbench-XXXXXX").string();
  if (!mkdtemp(Folder.data())) return 1;
  const std::string File = Folder + "/bench.vdx";

  TModCommandSet Set;
  BuildLists(Set);
  TVDXCmdDOM Dom(&Set.CmdList, &Set.ProcessData, &Set.StatusInfo, &Set.RemoteCtrlList);
  std::printf("module: %d parameters, %d process values, %d status bits, %d remote inputs\n",
              Set.CmdList.Count(), Set.ProcessData.Count(), Set.StatusInfo.Count(),
              Set.RemoteCtrlList.Count());

  std::vector<std::string> Errors;
  const bool Ok =
      Measure("save", [&](int I) { return Dom.SaveModule(File, ModuleId(I)); }) &&
      Measure("load",
              [&](int I) {
                TModCommandSet Loaded;
                TVDXCmdDOM Reader(&Loaded.CmdList, &Loaded.ProcessData, &Loaded.StatusInfo,
                                  &Loaded.RemoteCtrlList);
                return Reader.LoadModule(File, ModuleId(I)) && Loaded.CmdList.Count() > 0;
              }) &&
      Measure("apply", [&](int I) {
        return Dom.ApplyModuleValues(File, ModuleId(I), &Errors) && Errors.empty();
      });
  if (!Ok) std::fprintf(stderr, "%s\n", Dom.FileError().c_str());

  std::error_code Ec;
  std::printf("file   %ju bytes (%d modules)\n", std::filesystem::file_size(File, Ec), Modules);
  rusage Usage{};
  getrusage(RUSAGE_SELF, &Usage);
  std::printf("peak   %ld KiB resident\n", Usage.ru_maxrss);
  bench::ReportFigure("command list file of 50 modules: peak resident memory (MB)", "-",
                      static_cast<double>(Usage.ru_maxrss) / 1024.0, 1);
  const bool MemoryOk = Ok && MeasureMemory(Folder, File);
  std::filesystem::remove_all(Folder, Ec);
  return MemoryOk ? 0 : 1;
}
