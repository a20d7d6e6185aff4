// Step response figures on synthetic responses whose figures are known in closed form.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "live/StepResponse.h"

namespace vdx {
namespace {

// Share of the step reached T ms after it.
using TShape = std::function<double(double T)>;

TShape FirstOrder(double DeadMs, double LagMs) {
  return [=](double T) { return T <= DeadMs ? 0 : 1 - std::exp(-(T - DeadMs) / LagMs); };
}

// Damping 0.5 at 1 Hz: moves 2 % after 33 ms, rise time 261 ms, 16.3 % overshoot, settled to
// 5 % after 842 ms.
TShape SecondOrder() {
  return [](double T) {
    const double Zeta = 0.5, Wn = 2 * std::numbers::pi / 1000;
    const double Root = std::sqrt(1 - Zeta * Zeta);
    return 1 - std::exp(-Zeta * Wn * T) / Root * std::sin(Wn * Root * T + std::acos(Zeta));
  };
}

std::vector<TResponseSample> Sampled(const TShape& Shape, double From, double To, double EveryMs,
                                     double LengthMs) {
  std::vector<TResponseSample> Samples;
  for (double T = EveryMs; T <= LengthMs; T += EveryMs)
    Samples.push_back({T, From + (To - From) * Shape(T)});
  return Samples;
}

struct TCase {
  const char* Name;
  TShape Shape;
  double From, To, EveryMs, LengthMs;
  double DeadMs, RiseMs, OvershootPercent, SettlingMs;  // NAN: not reached
};

TEST(StepResponse, FiguresOfKnownResponses) {
  const double Ln9 = std::log(9.0), Ln20 = std::log(20.0), Moving = -std::log(0.98);
  const TCase Cases[] = {
      {"first order up", FirstOrder(100, 300), 0, 5000, 10, 3000, 100 + 300 * Moving, 300 * Ln9, 0,
       100 + 300 * Ln20},
      {"first order down, negative values", FirstOrder(40, 200), 2000, -6000, 5, 2000,
       40 + 200 * Moving, 200 * Ln9, 0, 40 + 200 * Ln20},
      {"second order", SecondOrder(), -1000, 1000, 5, 5000, 33, 261, 16.3, 842},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    const TStepFigures F =
        MeasureStep(Sampled(C.Shape, C.From, C.To, C.EveryMs, C.LengthMs), C.From, C.EveryMs);
    EXPECT_EQ(F.ResolutionMs, C.EveryMs);
    EXPECT_EQ(F.InitialValue, C.From);
    const double Tolerance = C.EveryMs;  // a time is known to within a sampling interval
    auto ExpectTime = [&](const std::optional<double>& Got, double Want, const char* What) {
      if (std::isnan(Want)) {
        EXPECT_FALSE(Got) << What;
      } else {
        ASSERT_TRUE(Got) << What;
        EXPECT_NEAR(*Got, Want, Tolerance) << What;
      }
    };
    ExpectTime(F.RiseTimeMs, C.RiseMs, "rise time");
    ExpectTime(F.SettlingTimeMs, C.SettlingMs, "settling time");
    EXPECT_NEAR(F.OvershootPercent, C.OvershootPercent, 0.5);
    EXPECT_NEAR(F.FinalValue, C.To, std::abs(C.To - C.From) * 0.001);
    ExpectTime(F.DeadTimeMs, C.DeadMs, "dead time");
  }
}

// A first-order lag settles to 5 % after three time constants; held shorter, it has not.
TEST(StepResponse, ResponseHeldShorterThanItsSettlingHasNotSettled) {
  const struct {
    double LagMs, HoldMs;
    bool Settled;
  } Cases[] = {
      {2000, 1000, false},  // still moving by more than the band through its last tenth
      {300, 800, false},    // nearly flat at its end, yet short of its settling time
      {1000, 5500, false},  // within 0.5 % of its end, still creeping
      {300, 2000, true},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.HoldMs);
    const TStepFigures F =
        MeasureStep(Sampled(FirstOrder(0, C.LagMs), 0, 1000, 20, C.HoldMs), 0, 20);
    EXPECT_EQ(F.Settled, C.Settled);
    EXPECT_EQ(F.SettlingTimeMs.has_value(), C.Settled);
    EXPECT_EQ(F.OvershootPercent, 0) << "a lag does not overshoot";
  }
}

TEST(StepResponse, ResponseThatDoesNotMoveHasNoTimes) {
  const std::vector<TResponseSample> Flat{{10, 300}, {20, 300}, {30, 300}};
  const TStepFigures F = MeasureStep(Flat, 300, 10);
  EXPECT_EQ(F.FinalValue, 300);
  EXPECT_FALSE(F.DeadTimeMs);
  EXPECT_FALSE(F.RiseTimeMs);
  EXPECT_FALSE(F.SettlingTimeMs);
  EXPECT_EQ(F.OvershootPercent, 0);
}

TEST(StepResponse, TimesUnderTwoIntervalsReadBelowResolution) {
  // A jump between two samples: every time is shorter than the sampling can tell.
  const TStepFigures F = MeasureStep(Sampled(FirstOrder(0, 2), 0, 100, 20, 1000), 0, 20);
  ASSERT_TRUE(F.RiseTimeMs && F.DeadTimeMs && F.SettlingTimeMs);
  EXPECT_TRUE(BelowResolution(*F.RiseTimeMs, 20));
  struct {
    std::optional<double> Ms;
    const char* Text;
  } const Texts[] = {
      {F.RiseTimeMs, "below resolution (< 40 ms)"},
      {39.9, "below resolution (< 40 ms)"},
      {40.0, "40 ms (+/- 20 ms)"},
      {1234.4, "1234 ms (+/- 20 ms)"},
      {std::nullopt, "not reached"},
  };
  for (const auto& T : Texts) EXPECT_EQ(StepTimeText(T.Ms, 20), T.Text);
}

}  // namespace
}  // namespace vdx
