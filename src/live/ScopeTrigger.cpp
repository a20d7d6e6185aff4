/*
 * A state machine fed once per cycle. Feed reads the source value and, only while waiting and with
 * a previous sample, looks for a crossing. While triggered it measures the time since the hit
 * until the post-trigger part has passed, then keeps this cycle's value for the next call.
 * SetSettings and Arm reset the state and forget the previous sample.
 */
#include "live/ScopeTrigger.h"

#include <algorithm>

namespace vdx {

namespace {
// Time stamps are days as floats: a capture is complete within a microsecond of its end.
constexpr double ToleranceMs = 1e-3;
}  // namespace

void TScopeTrigger::SetSettings(const TTriggerSettings& Settings) {
  FSettings = Settings;
  // Clamping to 90 leaves at least a tenth of the time base after the instant.
  FSettings.PreTrigger = std::clamp(FSettings.PreTrigger, 0, 90);
  Arm();
}

void TScopeTrigger::Arm() {
  FState = FSettings.Mode == tgOff ? tsIdle : tsWaiting;
  // Forgetting the previous sample means no crossing is found between a sample from before the
  // arming and the next one.
  FPrevious.reset();
}

double TScopeTrigger::PreTriggerMs(uint16_t TimePerDiv) const {
  // The time base spans ten divisions: PreTrigger 10 at 1000 ms/div gives 1000 ms before and 9000
  // ms after.
  return FSettings.PreTrigger / 100.0 * 10.0 * TimePerDiv;
}

double TScopeTrigger::PostTriggerMs(uint16_t TimePerDiv) const {
  return 10.0 * TimePerDiv - PreTriggerMs(TimePerDiv);
}

TScopeTrigger::TStep TScopeTrigger::Feed(const TTriggerInput& In, uint16_t TimePerDiv) {
  TStep Step;
  const std::optional<double> Value = SourceValue(In);
  if (FState == tsWaiting && Value && FPrevious) {
    Step.Hit = Crossing(*Value, In.Time);
    if (Step.Hit) {
      FHit = *Step.Hit;
      FState = tsTriggered;
    }
  }
  if (FState == tsTriggered) {
    // TDateTime differences are in days, so they are converted to milliseconds.
    FMsSinceHit = (In.Time - FHit.Time) * MsPerDay;
    if (FMsSinceHit >= PostTriggerMs(TimePerDiv) - ToleranceMs) {
      Step.Complete = true;
      // Normal waits for the next crossing, while Single stops until re-armed.
      FState = FSettings.Mode == tgSingle ? tsStopped : tsWaiting;
    }
  }
  // A cycle without a value breaks the history, so no crossing is found across the gap.
  if (Value)
    FPrevious = TSample{In.Time, *Value};
  else
    FPrevious.reset();
  return Step;
}

std::optional<double> TScopeTrigger::SourceValue(const TTriggerInput& In) const {
  if (FSettings.Source == skStatusBit) {
    if (!In.StatusMask || FSettings.StatusBit < 0 || FSettings.StatusBit > 15) return {};
    return (*In.StatusMask >> FSettings.StatusBit) & 1u;
  }
  if (FSettings.Channel < 1 || FSettings.Channel > 4) return {};
  return In.Values[static_cast<size_t>(FSettings.Channel - 1)];
}

double TScopeTrigger::Level() const {
  return FSettings.Source == skStatusBit ? 0.5 : FSettings.Level;
}

std::optional<TTriggerHit> TScopeTrigger::Crossing(double Value, TDateTime Time) const {
  const double L = Level(), P = FPrevious->Value;
  // With level 5, the step 3 → 5 is Up. The next step 5 → 5 is not, because the old side must be
  // strictly below.
  const bool Up = P < L && L <= Value;
  const bool Down = P > L && L >= Value;
  const bool Wanted = FSettings.Edge == teRising    ? Up
                      : FSettings.Edge == teFalling ? Down
                                                    : Up || Down;
  if (!Wanted) return {};
  TTriggerHit Hit;
  // A wanted edge has P strictly on one side of L and Value on the other or on L, so Value ≠ P.
  // For P = 3, Value = 7 and L = 5 the fraction is 0.5.
  Hit.Fraction = (L - P) / (Value - P);
  Hit.Time = FPrevious->Time + Hit.Fraction * (Time - FPrevious->Time);
  Hit.Rising = Up;
  Hit.BeforeTime = FPrevious->Time;
  Hit.AfterTime = Time;
  Hit.BeforeValue = P;
  Hit.AfterValue = Value;
  return Hit;
}

std::string TriggerEdgeText(TTriggerSourceKind Source, bool Rising) {
  if (Source == skStatusBit) return Rising ? "becomes active" : "becomes inactive";
  return Rising ? "rising" : "falling";
}

}  // namespace vdx
