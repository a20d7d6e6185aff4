// Several modules in one command-line run: identification, and import of a .vdx file, on eight
// rich virtual modules paced at 115200 bit/s, each module alone and all eight in one run
// ("--ports"). The run on all eight serves each module from its own thread, so it should take
// little longer than the slowest module alone; the CPU time per module shows what the threads
// cost. The virtual modules run in this process and share the machine with the tool, so for
// comparison the benchmark also times eight separate runs at once (one per module) and prints
// the CPU time the virtual modules took. Each figure is the median of a few runs, as the
// machine may have only two cores.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "BenchStats.h"
#include "base/ExecutableDir.h"
#include "sim/ModuleSim.h"

namespace fs = std::filesystem;
using namespace vdx;

namespace {

constexpr int ModuleCount = 8;
constexpr int Repeats = 3;

using TArgs = std::vector<std::string>;

struct TRun {
  double Wall = 0;    // s, until the last process ended
  double Cpu = 0;     // user + system time of the processes, s
  double SimCpu = 0;  // user + system time of this process (the virtual modules) meanwhile, s
};

double Seconds(const timeval& T) {
  return static_cast<double>(T.tv_sec) + static_cast<double>(T.tv_usec) / 1e6;
}

double OwnCpu() {
  rusage Usage{};
  getrusage(RUSAGE_SELF, &Usage);
  return Seconds(Usage.ru_utime) + Seconds(Usage.ru_stime);
}

// Starts vdxctl once for each of Commands, all at once, each with its output going to a file
// of its own in LogDir, and waits for all. False, with the command line and the output on
// stderr, when one cannot be started or does not exit with 0.
bool RunCtl(const std::vector<TArgs>& Commands, const fs::path& LogDir, TRun& Run) {
  const std::string Exe = ExecutableDir() + "/vdxctl";
  std::vector<pid_t> Pids(Commands.size(), -1);
  std::vector<std::string> Logs;
  const double OwnStart = OwnCpu();
  const auto Start = std::chrono::steady_clock::now();
  for (size_t I = 0; I < Commands.size(); ++I) {
    Logs.push_back((LogDir / ("vdxctl-" + std::to_string(I) + ".txt")).string());
    std::vector<char*> Argv{const_cast<char*>(Exe.c_str())};
    for (const auto& A : Commands[I]) Argv.push_back(const_cast<char*>(A.c_str()));
    Argv.push_back(nullptr);
    posix_spawn_file_actions_t Files;
    posix_spawn_file_actions_init(&Files);
    posix_spawn_file_actions_addopen(&Files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&Files, 1, Logs[I].c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_adddup2(&Files, 1, 2);
    if (posix_spawn(&Pids[I], Exe.c_str(), &Files, nullptr, Argv.data(), environ) != 0)
      Pids[I] = -1;
    posix_spawn_file_actions_destroy(&Files);
  }

  bool Ok = true;
  Run.Cpu = 0;
  for (size_t I = 0; I < Commands.size(); ++I) {
    int Status = 0;
    rusage Usage{};
    const bool Waited = Pids[I] > 0 && wait4(Pids[I], &Status, 0, &Usage) == Pids[I];
    Run.Cpu += Seconds(Usage.ru_utime) + Seconds(Usage.ru_stime);
    if (Waited && WIFEXITED(Status) && WEXITSTATUS(Status) == 0) continue;
    Ok = false;
    std::cerr << "vdxctl failed:";
    for (const auto& A : Commands[I]) std::cerr << ' ' << A;
    if (Pids[I] <= 0)
      std::cerr << "\n  cannot start " << Exe << '\n';
    else if (!Waited)
      std::cerr << "\n  lost the process\n";
    else if (WIFEXITED(Status))
      std::cerr << "\n  exit status " << WEXITSTATUS(Status) << "; its output:\n"
                << std::ifstream(Logs[I]).rdbuf();
    else
      std::cerr << "\n  ended by signal " << WTERMSIG(Status) << '\n';
  }
  Run.Wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
  Run.SimCpu = OwnCpu() - OwnStart;
  return Ok;
}

double Median(std::vector<double> V) { return bench::Percentile(std::move(V), 0.5); }

class TBench {
 public:
  TBench(std::vector<std::string> Ports, fs::path LogDir)
      : FPorts(std::move(Ports)), FLogDir(std::move(LogDir)) {}

  // Runs Command (with its arguments) on each module alone, on all in one run and in separate
  // runs at once, and prints the figures.
  bool Measure(const std::string& What, const TArgs& Command) {
    const size_t N = FPorts.size();
    std::vector<TArgs> Each;
    for (const auto& P : FPorts) Each.push_back(Args({"--port", P}, Command));
    std::string List;
    for (const auto& P : FPorts) List += (List.empty() ? "" : ",") + P;
    const TArgs All = Args({"--ports", List}, Command);

    // Rounds over the modules rather than one module at a time, so a slow spell of the machine
    // does not fall on one module only.
    std::vector<std::vector<double>> Walls(N), Cpus(N);
    std::vector<double> AllWalls, AllCpus, AllSimCpus, SeparateWalls;
    for (int R = 0; R < Repeats; ++R) {
      TRun Run;
      for (size_t M = 0; M < N; ++M) {
        if (!RunCtl({Each[M]}, FLogDir, Run)) return false;
        Walls[M].push_back(Run.Wall);
        Cpus[M].push_back(Run.Cpu);
      }
      if (!RunCtl({All}, FLogDir, Run)) return false;
      AllWalls.push_back(Run.Wall);
      AllCpus.push_back(Run.Cpu / static_cast<double>(N));
      AllSimCpus.push_back(Run.SimCpu);
      if (!RunCtl(Each, FLogDir, Run)) return false;
      SeparateWalls.push_back(Run.Wall);
    }
    size_t Slowest = 0;
    std::vector<double> SingleCpus;
    for (size_t M = 0; M < N; ++M) {
      if (Median(Walls[M]) > Median(Walls[Slowest])) Slowest = M;
      SingleCpus.push_back(Median(Cpus[M]));
    }
    const double SingleWall = Median(Walls[Slowest]);
    const double SingleCpu = Median(SingleCpus);
    const double AllWall = Median(AllWalls);
    const double AllCpu = Median(AllCpus);
    const double AllSimCpu = Median(AllSimCpus);
    const double SeparateWall = Median(SeparateWalls);

    std::printf(
        "%s on %zu modules at 115200 bit/s (medians of %d runs)\n"
        "  slowest module alone (%s) %.3f s, all %zu in one run %.3f s: ratio %.3f"
        " (target <= 1.25)\n"
        "  for comparison, %zu separate runs at once %.3f s: ratio %.3f\n"
        "  CPU time per module: alone %.3f s, in the run on all %zu %.3f s\n"
        "  CPU time of the virtual modules during the run on all %zu: %.3f s,"
        " %.2f of the %u cores\n",
        What.c_str(), N, Repeats, FPorts[Slowest].c_str(), SingleWall, N, AllWall,
        AllWall / SingleWall, N, SeparateWall, SeparateWall / SingleWall, SingleCpu, N, AllCpu, N,
        AllSimCpu, AllSimCpu / AllWall, std::thread::hardware_concurrency());
    const std::string Figure = What + " on " + std::to_string(N) + " modules";
    bench::ReportFigure(Figure + ": one run / slowest module alone", "<= 1.25",
                        AllWall / SingleWall);
    bench::ReportFigure(Figure + ": separate runs at once / slowest alone", "-",
                        SeparateWall / SingleWall);
    bench::ReportFigure(Figure + ": CPU per module alone (s)", "-", SingleCpu);
    bench::ReportFigure(Figure + ": CPU per module in one run (s)", "-", AllCpu);
    return true;
  }

 private:
  static TArgs Args(TArgs Ports, const TArgs& Command) {
    Ports.insert(Ports.end(), {"--baud", "115200"});
    Ports.insert(Ports.end(), Command.begin(), Command.end());
    return Ports;
  }

  std::vector<std::string> FPorts;
  fs::path FLogDir;
};

}  // namespace

int main() {
  sim::TSimOptions Options;
  Options.BaudRate = 115200;
  Options.Paced = true;
  std::vector<std::unique_ptr<sim::TModuleSim>> Modules;
  std::vector<std::string> Ports;
  for (int I = 0; I < ModuleCount; ++I) {
    Modules.push_back(std::make_unique<sim::TModuleSim>(Options));
    std::string Error;
    if (!Modules.back()->Start(Error)) {
      std::fprintf(stderr, "cannot start virtual module %d: %s\n", I + 1, Error.c_str());
      return 1;
    }
    Ports.push_back(Modules.back()->SlavePath());
  }

  const fs::path Dir = fs::temp_directory_path() / ("vdx-many-" + std::to_string(getpid()));
  fs::create_directories(Dir);
  const std::string File = (Dir / "modules.vdx").string();

  // All modules are of one type with one module ID, so one entry of the file serves them all.
  TRun Export;
  TBench Bench(Ports, Dir);
  const bool Ok = RunCtl({{"--port", Ports[0], "--baud", "115200", "export", File}}, Dir, Export) &&
                  Bench.Measure("identify", {"identify"}) &&
                  Bench.Measure("import", {"import", File});
  fs::remove_all(Dir);
  return Ok ? 0 : 1;
}
