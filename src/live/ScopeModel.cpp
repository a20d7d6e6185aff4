/*
 * Keeps the oscilloscope's state behind FLock: four channel settings and their working copies,
 * each channel's point buffer, the trigger, the capture it fills and the finished picture.
 * AddScopeSamples buffers each sample and feeds it to the trigger. A hit fills the capture from
 * the buffers, and later samples extend it until completion turns it into the picture. While a
 * picture exists, BuildFrame draws it in place of the running traces. Methods that raise events
 * gather what changed under the lock and call the handlers only after releasing it.
 */
#include "live/ScopeModel.h"

#include <algorithm>
#include <cmath>

namespace vdx {

TVDXScopeModel::TVDXScopeModel()
    : FSettings{TVDXSCopeChaSettings(0), TVDXSCopeChaSettings(1), TVDXSCopeChaSettings(2),
                TVDXSCopeChaSettings(3)} {
  for (auto& S : FSettings) {
    S.OnChange = [this](TVDXSCopeChaSettings& Sender) { ChannelSettingsChanged(Sender); };
    S.OnSignalChange = [this](TVDXSCopeChaSettings& Sender) { ChannelSignalChanged(Sender); };
    // The working copies start from each setting's defaults; later edits reach them through
    // ChannelSettingsChanged.
    TScopeChannel& C = FChannels[static_cast<size_t>(S.Number())];
    C.YScale = static_cast<uint32_t>(S.YScalePerDiv());
    C.YOffset = S.YZeroOffset();
    C.LineColor = S.Color();
  }
}

void TVDXScopeModel::SetProcessData(const TModProcessData* List) {
  std::vector<std::string> Names;
  {
    std::lock_guard Lock(FLock);
    // A null List keeps the previous copy, but its names are still reported.
    if (List) List->CopyTo(FScopeProcessData);
    for (int I = 0; I < FScopeProcessData.Count(); ++I)
      Names.push_back(FScopeProcessData.Items(I)->Name);
  }
  if (OnProcessDataChanged) OnProcessDataChanged(*this, Names);
}

void TVDXScopeModel::SetEnabled(bool Value) {
  // exchange returns the old value, so setting an unchanged value raises no event. Enabling clears
  // the buffers first.
  if (FEnabled.exchange(Value) == Value) return;
  if (Value) ClearChannels();
  if (OnEnabledChanged) OnEnabledChanged(*this, Value);
}

std::array<std::string, 4> TVDXScopeModel::ChannelSignals() const {
  std::lock_guard Lock(FLock);
  return FSignals;
}

void TVDXScopeModel::AddScopeSamples(const TASCIIProcDataObj* Ch1, const TASCIIProcDataObj* Ch2,
                                     const TASCIIProcDataObj* Ch3, const TASCIIProcDataObj* Ch4) {
  // While the scope is not running, samples are dropped.
  if (!FRunScope) return;
  AddSamples(Ch1, Ch2, Ch3, Ch4);
  TTriggerNews News;
  {
    std::lock_guard Lock(FLock);
    News = FeedTrigger({Ch1, Ch2, Ch3, Ch4});
  }
  TellTrigger(News);
  if (OnScopeData) OnScopeData(Ch1, Ch2, Ch3, Ch4);
}

bool TVDXScopeModel::WantsStatusWord() const {
  std::lock_guard Lock(FLock);
  return FTrigger.Settings().Mode != tgOff && FTrigger.Settings().Source == skStatusBit;
}

void TVDXScopeModel::NewScopeStatus(uint16_t Mask) {
  // Kept only until the next FeedTrigger, which hands it to the trigger and clears it.
  std::lock_guard Lock(FLock);
  FStatusMask = Mask;
}

TTriggerSettings TVDXScopeModel::TriggerSettings() const {
  std::lock_guard Lock(FLock);
  return FTrigger.Settings();
}

void TVDXScopeModel::SetTriggerSettings(const TTriggerSettings& Settings) {
  TTriggerNews News;
  {
    std::lock_guard Lock(FLock);
    FTrigger.SetSettings(Settings);
    // New settings discard the picture, the capture and any pending status mask. ArmTrigger
    // re-arms by applying the current settings again.
    FPicture.reset();
    for (auto& C : FCapture) C.clear();
    FStatusMask.reset();
    News.StateChanged = true;
    News.State = FTrigger.State();
  }
  TellTrigger(News);
}

void TVDXScopeModel::ArmTrigger() { SetTriggerSettings(TriggerSettings()); }

TTriggerState TVDXScopeModel::TriggerState() const {
  std::lock_guard Lock(FLock);
  return FTrigger.State();
}

std::optional<TTriggerHit> TVDXScopeModel::PictureHit() const {
  std::lock_guard Lock(FLock);
  if (!FPicture) return {};
  return FPicture->Hit;
}

TVDXScopeModel::TTriggerNews TVDXScopeModel::FeedTrigger(
    const std::array<const TASCIIProcDataObj*, 4>& Samples) {
  TTriggerNews News;
  if (FTrigger.Settings().Mode == tgOff) return News;
  TTriggerInput In;
  bool Any = false;
  for (size_t K = 0; K < Samples.size(); ++K) {
    if (!Samples[K]) continue;
    // The input time is the timestamp of the last non-null sample. A divisor of 0 leaves that
    // channel's value unset.
    In.Time = Samples[K]->TimeStamp;
    Any = true;
    if (FChannels[K].Divisor != 0)
      In.Values[K] = static_cast<double>(Samples[K]->Value) / FChannels[K].Divisor;
  }
  In.StatusMask = FStatusMask;
  // The mask is consumed even when no sample arrived.
  FStatusMask.reset();
  if (!Any) return News;
  const TTriggerState Before = FTrigger.State();
  const TScopeTrigger::TStep Step = FTrigger.Feed(In, static_cast<uint16_t>(FTimeScalePerDiv));
  if (Step.Hit) {
    // The capture starts with the points the pre-trigger share needs, up to the sample after
    // the crossing (already in the buffers), and one more so the traces reach the left edge.
    const double Period = std::max<uint32_t>(FDataSampleRate, 1);
    const double Reach = FTrigger.PreTriggerMs(static_cast<uint16_t>(FTimeScalePerDiv)) +
                         (Step.Hit->AfterTime - Step.Hit->Time) * MsPerDay;
    // Example: the pre-trigger span is 40 ms, the crossing lies 5 ms before the sample after it,
    // and the period is 10 ms. Then Reach / Period is 4.5, rounded up to 5, and Count is 7. The
    // 1e-9 stops an exact multiple such as 4.0 from rounding up to 5 through floating error.
    const size_t Count = 2 + static_cast<size_t>(std::ceil(Reach / Period - 1e-9));
    for (size_t K = 0; K < FChannels.size(); ++K) {
      const auto& Points = FChannels[K].FPoints;
      // Limited to the buffer's size, so a short buffer gives a shorter capture.
      FCapture[K].assign(Points.end() - static_cast<std::ptrdiff_t>(std::min(Count, Points.size())),
                         Points.end());
    }
    const auto& Settings = FTrigger.Settings();
    News.Hit = Step.Hit;
    // The text names the status bit or the channel's signal; channel numbers outside 1 ... 4 are
    // clamped.
    News.Source = Settings.Source == skStatusBit
                      ? Settings.BitName
                      : FSignals[static_cast<size_t>(std::clamp(Settings.Channel, 1, 4) - 1)];
    News.Edge = TriggerEdgeText(Settings.Source, Step.Hit->Rising);
  } else if (Before == tsTriggered) {
    for (size_t K = 0; K < Samples.size(); ++K)
      if (Samples[K])
        FCapture[K].push_back({Samples[K]->TimeStamp, static_cast<double>(Samples[K]->Value)});
  }
  if (Step.Complete) {
    FPicture = TTriggerPicture{FCapture, FTrigger.LastHit(), FTrigger.MsSinceHit()};
    // The picture holds its own copy, so the capture can restart empty.
    for (auto& C : FCapture) C.clear();
  }
  News.State = FTrigger.State();
  News.StateChanged = News.State != Before;
  return News;
}

void TVDXScopeModel::TellTrigger(const TTriggerNews& News) {
  if (News.Hit && OnTrigger) OnTrigger(*News.Hit, News.Source, News.Edge);
  if (News.StateChanged && OnTriggerStateChanged) OnTriggerStateChanged(News.State);
}

int16_t TVDXScopeModel::TimeScalePerDiv() const {
  std::lock_guard Lock(FLock);
  return FTimeScalePerDiv;
}

void TVDXScopeModel::SetTimeScalePerDiv(int16_t Ms) {
  std::lock_guard Lock(FLock);
  FTimeScalePerDiv = Ms;
}

void TVDXScopeModel::AddSamples(const TASCIIProcDataObj* Ch1, const TASCIIProcDataObj* Ch2,
                                const TASCIIProcDataObj* Ch3, const TASCIIProcDataObj* Ch4) {
  const TASCIIProcDataObj* Samples[] = {Ch1, Ch2, Ch3, Ch4};
  std::lock_guard Lock(FLock);
  for (size_t K = 0; K < FChannels.size(); ++K)
    if (Samples[K])
      FChannels[K].FPoints.push_back(
          {Samples[K]->TimeStamp, static_cast<double>(Samples[K]->Value)});
}

void TVDXScopeModel::ClearChannels() {
  TTriggerNews News;
  {
    std::lock_guard Lock(FLock);
    for (auto& C : FChannels) C.FPoints.clear();
    FTrigger.ForgetHistory();
    // The buffers the capture was seeded from are gone, so a capture in progress is dropped and
    // the trigger is re-armed.
    if (FTrigger.State() == tsTriggered) {
      FTrigger.Arm();
      for (auto& C : FCapture) C.clear();
      News.StateChanged = true;
      News.State = FTrigger.State();
    }
  }
  TellTrigger(News);
}

TScopeChannel TVDXScopeModel::ChannelState(int Number) const {
  std::lock_guard Lock(FLock);
  return FChannels.at(static_cast<size_t>(Number));
}

TScopeFrame TVDXScopeModel::BuildFrame(int W, int H) {
  const TScopeGrid Grid(W, H);
  const uint32_t Period = FDataSampleRate;
  TScopeFrame Frame;
  std::lock_guard Lock(FLock);
  const auto TimePerDiv = static_cast<uint16_t>(FTimeScalePerDiv);
  const size_t Capacity = ScopeBufferCapacity(TimePerDiv, Period);
  TTimeAnchor Anchor;
  if (FPicture) {
    // The trigger instant stands at the pre-trigger share of the grid.
    const int Share = FTrigger.Settings().PreTrigger;
    // Example: cw = 50 and a share of 25 put the trigger instant 10 * 50 * 25 / 100 = 125 pixels
    // right of x0.
    Anchor = {Grid.x0 + static_cast<int>(std::floor(10.0 * Grid.cw * Share / 100 + 0.5)),
              FPicture->NewestAfterMs};
    Frame.TriggerX = Anchor.X;
    const auto& Settings = FTrigger.Settings();
    Frame.MarkerColor =
        Settings.Source == skChannel
            ? FChannels[static_cast<size_t>(std::clamp(Settings.Channel, 1, 4) - 1)].LineColor
            : clBlack;
  }
  for (size_t K = 0; K < FChannels.size(); ++K) {
    TScopeChannel& C = FChannels[K];
    if (C.SourceIndex < 0) continue;
    while (C.FPoints.size() > Capacity) C.FPoints.pop_front();
    if (!FPicture) {
      Frame.Traces.push_back(
          {static_cast<int>(K), C.LineColor, BuildPoints(C, Grid, Period, TimePerDiv)});
      continue;
    }
    // A temporary channel with the live scaling but the picture's points, so the picture follows
    // scale edits made after it was taken.
    TScopeChannel Shown;
    Shown.YScale = C.YScale;
    Shown.YOffset = C.YOffset;
    Shown.Divisor = C.Divisor;
    Shown.FPoints = FPicture->Points[K];
    Frame.Traces.push_back(
        {static_cast<int>(K), C.LineColor, BuildPoints(Shown, Grid, Period, TimePerDiv, Anchor)});
  }
  return Frame;
}

void TVDXScopeModel::GetCursorInfo(std::optional<std::pair<int, int>> PaintBoxSize,
                                   TCursorInfo& Info) const {
  if (!PaintBoxSize) {
    Info = NoCursorReadings();
    return;
  }
  const TScopeGrid Grid(PaintBoxSize->first, PaintBoxSize->second);
  // Cursor channel numbers outside 1 ... 4 still give times, using channel 1's settings. The Y
  // fields of Info are then left as they were.
  const bool Bound = FCursorChannel >= 1 && FCursorChannel <= 4;
  const TVDXSCopeChaSettings& S = FSettings[Bound ? static_cast<size_t>(FCursorChannel - 1) : 0];
  TCursorInfo Readings;
  // GetCursorInfo holds no lock here; TimeScalePerDiv takes FLock itself.
  CursorReadings(FCursors, Grid, S.YScalePerDiv(), S.YZeroOffset(), TimeScalePerDiv(), Readings);
  if (Bound) {
    Info.Y1 = Readings.Y1;
    Info.Y2 = Readings.Y2;
    Info.DY = Readings.DY;
  }
  Info.T1 = Readings.T1;
  Info.T2 = Readings.T2;
  Info.DT = Readings.DT;
}

void TVDXScopeModel::ChannelSettingsChanged(TVDXSCopeChaSettings& Settings) {
  {
    std::lock_guard Lock(FLock);
    TScopeChannel& C = FChannels[static_cast<size_t>(Settings.Number())];
    C.YScale = static_cast<uint32_t>(Settings.YScalePerDiv());
    C.YOffset = Settings.YZeroOffset();
    C.LineColor = Settings.Color();
  }
  if (OnChannelChanged) OnChannelChanged(*this, Settings.Number());
}

void TVDXScopeModel::ChannelSignalChanged(TVDXSCopeChaSettings& Settings) {
  {
    std::lock_guard Lock(FLock);
    const size_t N = static_cast<size_t>(Settings.Number());
    FSignals[N] = Settings.Signal();
    const int32_t I = FScopeProcessData.IndexOf(Settings.Signal());
    const TModProcCommand* Cmd = FScopeProcessData.Items(I);
    // Another value's points are not this one's, in the picture as in the buffer.
    if (I != FChannels[N].SourceIndex) {
      if (FPicture) FPicture->Points[N].clear();
      FCapture[N].clear();
    }
    FChannels[N].SetSource(I);
    // Without a command for the index, the divisor falls back to 1, so values are drawn unscaled.
    FChannels[N].Divisor = Cmd ? Cmd->CompFactor : 1;
  }
  if (OnChannelChanged) OnChannelChanged(*this, Settings.Number());
}

}  // namespace vdx
