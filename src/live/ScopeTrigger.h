// The oscilloscope's trigger: watches one source in the samples of every cycle, finds the
// instant its edge crosses the level, and says when the capture around that instant is
// complete: the pre-trigger share of the time base before it, the rest after it.
//
// A crossing is strict on the old side: rising is previous < level <= current, falling is
// previous > level >= current, so a trace that touches the level and stays there triggers
// once. The instant is interpolated linearly between the two samples. A status bit counts as
// 0 (inactive) or 1 (active) against a level of one half, so its instant lies midway between
// the last sample that shows the old state and the first that shows the new one.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "comm/ProcessSamples.h"

namespace vdx {

// Off: no trigger, the traces run with the newest sample on the right edge. Normal: every
// capture replaces the picture and the trigger re-arms. Single: one capture, then the picture
// stays until the user re-arms.
enum TTriggerMode { tgOff, tgNormal, tgSingle };
enum TTriggerSourceKind { skChannel, skStatusBit };
// For a status bit rising is "becomes active", falling "becomes inactive".
enum TTriggerEdge { teRising, teFalling, teEither };
// Idle only while the trigger is off.
enum TTriggerState { tsIdle, tsWaiting, tsTriggered, tsStopped };

struct TTriggerSettings {
  TTriggerMode Mode = tgOff;
  TTriggerSourceKind Source = skChannel;
  int Channel = 1;      // 1 ... 4
  double Level = 0;     // in the channel's shown units (raw value / CompFactor)
  int StatusBit = 0;    // entry of the module's status bit list (bit of the status mask)
  std::string BitName;  // that status bit's name, for the recording
  TTriggerEdge Edge = teRising;
  int PreTrigger = 10;  // per cent of the time base before the instant, 0 ... 90
  bool operator==(const TTriggerSettings&) const = default;
};

// One cycle as the trigger sees it: the values in shown units (none where a channel had no
// sample) and the status mask when the cycle read one.
struct TTriggerInput {
  TDateTime Time = 0;
  std::array<std::optional<double>, 4> Values;
  std::optional<uint16_t> StatusMask;
};

// A crossing found.
struct TTriggerHit {
  TDateTime Time = 0;   // the interpolated instant
  double Fraction = 1;  // where it lies from the sample before (0) to the one after (1)
  bool Rising = true;   // the edge found (for a status bit: became active)
  TDateTime BeforeTime = 0, AfterTime = 0;
  double BeforeValue = 0, AfterValue = 0;  // the source's values around the instant
};

class TScopeTrigger {
 public:
  const TTriggerSettings& Settings() const { return FSettings; }
  // New settings arm the trigger afresh (or idle it when off).
  void SetSettings(const TTriggerSettings& Settings);
  // Waits for the next crossing from the next sample on; a capture in progress is dropped.
  void Arm();
  // The samples have a gap (buffers emptied): no crossing is looked for across it.
  void ForgetHistory() { FPrevious.reset(); }
  TTriggerState State() const { return FState; }

  struct TStep {
    std::optional<TTriggerHit> Hit;  // a crossing was found in this cycle
    bool Complete = false;           // this cycle completed the capture
  };
  // Takes one cycle; TimePerDiv gives the time base the capture spans.
  TStep Feed(const TTriggerInput& In, uint16_t TimePerDiv);

  // The last hit, and the time from its instant to the newest sample taken since, in ms.
  const TTriggerHit& LastHit() const { return FHit; }
  double MsSinceHit() const { return FMsSinceHit; }
  // The time base's milliseconds before the instant and after it.
  double PreTriggerMs(uint16_t TimePerDiv) const;
  double PostTriggerMs(uint16_t TimePerDiv) const;

 private:
  // The source's value in this cycle.
  std::optional<double> SourceValue(const TTriggerInput& In) const;
  double Level() const;
  std::optional<TTriggerHit> Crossing(double Value, TDateTime Time) const;

  TTriggerSettings FSettings;
  TTriggerState FState = tsIdle;
  struct TSample {
    TDateTime Time;
    double Value;
  };
  std::optional<TSample> FPrevious;
  TTriggerHit FHit;
  double FMsSinceHit = 0;
};

// "rising", "falling", "becomes active" or "becomes inactive": the edge a hit found.
std::string TriggerEdgeText(TTriggerSourceKind Source, bool Rising);

}  // namespace vdx
