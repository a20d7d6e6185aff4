// The figures of one step response: dead time, rise time 10 to 90 %, overshoot, settling time
// to +-5 % and final value, measured on sampled values. Times are resolved no finer than the
// sampling interval; a time under two intervals says nothing and reads "below resolution".
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vdx {

// A value sampled TimeMs after the step.
struct TResponseSample {
  double TimeMs = 0;
  double Value = 0;
};

struct TStepFigures {
  double InitialValue = 0;  // the value settled before the step
  double FinalValue = 0;    // the mean of the last tenth of the response
  // Each time counts from the step; nothing when the response never got there (or did not
  // move at all).
  std::optional<double> DeadTimeMs;      // until the value has moved 2 % of the step
  std::optional<double> RiseTimeMs;      // from 10 % to 90 % of the step
  std::optional<double> SettlingTimeMs;  // until it stays within 5 % of the step around the end
  double OvershootPercent = 0;           // the largest excursion past the final value
  double ResolutionMs = 0;               // the sampling interval
  // False when the response still moved at its end (the hold was too short): the final value
  // is where it had got to, and there is no settling time.
  bool Settled = true;
};

// Share of the response that must lie in the band after the settling time for the response to
// count as settled: it stays settled at least as long as it took to settle. A first-order lag
// then has come within 0.2 % of its end, so the final value it is measured against is sound.
inline constexpr double SettledShare = 0.5;

// Share of the step after which the response counts as moving.
inline constexpr double DeadTimeShare = 0.02;
// Half width of the band the response settles in, as a share of the step.
inline constexpr double SettlingBandShare = 0.05;

// The figures of Samples (in time order, from the step to the next one) that start from
// InitialValue; ResolutionMs is the sampling interval.
TStepFigures MeasureStep(const std::vector<TResponseSample>& Samples, double InitialValue,
                         double ResolutionMs);

// The final value of a response: the mean of its last tenth (at least its last sample).
double SettledValue(const std::vector<TResponseSample>& Samples);

// Whether a time is too short to be told from the sampling: under two intervals.
bool BelowResolution(double Ms, double ResolutionMs);

// A time as shown: "120 ms (+/- 20 ms)", "below resolution (< 40 ms)" or "not reached".
std::string StepTimeText(const std::optional<double>& Ms, double ResolutionMs);

// The overshoot's resolution: one raw unit as a share of the step, in percent (0 without a
// step).
double OvershootResolutionPercent(const TStepFigures& F);

}  // namespace vdx
