#include "live/StepTest.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "base/DecimalText.h"
#include "base/TextUtil.h"
#include "comm/Baudrate.h"
#include "comm/ModCommProt.h"
#include "comm/ReplyParser.h"
#include "params/ParameterFiles.h"

namespace vdx {

namespace {

// Longest sleep between checks for a cancel.
constexpr auto CancelSlice = std::chrono::milliseconds(20);
// Sampling cycles in a row without a value before the test gives up.
constexpr int MaxFailedCycles = 4;

// How long putting the input and remote control back is tried.
constexpr auto RestorePatience = std::chrono::seconds(3);

constexpr const char* LinkLostText = "The link to the module was lost.";

double MsBetween(std::chrono::steady_clock::time_point From,
                 std::chrono::steady_clock::time_point To) {
  return std::chrono::duration<double, std::milli>(To - From).count();
}

// The samples from FromMs up to ToMs, with times counted from FromMs.
std::vector<TResponseSample> Window(const std::vector<TResponseSample>& Samples, double FromMs,
                                    double ToMs) {
  std::vector<TResponseSample> Part;
  for (const TResponseSample& S : Samples)
    if (S.TimeMs >= FromMs && S.TimeMs < ToMs) Part.push_back({S.TimeMs - FromMs, S.Value});
  return Part;
}

// The mean time between the samples; Default with fewer than two.
double MeanSpacing(const std::vector<TResponseSample>& Samples, double Default) {
  if (Samples.size() < 2) return Default;
  return (Samples.back().TimeMs - Samples.front().TimeMs) / static_cast<double>(Samples.size() - 1);
}

// Runs a function when its scope ends by any way.
class TOnExit {
 public:
  explicit TOnExit(std::function<void()> Work) : FWork(std::move(Work)) {}
  ~TOnExit() { FWork(); }
  TOnExit(const TOnExit&) = delete;
  TOnExit& operator=(const TOnExit&) = delete;

 private:
  std::function<void()> FWork;
};

}  // namespace

TStepFigureTexts StepFigureTexts(const TStepChannel& C, const TStepFigures& F) {
  TStepFigureTexts T;
  T.DeadTime = StepTimeText(F.DeadTimeMs, F.ResolutionMs);
  // The rise time's 90 % is taken of where a value not settled had got to.
  T.RiseTime = StepTimeText(F.RiseTimeMs, F.ResolutionMs) +
               (F.Settled || !F.RiseTimeMs ? "" : ", not settled");
  T.SettlingTime = F.Settled ? StepTimeText(F.SettlingTimeMs, F.ResolutionMs) : "not settled";
  // As many decimals as tell the resolution (one to three).
  const double Overshoot = std::max(OvershootResolutionPercent(F), 0.001);
  const int Decimals = std::clamp(static_cast<int>(std::ceil(-std::log10(Overshoot))), 1, 3);
  T.Overshoot = DecimalText(F.OvershootPercent, Decimals) + " % (+/- " +
                DecimalText(Overshoot, Decimals) + " %)";
  const std::string Unit = C.Unit.empty() ? "" : " " + C.Unit;
  T.FinalValue = DecimalText(C.InUnit(F.FinalValue), ValueDecimals(C)) + Unit + " (+/- " +
                 DecimalText(C.InUnit(1), ValueDecimals(C)) + Unit + ")" +
                 (F.Settled ? "" : ", not settled");
  return T;
}

int ValueDecimals(const TStepChannel& C) {
  // Two decimals as every process value is shown; more when one raw unit is finer.
  int Decimals = 2;
  for (int32_t Factor = std::abs(C.Factor); Factor > 100; Factor /= 10) ++Decimals;
  return Decimals;
}

std::string StepTestQuestion(const std::string& InputName, int32_t From, int32_t To) {
  return "Attention! You will enable remote control!!!\n"
         "The step test then drives " +
         InputName + " between " + std::to_string(From) + " and " + std::to_string(To) +
         " and puts it back afterwards.\n"
         "Are you really sure that you want to continue?";
}

TStepTest::TStepTest(TVDXModCommProt& Prot, TStepTestSettings Settings)
    : FProt(Prot), FSettings(std::move(Settings)) {}

TStepCheck TStepTest::Check(std::string& Error) {
  if (!FProt.PortOpen() || !FProt.ModuleDataValid()) {
    Error = NoModuleText;
    return scModule;
  }
  if (!FProt.RemoteCtrlSupported()) {
    Error = "the module has no remote control";
    return scModule;
  }
  const TStepTestSettings& S = FSettings;
  if (Error = StepSettingsError(S); !Error.empty()) return scUsage;
  for (const std::string& Name : S.Channels)
    if (FProt.ProcessData().IndexOf(Name) < 0) {
      Error = "the module has no process value '" + Name + "'";
      return scUsage;
    }
  if (!S.Digital) {
    int32_t Min, Max;
    if (!FProt.RemoteCtrlList().GetPinRange(S.PinCode, Min, Max)) {
      Error = "the module has no remote input with pin code " + std::to_string(S.PinCode);
      return scUsage;
    }
    if (S.From < Min || S.From > Max || S.To < Min || S.To > Max) {
      Error = "the values must lie within " + std::to_string(Min) + ".." + std::to_string(Max);
      return scUsage;
    }
  }
  const int Minimum = ScopeSamplingIntervalMs(FProt.BaudRate(), FProt.TransferMode());
  if (FSettings.IntervalMs == 0) FSettings.IntervalMs = Minimum;
  if (S.IntervalMs < Minimum) {
    Error = "the sampling interval must be at least " + std::to_string(Minimum) +
            " ms at this baud rate";
    return scUsage;
  }
  if (S.IntervalMs > MaxIntervalMs) {
    Error = "the sampling interval must lie within " + std::to_string(Minimum) + ".." +
            std::to_string(MaxIntervalMs) + " ms";
    return scUsage;
  }
  if (S.HoldMs < MinSamplesPerHold * S.IntervalMs || S.HoldMs > MaxHoldMs) {
    Error = "the hold time must lie within " + std::to_string(MinSamplesPerHold * S.IntervalMs) +
            ".." + std::to_string(MaxHoldMs) + " ms (at least " +
            std::to_string(MinSamplesPerHold) + " sampling intervals)";
    return scUsage;
  }
  return scOk;
}

std::string StepSettingsError(const TStepTestSettings& S) {
  if (S.Channels.empty() || S.Channels.size() > MaxStepChannels)
    return "a step test records one to four process values";
  for (size_t K = 0; K < S.Channels.size(); ++K)
    for (size_t Earlier = 0; Earlier < K; ++Earlier)
      if (SameTextNoCase(S.Channels[Earlier], S.Channels[K]))
        return "the process value '" + S.Channels[K] + "' is recorded once";
  if (S.Digital && (S.Bit < 0 || S.Bit > 7 || S.From < 0 || S.From > 1 || S.To < 0 || S.To > 1))
    return "a digital step goes from 0 to 1 or from 1 to 0 on one of the bits D0 to D7";
  if (S.From == S.To) return "the start and the end value are the same";
  if (S.Steps < 1 || S.Steps > MaxSteps)
    return "the number of steps must lie within 1.." + std::to_string(MaxSteps);
  return "";
}

bool TStepTest::Stopping() {
  if (!FCancelled && OnProgress && !OnProgress()) FCancelled = true;
  return FCancelled;
}

bool TStepTest::Write(int32_t Value, TClock::time_point& At) {
  if (FSettings.Digital) {
    const uint8_t Bit = static_cast<uint8_t>(1u << FSettings.Bit);
    uint8_t State = static_cast<uint8_t>(Value ? FByte | Bit : FByte & ~Bit);
    const uint8_t Sent = State;
    FInput = Value;
    return FProt.SetDigitalInputs(State, &At) && State == Sent;
  }
  int32_t Read = Value;
  FInput = Value;
  return FProt.SetAnalogInput(FSettings.PinCode, Read, &At) && Read == Value;
}

bool TStepTest::Sample(TStepTestResult& Result, TClock::time_point Start) {
  bool Failed = false;
  std::string Reply, Name;
  std::vector<std::string> Scratch;
  TStepCycle Cycle;
  Cycle.TimeMs = MsBetween(Start, TClock::now());
  Cycle.Input = FInput;
  std::vector<TResponseSample> Samples;
  for (const TStepChannel& C : Result.Channels) {
    const TClock::time_point Asked = TClock::now();
    int32_t Value = 0;
    const bool Read = FProt.SendCommand(C.Name + "\r", C.Name, ">", Reply,
                                        TVDXModCommProt::ProcessValueTimeoutMs) &&
                      ParseCommandInteger(Reply, C.Name, Name, Scratch, Value);
    // The value stands for the middle of its exchange.
    const TClock::time_point Answered = TClock::now();
    Samples.push_back({MsBetween(Start, Asked) + MsBetween(Asked, Answered) / 2, double(Value)});
    Cycle.Raw.push_back(Read ? std::optional<int32_t>(Value) : std::nullopt);
    Failed |= !Read;
  }
  {
    std::lock_guard Lock(FProgressLock);
    for (size_t K = 0; K < Samples.size(); ++K)
      if (Cycle.Raw[K]) Result.Channels[K].Samples.push_back(Samples[K]);
    Result.Cycles.push_back(std::move(Cycle));
  }
  FFailedCycles = Failed ? FFailedCycles + 1 : 0;
  if (!FProt.PortOpen()) {
    Result.Failure = LinkLostText;
    return false;
  }
  if (FFailedCycles >= MaxFailedCycles) {
    Result.Failure = "the process values did not answer in four sampling cycles in a row";
    return false;
  }
  return true;
}

bool TStepTest::SampleUntil(TClock::time_point Until, TStepTestResult& Result,
                            TClock::time_point Start) {
  const auto Interval = std::chrono::milliseconds(FSettings.IntervalMs);
  for (;;) {
    if (Stopping()) return false;
    const TClock::time_point Now = TClock::now();
    if (Now >= Until) return true;
    if (Now < FNextSample) {
      std::this_thread::sleep_until(std::min({FNextSample, Until, Now + CancelSlice}));
      continue;
    }
    // Missed cycles are not caught up: the next one follows one interval after this one.
    FNextSample = std::max(FNextSample + Interval, Now);
    if (!Sample(Result, Start)) return false;
  }
}

TStepTestResult TStepTest::Run() {
  TStepTestResult Result;
  std::string Error;
  Result.Check = Check(Error);
  if (Result.Check != scOk) {
    Result.Outcome = soRefused;
    Result.Failure = Error;
    Result.Restored = true;
    return Result;
  }
  const TStepTestSettings& S = FSettings;
  Result.IntervalMs = S.IntervalMs;
  Result.InputName =
      S.Digital ? "D" + std::to_string(S.Bit) : FProt.RemoteCtrlList().FindByPin(S.PinCode)->Name;
  for (const std::string& Name : S.Channels) {
    const TModProcCommand* Cmd = FProt.ProcessData().Items(FProt.ProcessData().IndexOf(Name));
    Result.Channels.push_back({Cmd->Name, Cmd->PhysUnit, Cmd->CompFactor, {}});
  }
  // A view follows the result while the test runs; it grows under the lock.
  {
    std::lock_guard Lock(FProgressLock);
    FRunning = &Result;
  }
  TOnExit Unshare([this] {
    std::lock_guard Lock(FProgressLock);
    FRunning = nullptr;
  });
  if (OnConfirm && !OnConfirm(StepTestQuestion(Result.InputName, S.From, S.To))) {
    Result.Outcome = soDeclined;
    Result.Restored = true;
    return Result;
  }

  // What is to be put back. Nothing has changed yet when these reads fail.
  FWasRemote = FProt.RemoteCtrlEnabled();
  uint8_t Byte = 0;
  const bool PreviousRead =
      S.Digital ? FProt.ReadDigitalInputs(Byte) : FProt.ReadRemoteCtrlValue(S.PinCode, FPrevious);
  if (!PreviousRead) {
    Result.Failure = FProt.PortOpen() ? "the module did not tell the value of " + Result.InputName
                                      : LinkLostText;
    Result.Restored = true;
    return Result;
  }
  if (S.Digital) FPrevious = FByte = Byte;

  {
    // Remote control and the input go back when the test ends by any way.
    TOnExit Guard([&] { Restore(Result); });
    FProt.SetRemoteCtrlEnabled(true);
    TClock::time_point At;
    if (!FProt.RemoteCtrlActive() || !FProt.RemoteCtrlEnabled()) {
      Result.Failure = "the module did not switch remote control on";
    } else if (!KeepByteInForce()) {
      Result.Failure = "the module did not tell the value of " + Result.InputName;
    } else if (!Write(S.From, At)) {
      Result.Failure =
          "the module did not take " + std::to_string(S.From) + " on " + Result.InputName;
    } else {
      const TClock::time_point Start = At;
      FNextSample = Start;
      bool Going = SampleUntil(Start + std::chrono::milliseconds(S.HoldMs), Result, Start);
      for (int K = 1; Going && K <= S.Steps; ++K) {
        const int32_t From = K % 2 ? S.From : S.To, To = K % 2 ? S.To : S.From;
        if (!Write(To, At)) {
          Result.Failure = FProt.PortOpen() ? "the module did not take " + std::to_string(To) +
                                                  " on " + Result.InputName
                                            : LinkLostText;
          break;
        }
        {
          std::lock_guard Lock(FProgressLock);
          Result.Steps.push_back({From, To, MsBetween(Start, At), false, {}});
        }
        Going = SampleUntil(At + std::chrono::milliseconds(S.HoldMs), Result, Start);
        std::lock_guard Lock(FProgressLock);
        Result.Steps.back().Held = Going;
      }
      if (Going && Result.Failure.empty()) Result.Outcome = soDone;
    }
  }
  if (Result.Outcome != soDone && FCancelled) {
    Result.Outcome = soCancelled;
    Result.Failure = "The step test was cancelled.";
  }
  {
    std::lock_guard Lock(FProgressLock);
    Measure(Result);
  }
  return Result;
}

void TStepTest::TakeProgress(TStepTestResult& Live) {
  std::lock_guard Lock(FProgressLock);
  if (!FRunning) return;
  const TStepTestResult& R = *FRunning;
  if (Live.Channels.size() != R.Channels.size()) {
    Live = {};
    Live.InputName = R.InputName;
    Live.IntervalMs = R.IntervalMs;
    for (const TStepChannel& C : R.Channels)
      Live.Channels.push_back({C.Name, C.Unit, C.Factor, {}});
  }
  // What Live does not hold yet.
  auto Append = [](auto& To, const auto& From) {
    if (From.size() > To.size()) To.insert(To.end(), From.begin() + To.size(), From.end());
  };
  for (size_t K = 0; K < Live.Channels.size(); ++K)
    Append(Live.Channels[K].Samples, R.Channels[K].Samples);
  Append(Live.Cycles, R.Cycles);
  Append(Live.Steps, R.Steps);
}

bool TStepTest::KeepByteInForce() {
  // Once remote control is on, the module's byte is in force: the other bits keep that state,
  // and it is the state put back (a module may reset the byte when the mode goes on).
  if (!FSettings.Digital || FWasRemote) return true;
  uint8_t Byte = 0;
  if (!FProt.ReadDigitalInputs(Byte)) return false;
  FPrevious = FByte = Byte;
  return true;
}

bool TStepTest::RestoreInput() {
  if (FSettings.Digital) {
    uint8_t State = static_cast<uint8_t>(FPrevious);
    return FProt.SetDigitalInputs(State) && State == FPrevious;
  }
  int32_t Value = FPrevious;
  return FProt.SetAnalogInput(FSettings.PinCode, Value) && Value == FPrevious;
}

bool TStepTest::RestoreMode() {
  if (!FWasRemote) FProt.SetRemoteCtrlEnabled(false);
  // A silent module also reads as off: off is believed only when it answers.
  return FProt.RemoteCtrlEnabled() == FWasRemote && FProt.PingModule();
}

void TStepTest::Restore(TStepTestResult& Result) {
  // A module that stopped answering for a while is given time to come back. The input goes
  // back first, while remote control still lets it be written.
  const TClock::time_point GiveUp = TClock::now() + RestorePatience;
  bool InputBack = false, ModeBack = false;
  while (!(InputBack && ModeBack) && FProt.PortOpen()) {
    InputBack = InputBack || RestoreInput();
    if (InputBack) ModeBack = RestoreMode();
    if (TClock::now() >= GiveUp) break;
  }
  // An input that cannot be put back must not stay in force: remote control goes off anyway
  // when it was off.
  if (!InputBack && FProt.PortOpen()) ModeBack = RestoreMode();
  Result.Restored = InputBack && ModeBack;
  const std::string MayKeep = Result.InputName + " may keep the value of the test.";
  if (!FProt.PortOpen())
    // The loss is told once: in the failure when it ended the test.
    Result.RestoreFailure =
        (Result.Failure == LinkLostText ? "" : std::string(LinkLostText) + " ") +
        "Remote control may still be on, " + MayKeep;
  else if (!ModeBack && !FWasRemote)
    Result.RestoreFailure =
        "The module did not switch remote control off again. Remote control may still be on" +
        (InputBack ? std::string(".") : ", " + MayKeep);
  else if (!ModeBack)
    Result.RestoreFailure = "The module did not confirm that remote control is still on.";
  else if (!InputBack)
    Result.RestoreFailure = Result.InputName + " could not be set back to " +
                            std::to_string(FPrevious) +
                            (FWasRemote ? "." : "; remote control is off again.");
}

void TStepTest::Measure(TStepTestResult& Result) const {
  const double Interval = FSettings.IntervalMs;
  for (size_t K = 0; K < Result.Steps.size(); ++K) {
    TStepRecord& Step = Result.Steps[K];
    if (!Step.Held) continue;
    const double Before = K ? Result.Steps[K - 1].AtMs : 0;
    const double After = Step.AtMs + FSettings.HoldMs;
    for (const TStepChannel& C : Result.Channels) {
      const auto Response = Window(C.Samples, Step.AtMs, After);
      const double Initial = SettledValue(Window(C.Samples, Before, Step.AtMs));
      // The sampling may have been slower than asked, never finer.
      const double Resolution = std::max(Interval, MeanSpacing(Response, Interval));
      Step.Figures.push_back(MeasureStep(Response, Initial, Resolution));
    }
  }
}

}  // namespace vdx
