// The oscilloscope without its widget: four channel settings, the channel buffers fed by the
// oscilloscope cycle, the binding of channels to process values, the trigger with its picture,
// the frame's traces and the cursor readings. The protocol component talks to it as its scope view;
// the widget wraps it, draws the traces it builds and follows its events.
#pragma once

#include <array>
#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "comm/ModCommandLists.h"
#include "comm/ModViews.h"
#include "live/ScopeChannels.h"
#include "live/ScopeCursors.h"
#include "live/ScopeTrigger.h"

namespace vdx {

// A bound channel's line in one frame.
struct TScopeTrace {
  int Number = 0;
  TColor LineColor = 0;
  std::vector<TScopePoint> Points;
};

// What one frame draws: the traces and, for a triggered picture, the trigger instant's column
// with the colour of its marker.
struct TScopeFrame {
  std::vector<TScopeTrace> Traces;
  std::optional<int> TriggerX;
  TColor MarkerColor = 0;
};

class TVDXScopeModel : public IScopeView {
 public:
  TVDXScopeModel();
  TVDXScopeModel(const TVDXScopeModel&) = delete;
  TVDXScopeModel& operator=(const TVDXScopeModel&) = delete;

  // Channel1 ... Channel4 by N = 1 ... 4. Edited in the main thread only.
  TVDXSCopeChaSettings& Channel(int N) { return FSettings.at(static_cast<size_t>(N - 1)); }

  // --- The protocol component's side (IScopeView).
  void SetProcessData(const TModProcessData* List) override;
  // Becoming enabled empties every channel's buffer.
  void SetEnabled(bool Value) override;
  std::array<std::string, 4> ChannelSignals() const override;
  uint32_t DataSampleRate() const override { return FDataSampleRate.load(); }
  // Only while RunScope: the samples go into the buffers and to the trigger (OnTrigger for a
  // crossing), then OnScopeData is raised.
  void AddScopeSamples(const TASCIIProcDataObj* Ch1, const TASCIIProcDataObj* Ch2,
                       const TASCIIProcDataObj* Ch3, const TASCIIProcDataObj* Ch4) override;
  // A trigger on a status bit needs the status word in every cycle.
  bool WantsStatusWord() const override;
  void NewScopeStatus(uint16_t Mask) override;

  // --- Properties.
  bool Enabled() const { return FEnabled.load(); }
  void SetDataSampleRate(uint32_t Ms) { FDataSampleRate = Ms; }
  bool RunScope() const { return FRunScope.load(); }
  void SetRunScope(bool Value) { FRunScope = Value; }
  int16_t TimeScalePerDiv() const;
  void SetTimeScalePerDiv(int16_t Ms);
  TCursors CursorEnable() const { return FCursorEnable; }
  void SetCursorEnable(TCursors Value) { FCursorEnable = Value; }
  int CursorChannel() const { return FCursorChannel; }
  void SetCursorChannel(int Value) { FCursorChannel = Value; }
  TScopeCusors& Cursors() { return FCursors; }
  const TScopeCusors& Cursors() const { return FCursors; }

  // --- Trigger.
  TTriggerSettings TriggerSettings() const;
  // New settings arm the trigger afresh and drop the picture: until the next capture the frame
  // shows the running traces.
  void SetTriggerSettings(const TTriggerSettings& Settings);
  // The user re-arms: the same as setting the settings again.
  void ArmTrigger();
  TTriggerState TriggerState() const;
  // The crossing of the picture shown; none while the frame shows the running traces.
  std::optional<TTriggerHit> PictureHit() const;

  // --- Buffers.
  // Appends each given sample to its channel, whatever the channel is bound to.
  void AddSamples(const TASCIIProcDataObj* Ch1, const TASCIIProcDataObj* Ch2,
                  const TASCIIProcDataObj* Ch3, const TASCIIProcDataObj* Ch4);
  // Also drops a capture in progress, which would span the gap (the picture stays).
  void ClearChannels();
  // A copy of channel Number (0 ... 3) with its buffer.
  TScopeChannel ChannelState(int Number) const;
  // The frame's traces on a paint box of W x H: every bound channel's buffer is first trimmed
  // to its capacity, then mapped to pixels. All under one lock, so a frame never sees a sample
  // half appended or a setting half changed.
  std::vector<TScopeTrace> BuildTraces(int W, int H) { return BuildFrame(W, H).Traces; }
  // The same, with a triggered picture instead of the running traces once there is one.
  TScopeFrame BuildFrame(int W, int H);

  // The cursor readings on a paint box of W x H, or without one (nullopt). The values are left
  // as they are when CursorChannel is not 1 ... 4.
  void GetCursorInfo(std::optional<std::pair<int, int>> PaintBoxSize, TCursorInfo& Info) const;

  // --- Events.
  // The names of all process values of a new list, in order.
  std::function<void(TVDXScopeModel& Sender, const std::vector<std::string>& ProcessPara)>
      OnProcessDataChanged;
  // Raised in the sampling thread with the samples just taken.
  std::function<void(const TASCIIProcDataObj* Ch1, const TASCIIProcDataObj* Ch2,
                     const TASCIIProcDataObj* Ch3, const TASCIIProcDataObj* Ch4)>
      OnScopeData;
  // A channel's scale, offset, colour or binding changed (the grid labels change with them).
  std::function<void(TVDXScopeModel& Sender, int Number)> OnChannelChanged;
  // Enabled changed; when it became true the buffers were emptied first.
  std::function<void(TVDXScopeModel& Sender, bool Enabled)> OnEnabledChanged;
  // The trigger found a crossing of Source (a process value or status bit name) with Edge
  // (TriggerEdgeText); raised in the sampling thread before that cycle's OnScopeData.
  std::function<void(const TTriggerHit& Hit, const std::string& Source, const std::string& Edge)>
      OnTrigger;
  // The trigger's state changed; raised in the sampling thread or in the caller's.
  std::function<void(TTriggerState State)> OnTriggerStateChanged;

 private:
  void ChannelSettingsChanged(TVDXSCopeChaSettings& Settings);
  void ChannelSignalChanged(TVDXSCopeChaSettings& Settings);
  struct TTriggerNews {
    std::optional<TTriggerHit> Hit;
    std::string Source, Edge;
    bool StateChanged = false;
    TTriggerState State = tsIdle;
  };
  // Feeds the trigger with one cycle and keeps the capture around a crossing (with the lock).
  TTriggerNews FeedTrigger(const std::array<const TASCIIProcDataObj*, 4>& Samples);
  void TellTrigger(const TTriggerNews& News);

  std::array<TVDXSCopeChaSettings, 4> FSettings;
  mutable std::mutex FLock;  // guards everything below up to the cursors
  std::array<TScopeChannel, 4> FChannels;
  std::array<std::string, 4> FSignals;  // the sampling thread's copy of the settings' signals
  TModProcessData FScopeProcessData;
  int16_t FTimeScalePerDiv = 1000;
  std::atomic<uint32_t> FDataSampleRate{100};
  std::atomic<bool> FEnabled{false};
  std::atomic<bool> FRunScope{false};
  TCursors FCursorEnable;
  int FCursorChannel = 1;
  TScopeCusors FCursors;

  // The trigger and its pictures, under FLock.
  struct TTriggerPicture {
    std::array<std::deque<TChaDataPoint>, 4> Points;
    TTriggerHit Hit;
    double NewestAfterMs = 0;  // from the trigger instant to the newest point
  };
  TScopeTrigger FTrigger;
  std::optional<uint16_t> FStatusMask;                // read in this cycle, for the next samples
  std::array<std::deque<TChaDataPoint>, 4> FCapture;  // the capture being filled
  std::optional<TTriggerPicture> FPicture;
};

}  // namespace vdx
