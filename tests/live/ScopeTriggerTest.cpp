// The oscilloscope's trigger: edges and levels, status bits, the pre-trigger share of the
// picture, the interpolated instant, and what Normal, Single and Off do with the picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "comm/ModCommands.h"
#include "live/ScopeModel.h"
#include "live/ScopeTrigger.h"

namespace vdx {
namespace {

constexpr TDateTime T0 = 45000.25;

TDateTime At(double Ms) { return T0 + Ms / MsPerDay; }

TTriggerInput Cycle(double Ms, std::optional<double> Ch1, std::optional<uint16_t> Mask = {}) {
  TTriggerInput In;
  In.Time = At(Ms);
  In.Values[0] = Ch1;
  In.StatusMask = Mask;
  return In;
}

TEST(ScopeTrigger, EdgesCrossTheLevelStrictlyFromTheOldSide) {
  struct {
    TTriggerEdge Edge;
    double Level, Previous, Current;
    bool Hit, Rising;
    double Fraction;
  } const Cases[] = {
      {teRising, 50, 40, 60, true, true, 0.5},     // through the level
      {teRising, 50, 40, 50, true, true, 1.0},     // reaching it counts
      {teRising, 50, 50, 60, false, false, 0},     // leaving it does not
      {teRising, 50, 60, 40, false, false, 0},     // the other edge
      {teRising, -25, -30, -20, true, true, 0.5},  // below zero
      {teRising, 50, 20, 120, true, true, 0.3},   {teFalling, 50, 60, 40, true, false, 0.5},
      {teFalling, 50, 60, 50, true, false, 1.0},  {teFalling, 50, 50, 40, false, false, 0},
      {teFalling, 50, 40, 60, false, false, 0},   {teEither, 50, 40, 60, true, true, 0.5},
      {teEither, 50, 60, 40, true, false, 0.5},   {teEither, 50, 55, 60, false, false, 0},
  };
  for (const auto& C : Cases) {
    TScopeTrigger T;
    TTriggerSettings S;
    S.Mode = tgNormal;
    S.Edge = C.Edge;
    S.Level = C.Level;
    T.SetSettings(S);
    ASSERT_FALSE(T.Feed(Cycle(0, C.Previous), 1000).Hit);
    const auto Step = T.Feed(Cycle(100, C.Current), 1000);
    const std::string Case = std::to_string(C.Previous) + " -> " + std::to_string(C.Current);
    ASSERT_EQ(Step.Hit.has_value(), C.Hit) << Case;
    if (!C.Hit) {
      EXPECT_EQ(T.State(), tsWaiting) << Case;
      continue;
    }
    EXPECT_EQ(T.State(), tsTriggered) << Case;
    EXPECT_EQ(Step.Hit->Rising, C.Rising) << Case;
    EXPECT_NEAR(Step.Hit->Fraction, C.Fraction, 1e-12) << Case;
    EXPECT_NEAR((Step.Hit->Time - T0) * MsPerDay, 100 * C.Fraction, 1e-3) << Case;
    EXPECT_EQ(Step.Hit->BeforeValue, C.Previous);
    EXPECT_EQ(Step.Hit->AfterValue, C.Current);
  }
}

TEST(ScopeTrigger, AStatusBitTriggersMidwayWhenItChanges) {
  struct {
    TTriggerEdge Edge;
    std::vector<std::optional<uint16_t>> Masks;
    int HitAt;  // the cycle that finds the change, -1 for none
    bool Rising;
  } const Cases[] = {
      {teRising, {0x0001, 0x0009}, 1, true},            // bit 3 becomes active
      {teFalling, {0x0009, 0x0001}, 1, false},          // and inactive
      {teRising, {0x0009, 0x0001, 0x0008}, 2, true},    // not on the way down
      {teRising, {0x0000, 0x0004, 0x0006}, -1, false},  // other bits change
      {teRising, {0x0000, {}, 0x0008}, -1, false},      // no status word read: no edge across it
  };
  for (const auto& C : Cases) {
    TScopeTrigger T;
    TTriggerSettings S;
    S.Mode = tgSingle;
    S.Source = skStatusBit;
    S.StatusBit = 3;
    S.Edge = C.Edge;
    T.SetSettings(S);
    int HitAt = -1;
    for (size_t I = 0; I < C.Masks.size(); ++I) {
      // The channels' values do not matter to a status bit.
      const auto Step = T.Feed(Cycle(100.0 * I, 50.0 * I, C.Masks[I]), 1000);
      if (!Step.Hit) continue;
      HitAt = static_cast<int>(I);
      EXPECT_EQ(Step.Hit->Rising, C.Rising);
      EXPECT_NEAR((Step.Hit->Time - T0) * MsPerDay, 100.0 * I - 50, 1e-3);
    }
    EXPECT_EQ(HitAt, C.HitAt) << C.Masks.size();
  }
  EXPECT_EQ(TriggerEdgeText(skStatusBit, true), "becomes active");
  EXPECT_EQ(TriggerEdgeText(skChannel, false), "falling");
}

// An oscilloscope with process value W (CompFactor 10) on channel 1 (X unused), 1000 x 600
// pixels, a 1000 ms wide screen sampled every 100 ms.
struct TTriggerRig {
  TTriggerRig() {
    TModProcessData List;
    for (const char* Name : {"W", "X"}) {
      auto Cmd = std::make_unique<TModProcCommand>();
      Cmd->Name = Name;
      Cmd->CompFactor = Name[0] == 'W' ? 10 : 1;
      List.Add(std::move(Cmd));
    }
    Model.SetProcessData(&List);
    Model.Channel(1).SetSignal("W");
    Model.SetTimeScalePerDiv(100);
    Model.SetDataSampleRate(100);
    Model.SetRunScope(true);
    Model.OnTrigger = [this](const TTriggerHit& Hit, const std::string& Source,
                             const std::string& Edge) {
      Hits.push_back(Hit);
      Texts.push_back(Source + " " + Edge);
    };
    Model.OnTriggerStateChanged = [this](TTriggerState S) { States.push_back(S); };
  }
  // One cycle with raw value Raw on channel 1.
  void Take(int32_t Raw) {
    const TASCIIProcDataObj S(At(100.0 * Cycles++), Raw);
    Model.AddScopeSamples(&S, nullptr, nullptr, nullptr);
  }
  void Arm(TTriggerMode Mode, int PreTrigger, double Level = 50) {
    TTriggerSettings S;
    S.Mode = Mode;
    S.Level = Level;
    S.PreTrigger = PreTrigger;
    Model.SetTriggerSettings(S);
    States.clear();
  }

  TVDXScopeModel Model;
  int Cycles = 0;
  std::vector<TTriggerHit> Hits;
  std::vector<std::string> Texts;
  std::vector<TTriggerState> States;
};

TEST(ScopeTrigger, TheLevelIsInShownUnitsAndThePictureHoldsThePreTriggerShare) {
  struct {
    int PreTrigger;
    int MarkerX;           // x0 70 plus the share of 860 pixels
    int CyclesToComplete;  // after the sample behind the crossing, 50 ms past the instant
  } const Cases[] = {{0, 70, 10}, {30, 328, 7}, {90, 844, 1}};
  for (const auto& C : Cases) {
    TTriggerRig R;
    R.Arm(tgSingle, C.PreTrigger);
    for (int I = 0; I < 11; ++I) R.Take(100);  // 10 shown
    R.Take(400);
    EXPECT_TRUE(R.Hits.empty());
    R.Take(600);  // 40 to 60 shown: the level 50 is crossed halfway
    ASSERT_EQ(R.Hits.size(), 1u);
    EXPECT_EQ(R.Texts[0], "W rising");
    EXPECT_NEAR((R.Hits[0].Time - T0) * MsPerDay, 1150, 1e-3);
    EXPECT_EQ(R.Model.TriggerState(), tsTriggered);
    for (int I = 1; I < C.CyclesToComplete; ++I) R.Take(700);
    EXPECT_EQ(R.Model.TriggerState(), tsTriggered) << C.PreTrigger;
    EXPECT_FALSE(R.Model.PictureHit());
    R.Take(700);
    EXPECT_EQ(R.Model.TriggerState(), tsStopped) << C.PreTrigger;
    EXPECT_EQ(R.States, (std::vector<TTriggerState>{tsTriggered, tsStopped}));

    const TScopeFrame F = R.Model.BuildFrame(1000, 600);
    ASSERT_EQ(F.TriggerX, C.MarkerX);
    EXPECT_EQ(F.MarkerColor, R.Model.Channel(1).Color());
    ASSERT_EQ(F.Traces.size(), 1u);
    const auto& P = F.Traces[0].Points;
    // The samples around the instant lie half a sample period (43 pixels) either side of the
    // marker; the picture reaches from the left grid edge to the right one.
    ASSERT_GE(P.size(), static_cast<size_t>(C.CyclesToComplete + 2));
    const size_t After = P.size() - 1 - static_cast<size_t>(C.CyclesToComplete);
    EXPECT_EQ(P[After].X, C.MarkerX + 43) << C.PreTrigger;
    EXPECT_EQ(P[After - 1].X, std::max(C.MarkerX - 43, 70)) << C.PreTrigger;  // in the grid
    EXPECT_EQ(P.back().X, 930);
    EXPECT_EQ(P.front().X, 70) << C.PreTrigger;
    // Cut at the edges: nothing beyond them is drawn along the border.
    const auto On = [&P](int X) {
      return std::count_if(P.begin(), P.end(), [X](const TScopePoint& Q) { return Q.X == X; });
    };
    EXPECT_EQ(On(70), 1) << C.PreTrigger;
    EXPECT_EQ(On(930), 1) << C.PreTrigger;
  }
}

TEST(ScopeTrigger, NormalReplacesThePictureSingleFreezesItOffDrawsTheRunningTraces) {
  struct {
    TTriggerMode Mode;
    size_t Hits;
    TTriggerState StateAfter;
    bool SecondPicture;
  } const Cases[] = {
      {tgOff, 0, tsIdle, false}, {tgNormal, 2, tsWaiting, true}, {tgSingle, 1, tsStopped, false}};
  for (const auto& C : Cases) {
    TTriggerRig R;
    R.Arm(C.Mode, 50);
    EXPECT_FALSE(R.Model.WantsStatusWord());
    // Two rising crossings of 50, each followed by more than a screen's half.
    for (int Round = 0; Round < 2; ++Round)
      for (int32_t Raw : {0, 1000, 1000, 1000, 1000, 1000, 1000, 0, 0}) R.Take(Raw);
    EXPECT_EQ(R.Hits.size(), C.Hits) << C.Mode;
    EXPECT_EQ(R.Model.TriggerState(), C.StateAfter) << C.Mode;
    const auto Hit = R.Model.PictureHit();
    EXPECT_EQ(Hit.has_value(), C.Mode != tgOff);
    if (Hit) {
      EXPECT_NEAR((Hit->Time - T0) * MsPerDay, C.SecondPicture ? 950 : 50, 1e-3);
    }

    const TScopeFrame Before = R.Model.BuildFrame(1000, 600);
    EXPECT_EQ(Before.TriggerX.has_value(), C.Mode != tgOff);
    R.Take(400);
    const TScopeFrame Later = R.Model.BuildFrame(1000, 600);
    // Only the running traces move on; a triggered picture stays until the next capture.
    EXPECT_EQ(Later.Traces[0].Points.back().Y == Before.Traces[0].Points.back().Y, C.Mode != tgOff);
  }
}

TEST(ScopeTrigger, ArmingRebindingAndEmptiedBuffersStartAfresh) {
  TTriggerRig R;
  R.Arm(tgSingle, 50);
  for (int32_t Raw : {0, 1000, 1000, 1000, 1000, 1000, 1000}) R.Take(Raw);
  ASSERT_EQ(R.Model.TriggerState(), tsStopped);
  ASSERT_FALSE(R.Model.BuildFrame(1000, 600).Traces[0].Points.empty());
  // Another value on the channel: W's points are not drawn as X's.
  R.Model.Channel(1).SetSignal("X");
  EXPECT_TRUE(R.Model.BuildFrame(1000, 600).Traces[0].Points.empty());
  R.Model.Channel(1).SetSignal("W");
  // Re-armed by the user: the running traces until the next capture, which starts from the
  // samples taken after arming.
  R.Take(0);
  R.Model.ArmTrigger();
  EXPECT_EQ(R.Model.TriggerState(), tsWaiting);
  EXPECT_FALSE(R.Model.BuildFrame(1000, 600).TriggerX);
  R.Take(1000);
  EXPECT_EQ(R.Hits.size(), 1u);
  // A capture cut off by emptied buffers is dropped, and no crossing spans the gap.
  R.Take(0);
  R.Take(1000);
  ASSERT_EQ(R.Model.TriggerState(), tsTriggered);
  R.Model.ClearChannels();
  EXPECT_EQ(R.Model.TriggerState(), tsWaiting);
  R.Take(0);
  R.Model.ClearChannels();
  R.Take(1000);
  EXPECT_EQ(R.Hits.size(), 2u);
  // A status bit source asks the cycle for the status word; its mask goes to the next samples.
  TTriggerSettings S = R.Model.TriggerSettings();
  S.Source = skStatusBit;
  S.StatusBit = 1;
  S.BitName = "ERROR";
  R.Model.SetTriggerSettings(S);
  EXPECT_TRUE(R.Model.WantsStatusWord());
  R.Model.NewScopeStatus(0x0000);
  R.Take(0);
  R.Model.NewScopeStatus(0x0002);
  R.Take(0);
  ASSERT_EQ(R.Hits.size(), 3u);
  EXPECT_EQ(R.Texts.back(), "ERROR becomes active");
}

}  // namespace
}  // namespace vdx
