// The plant's output against the closed form of a dead time followed by a first-order lag.
#include <gtest/gtest.h>

#include <cmath>

#include "sim/ModuleSim.h"
#include "sim/Plant.h"

namespace vdx::sim {
namespace {

struct TCase {
  const char* Name;
  TPlantOptions Options;
  int64_t AtMs;  // read this long after a step from 0 to 10000 at 1000 ms
  int32_t Expected;
};

TEST(Plant, StepFollowsDeadTimeThenLag) {
  const TCase Cases[] = {
      {"inside the dead time", {300, 100}, 100, 0},
      {"one time constant after the dead time", {300, 100}, 400, 6321},
      {"three time constants", {300, 100}, 1000, 9502},
      {"settled", {300, 100}, 20000, 10000},
      {"lag only", {200, 0}, 200, 6321},
      {"dead time only, before", {0, 250}, 249, 0},
      {"dead time only, after", {0, 250}, 251, 10000},
  };
  for (const TCase& C : Cases) {
    TPlant Plant(C.Options, 0);
    Plant.SetInput(1000, 10000);
    EXPECT_EQ(Plant.Output(1000 + C.AtMs), C.Expected) << C.Name;
  }
}

TEST(Plant, StepsOverlapAndOldStepsSettle) {
  TPlant Plant({100, 50}, 2000);
  EXPECT_EQ(Plant.Output(0), 2000);
  Plant.SetInput(0, 4000);
  Plant.SetInput(100, 2000);  // back down before the first step has settled
  // At 200 ms the rise has moved for 150 ms, the fall for 50 ms (after 50 ms dead time each).
  const double Up = 2000 * (1 - std::exp(-150.0 / 100));
  const double Down = 2000 * (1 - std::exp(-50.0 / 100));
  EXPECT_EQ(Plant.Output(200), std::lround(2000 + Up - Down));
  // Much later the earlier steps are folded into the settled value without a jump.
  Plant.SetInput(100000, 3000);
  EXPECT_EQ(Plant.Output(100000), 2000);
  EXPECT_EQ(Plant.Output(100000 + 50 + 100), std::lround(2000 + 1000 * (1 - std::exp(-1.0))));
}

TEST(Plant, OnlyATypeWithAProcessValueFollowingAnInputTakesOne) {
  for (const char* Type : {"rich", "basic"}) {
    TSimOptions Options;
    Options.ModuleType = Type;
    Options.Plant = {200, 0};
    TModuleSim Sim(Options);
    std::string Error;
    const bool Started = Sim.Start(Error);
    EXPECT_EQ(Started, std::string(Type) == "rich") << Type << ": " << Error;
    if (!Started) {
      EXPECT_NE(Error.find("plant"), std::string::npos) << Error;
    }
  }
}

}  // namespace
}  // namespace vdx::sim
