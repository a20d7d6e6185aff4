// vdxctl step against a virtual module whose actual value X follows its remote setpoint RC:910
// through a known dead time and lag: the measured figures, and remote control and the input put
// back afterwards however the test ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <regex>
#include <thread>

#include "VdxctlFixture.h"

namespace vdx::testing {
namespace {

constexpr int LagMs = 200, DeadMs = 100, IntervalMs = 25;

class StepCommand : public VdxctlTest {
 protected:
  // A module with the plant at 115200 bit/s (the shortest sampling interval there is 25 ms),
  // remote control off and RC:910 at 1234.
  sim::TModuleSim& PlantModule() {
    sim::TSimOptions Options;
    Options.BaudRate = 115200;
    Options.Plant = {LagMs, DeadMs};
    sim::TModuleSim& M = Module(Options);
    M.SetParameterValue("RC:910", "1234");
    return M;
  }
  std::string Link() const { return " --baud 115200 --port " + FModule->SlavePath() + " "; }
  // Holds long enough for the lag to settle (9.5 time constants after the dead time). More may
  // give --to, --hold and --interval instead.
  std::string Step(const std::string& More = "") {
    std::string Args = Link() + "step --input RC:910 --from 0 --channel X ";
    for (const std::string& Default : {std::string("--to 5000"), std::string("--hold 2000"),
                                       "--interval " + std::to_string(IntervalMs)})
      if (More.find(Default.substr(0, Default.find(' ') + 1)) == std::string::npos)
        Args += Default + " ";
    return Args + More;
  }
  // The module as "remote status --json" tells it afterwards.
  std::string RemoteStatus() { return Run(Link() + "--json remote status").Out; }
  void ExpectPutBack() {
    const std::string Status = RemoteStatus();
    EXPECT_NE(Status.find("\"remote\":false"), std::string::npos) << Status;
    EXPECT_NE(Status.find("\"name\":\"RC:910\",\"pinName\":\"PIN 9/10\",\"min\":-10000,"
                          "\"max\":10000,\"value\":1234"),
              std::string::npos)
        << Status;
  }
  // The numbers a JSON text gives Key, in order.
  static std::vector<double> Numbers(const std::string& Json, const std::string& Key) {
    std::vector<double> Found;
    const std::regex Pattern("\"" + Key + "\":(-?[0-9.]+)");
    for (std::sregex_iterator It(Json.begin(), Json.end(), Pattern), End; It != End; ++It)
      Found.push_back(std::stod((*It)[1]));
    return Found;
  }
  // The command lines heard that wrote the digital input byte.
  std::vector<std::string> DigitalWrites() const {
    std::vector<std::string> Writes;
    for (const auto& Line : ReceivedWrites())
      if (Line.starts_with("RC:S ")) Writes.push_back(Line);
    return Writes;
  }
};

TEST_F(StepCommand, MeasuresThePlantsDeadTimeAndRiseTimeAndPutsTheInputBack) {
  PlantModule();
  const TRun R = Run(Step("--steps 2 --yes --json --csv " + (FDir / "step.csv").string()));
  ASSERT_EQ(R.Exit, 0) << R.Err;
  EXPECT_EQ(Numbers(R.Out, "from"), (std::vector<double>{0, 5000}));
  EXPECT_EQ(Numbers(R.Out, "to"), (std::vector<double>{5000, 0}));
  const auto At = Numbers(R.Out, "at");
  ASSERT_EQ(At.size(), 2u);
  EXPECT_NEAR(At[0], 2000, IntervalMs);
  EXPECT_NEAR(At[1] - At[0], 2000, IntervalMs);
  // Up and down alike: within one sampling interval of the plant's dead time and of the rise
  // time of its lag (ln 9 time constants).
  for (double Dead : Numbers(R.Out, "deadTimeMs")) EXPECT_NEAR(Dead, DeadMs, IntervalMs);
  for (double Rise : Numbers(R.Out, "riseTimeMs"))
    EXPECT_NEAR(Rise, LagMs * std::log(9), IntervalMs);
  EXPECT_EQ(Numbers(R.Out, "riseTimeMs").size(), 2u);
  const auto Final = Numbers(R.Out, "finalValue");  // in %: the plant settles to 0.01 %
  ASSERT_EQ(Final.size(), 2u);
  EXPECT_NEAR(Final[0], 50, 0.02);
  EXPECT_NEAR(Final[1], 0, 0.02);
  EXPECT_EQ(Numbers(R.Out, "finalValueResolution"), (std::vector<double>{0.01, 0.01}));
  EXPECT_EQ(Numbers(R.Out, "overshootResolutionPercent"), (std::vector<double>{0.02, 0.02}));
  EXPECT_NE(R.Out.find("\"restored\":true"), std::string::npos);
  // The digital input byte is not touched by an analogue step test.
  EXPECT_TRUE(DigitalWrites().empty());
  ExpectPutBack();

  const std::string Csv = FileText(FDir / "step.csv");
  EXPECT_TRUE(Csv.starts_with("time [ms],RC:910,X [%]\r\n")) << Csv.substr(0, 80);
  EXPECT_NE(Csv.find(",5000,"), std::string::npos);
  EXPECT_GT(std::count(Csv.begin(), Csv.end(), '\n'), 6000 / IntervalMs / 2);
}

TEST_F(StepCommand, TableShowsFiguresAndBelowResolution) {
  PlantModule();
  // W follows RC:910 at once: its figures are below what the sampling tells.
  const TRun R = Run(Step("--channel W --yes"));
  ASSERT_EQ(R.Exit, 0) << R.Err;
  EXPECT_NE(R.Out.find("DEAD TIME"), std::string::npos) << R.Out;
  // The resolution is the sampling interval, or the mean spacing when a busy machine sampled
  // slower.
  EXPECT_TRUE(std::regex_search(R.Out, std::regex(R"(below resolution \(< [0-9]+ ms\))"))) << R.Out;
  EXPECT_TRUE(std::regex_search(R.Out, std::regex(R"(X +1[0-3][0-9] ms \(\+/- [0-9]+ ms\))")))
      << R.Out;
  EXPECT_NE(R.Out.find("50.00 % (+/- 0.01 %)"), std::string::npos) << R.Out;
  ExpectPutBack();

  // Held for less than the lag needs to settle: the figures say so.
  const TRun Short = Run(Step("--hold 500 --yes"));
  ASSERT_EQ(Short.Exit, 0) << Short.Err;
  EXPECT_NE(Short.Out.find("not settled"), std::string::npos) << Short.Out;
}

TEST_F(StepCommand, RefusesBeforeAnythingIsWritten) {
  struct {
    const char* Name;
    std::string Args;
    int Exit;
    const char* Says;
  } const Cases[] = {
      {"no terminal, no --yes", "", 2, "needs --yes"},
      {"interval below the polling minimum", "--interval 10 --yes", 2, "at least 25 ms"},
      {"value out of the input's range", "--to 20000 --yes", 2, "within -10000..10000"},
      {"unknown process value", "--channel NOPE --yes", 2, "no process value 'NOPE'"},
      {"a process value twice", "--channel x --yes", 2, "'x' is recorded once"},
      {"digital step not 0 and 1", "step --input D2 --from 0 --to 3 --channel X --yes", 2,
       "from 0 to 1"},
      {"hold shorter than five samples", "--hold 100 --yes", 2, "hold time"},
      {"--csv without its file", "--yes --csv --json", 2, "--csv needs a file"},
      {"--csv in a missing folder", "--yes --csv /nonexistent/x.csv", 3, "cannot write"},
      {"the input given twice", "step --input 2 --input RC:910 --from 0 --to 1 --channel X --yes",
       2, "--input is given twice"},
      {"a hold past any int", "--hold 99999999999 --yes", 2, "--hold is too large"},
      {"a hold past the test's longest", "--hold 700000 --yes", 2, "within 125..600000 ms"},
      {"an interval longer than a hold can be", "--interval 300000 --yes", 2,
       "sampling interval must lie within 25..120000 ms"},
      {"--csv given twice", "--yes --csv a.csv --csv b.csv", 2, "--csv is given twice"},
  };
  PlantModule();
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    FModule->ClearReceivedCommands();
    // Cases that start with the command give it whole.
    const std::string Args = C.Args.starts_with("step ") ? Link() + C.Args : Step(C.Args);
    const TRun R = Run(Args);
    EXPECT_EQ(R.Exit, C.Exit) << R.Err;
    EXPECT_NE(R.Err.find(C.Says), std::string::npos) << R.Err;
    EXPECT_TRUE(ReceivedWrites().empty());
  }
}

TEST_F(StepCommand, ModuleWithoutRemoteControlIsRefused) {
  sim::TSimOptions Options;
  Options.AnswersRemote = true;
  Module(Options);
  const TRun R = Run(At9600() + "step --input 1 --from 0 --to 100 --channel X --yes");
  EXPECT_EQ(R.Exit, 1);
  EXPECT_NE(R.Err.find("has no remote control"), std::string::npos) << R.Err;
  EXPECT_TRUE(ReceivedWrites().empty());
}

// The other bits keep the state in force once remote control is on (the module's byte; the test
// never clears it), and remote control is switched off again when it was off.
TEST_F(StepCommand, DigitalStepWritesOnlyItsBitAndPutsTheByteBack) {
  const struct {
    bool RemoteOn;
    std::vector<std::string> Writes;
    const char* StatusAfter;
  } Cases[] = {
      {true, {"RC:S 5\r", "RC:S 13\r", "RC:S 5\r"}, "\"remote\":true,\"digitalInputs\":5"},
      {false, {"RC:S 165\r", "RC:S 173\r", "RC:S 165\r"}, "\"remote\":false"},
  };
  PlantModule();
  for (const auto& C : Cases) {
    ASSERT_EQ(Run(Link() + "remote on").Exit, 0);
    ASSERT_EQ(Run(Link() + "remote din " + std::string(C.RemoteOn ? "5" : "165")).Exit, 0);
    if (!C.RemoteOn) {
      ASSERT_EQ(Run(Link() + "remote off").Exit, 0);
    }
    FModule->ClearReceivedCommands();
    const TRun R = Run(Link() + "step --input D3 --from 0 --to 1 --channel X --hold 200 --yes");
    ASSERT_EQ(R.Exit, 0) << R.Err;
    EXPECT_EQ(DigitalWrites(), C.Writes) << C.RemoteOn;
    EXPECT_NE(RemoteStatus().find(C.StatusAfter), std::string::npos) << C.RemoteOn;
  }
}

// Broken off by Ctrl-C, or the line silent for a while: the run fails and puts everything back.
TEST_F(StepCommand, CtrlCPutsTheInputAndRemoteControlBack) {
  PlantModule();
  const TRun R = Run(Step("--steps 3 --yes"), "", "timeout --preserve-status -s INT 3 ");
  EXPECT_EQ(R.Exit, 130) << R.Err;
  EXPECT_NE(R.Err.find("The step test was cancelled."), std::string::npos) << R.Err;
  ExpectPutBack();
}

// Silent for a moment, the module is put back once it answers again; silent for longer than the
// test waits, the run says what may be left.
TEST_F(StepCommand, LineSilentHalfwayFailsAndPutsBack) {
  sim::TModuleSim& M = PlantModule();
  for (const int SilentMs : {600, 10000}) {
    SCOPED_TRACE(SilentMs);
    std::thread Fault([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(3000));
      M.SetFault(sim::TSimFault::Silence);
      std::this_thread::sleep_for(std::chrono::milliseconds(SilentMs));
      M.SetFault(sim::TSimFault::None);
    });
    const TRun R = Run(Step("--steps 3 --yes"));
    Fault.join();
    EXPECT_EQ(R.Exit, 1) << R.Err;
    EXPECT_NE(R.Err.find("did not answer"), std::string::npos) << R.Err;
    if (SilentMs < 1000) {
      ExpectPutBack();
    } else {
      EXPECT_NE(R.Err.find("Remote control may still be on"), std::string::npos) << R.Err;
      ASSERT_EQ(Run(Link() + "remote off").Exit, 0);
    }
  }
}

TEST_F(StepCommand, LostLinkSaysRemoteControlMayStillBeOn) {
  PlantModule().SetDropAt("RC:910 5000");
  const TRun R = Run(Step("--yes"));
  EXPECT_EQ(R.Exit, 1);
  const std::string Lost = "The link to the module was lost.";
  EXPECT_NE(R.Err.find(Lost), std::string::npos) << R.Err;
  EXPECT_EQ(R.Err.find(Lost), R.Err.rfind(Lost)) << "told once: " << R.Err;
  EXPECT_NE(R.Err.find("Remote control may still be on"), std::string::npos) << R.Err;
}

}  // namespace
}  // namespace vdx::testing
