#include "live/StepResponse.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vdx {

namespace {

// The time the response first reaches Share of the step, interpolated between the samples
// around it; the step itself is the point (0, initial).
std::optional<double> FirstReach(const std::vector<TResponseSample>& Samples, double Initial,
                                 double Step, double Share) {
  double PrevT = 0, PrevP = 0;
  for (const TResponseSample& S : Samples) {
    const double P = (S.Value - Initial) / Step;
    if (P >= Share) {
      if (P == PrevP) return S.TimeMs;
      return PrevT + (Share - PrevP) / (P - PrevP) * (S.TimeMs - PrevT);
    }
    PrevT = S.TimeMs;
    PrevP = P;
  }
  return std::nullopt;
}

// When the response enters the band around the final value for good, interpolated between the
// last point outside it (the step itself at the latest) and the next sample; nothing when it
// ends outside.
std::optional<double> Settling(const std::vector<TResponseSample>& Samples, double Initial,
                               double Final, double Band) {
  double PrevT = 0, PrevOff = std::abs(Initial - Final);
  std::optional<double> Entered;
  for (const TResponseSample& S : Samples) {
    const double Off = std::abs(S.Value - Final);
    if (Off > Band) {
      Entered.reset();
    } else if (!Entered) {
      Entered = PrevT + (PrevOff - Band) / (PrevOff - Off) * (S.TimeMs - PrevT);
    }
    PrevT = S.TimeMs;
    PrevOff = Off;
  }
  return Entered;
}

// The first sample of the last tenth of a response (at least its last sample).
size_t LastTenth(const std::vector<TResponseSample>& Samples) {
  return Samples.size() - std::max<size_t>(1, Samples.size() / 10);
}

}  // namespace

double SettledValue(const std::vector<TResponseSample>& Samples) {
  if (Samples.empty()) return 0;
  double Sum = 0;
  for (size_t I = LastTenth(Samples); I < Samples.size(); ++I) Sum += Samples[I].Value;
  return Sum / static_cast<double>(Samples.size() - LastTenth(Samples));
}

TStepFigures MeasureStep(const std::vector<TResponseSample>& Samples, double InitialValue,
                         double ResolutionMs) {
  TStepFigures F;
  F.InitialValue = InitialValue;
  F.ResolutionMs = ResolutionMs;
  F.FinalValue = Samples.empty() ? InitialValue : SettledValue(Samples);
  const double Step = F.FinalValue - InitialValue;
  if (Step == 0) return F;
  F.DeadTimeMs = FirstReach(Samples, InitialValue, Step, DeadTimeShare);
  const auto T10 = FirstReach(Samples, InitialValue, Step, 0.1);
  const auto T90 = FirstReach(Samples, InitialValue, Step, 0.9);
  if (T10 && T90) F.RiseTimeMs = *T90 - *T10;
  const double Band = SettlingBandShare * std::abs(Step);
  // A response that still moves through its last tenth by more than the band has not settled.
  const auto [Low, High] = std::minmax_element(
      Samples.begin() + static_cast<std::ptrdiff_t>(LastTenth(Samples)), Samples.end(),
      [](const TResponseSample& A, const TResponseSample& B) { return A.Value < B.Value; });
  if (High->Value - Low->Value <= Band)
    F.SettlingTimeMs = Settling(Samples, InitialValue, F.FinalValue, Band);
  // Entering the band only near the end tells a response still on its way: the band is then
  // drawn around where it had got to.
  if (F.SettlingTimeMs && *F.SettlingTimeMs > (1 - SettledShare) * Samples.back().TimeMs)
    F.SettlingTimeMs.reset();
  F.Settled = F.SettlingTimeMs.has_value();
  // The furthest past the final value, in the step's direction, before the last tenth that the
  // final value is the mean of (a value still creeping up there is no overshoot).
  double Peak = 0;
  const size_t Before = std::max<size_t>(1, LastTenth(Samples));
  for (size_t I = 0; I < Before; ++I)
    Peak = std::max(Peak, (Samples[I].Value - F.FinalValue) / Step);
  F.OvershootPercent = 100 * Peak;
  return F;
}

double OvershootResolutionPercent(const TStepFigures& F) {
  const double Step = std::abs(F.FinalValue - F.InitialValue);
  return Step > 0 ? 100 / Step : 0;
}

bool BelowResolution(double Ms, double ResolutionMs) { return Ms < 2 * ResolutionMs; }

std::string StepTimeText(const std::optional<double>& Ms, double ResolutionMs) {
  char Text[80];
  if (!Ms)
    return "not reached";
  else if (BelowResolution(*Ms, ResolutionMs))
    std::snprintf(Text, sizeof Text, "below resolution (< %.0f ms)", 2 * ResolutionMs);
  else
    std::snprintf(Text, sizeof Text, "%.0f ms (+/- %.0f ms)", *Ms, ResolutionMs);
  return Text;
}

}  // namespace vdx
