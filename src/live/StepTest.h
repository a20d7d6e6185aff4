// The step test: drives one remote-controlled input of the module (an analogue input, or one
// bit of the digital input byte) from a start to an end value and back, while up to four
// process values are sampled, and measures each value's response to each step. Remote control
// and the input are always put back as they were, also after an error or a cancel.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "live/StepResponse.h"

namespace vdx {

class TVDXModCommProt;

struct TStepTestSettings {
  bool Digital = false;  // a bit of the digital input byte instead of an analogue input
  int PinCode = 0;       // analogue: the input's pin code (1 to 5)
  int Bit = 0;           // digital: the bit (0 to 7)
  int32_t From = 0;      // start value (digital: 0 or 1)
  int32_t To = 0;        // end value
  int HoldMs = 2000;     // how long each value is held
  int Steps = 1;         // steps after the start value: up, down, up ...
  int IntervalMs = 0;    // sampling interval; 0: the oscilloscope's for the link
  std::vector<std::string> Channels;  // process values to record, one to four
};

inline constexpr int MaxStepChannels = 4;
inline constexpr int MaxSteps = 100;
inline constexpr int MaxHoldMs = 600000;
// Samples a hold must take at least, so that its end tells the settled value.
inline constexpr int MinSamplesPerHold = 5;
inline constexpr int MaxIntervalMs = MaxHoldMs / MinSamplesPerHold;

// Why the settings do not fit the module: scUsage the settings themselves (a name, value or
// range), scModule the module (not identified, no remote control).
enum TStepCheck { scOk, scUsage, scModule };

// A sampled process value of the test.
struct TStepChannel {
  std::string Name;  // the module's spelling
  std::string Unit;
  int32_t Factor = 1;                    // raw value / Factor = value in Unit (0: raw)
  std::vector<TResponseSample> Samples;  // raw values, times from the test's start
  double InUnit(double Raw) const { return Factor ? Raw / Factor : Raw; }
};

// Decimals that show one raw unit of the channel in its unit (at least two).
int ValueDecimals(const TStepChannel& C);

// One sampling cycle: when it began and each channel's raw value (nothing when not read).
struct TStepCycle {
  double TimeMs = 0;
  int32_t Input = 0;  // the input's value in force
  std::vector<std::optional<int32_t>> Raw;
};

struct TStepRecord {
  int32_t From = 0, To = 0;
  double AtMs = 0;                    // when the module had taken the value, from the start
  bool Held = false;                  // the value was held for the whole hold time
  std::vector<TStepFigures> Figures;  // per channel, in raw units, once held
};

enum TStepOutcome {
  soDone,
  soDeclined,   // the user did not want remote control switched on; nothing was sent
  soRefused,    // the settings do not fit the module (Check); nothing was sent
  soCancelled,  // broken off; what was measured so far is kept
  soFailed,     // the module or the link failed
};

struct TStepTestResult {
  TStepOutcome Outcome = soFailed;
  TStepCheck Check = scOk;
  std::string Failure;  // why the test did not finish
  std::string InputName;
  int IntervalMs = 0;  // the sampling interval used
  std::vector<TStepChannel> Channels;
  std::vector<TStepCycle> Cycles;
  std::vector<TStepRecord> Steps;  // the steps made, with the figures of the finished ones
  bool Restored = false;           // remote control and the input are back as before
  std::string RestoreFailure;      // what could not be put back
  bool Ok() const { return Outcome == soDone && Restored; }
};

class TStepTest {
 public:
  TStepTest(TVDXModCommProt& Prot, TStepTestSettings Settings);

  // Asked before remote control is switched on; false declines.
  std::function<bool(const std::string& Question)> OnConfirm;
  // Called between the samples in the test's thread; false cancels the test.
  std::function<bool()> OnProgress;

  // Checks the settings against the identified module; Error tells why they do not fit.
  TStepCheck Check(std::string& Error);
  // Runs the test in the calling thread.
  TStepTestResult Run();
  // Cancels a running test from any thread; the input and remote control are put back.
  void Cancel() { FCancelled = true; }
  // Brings Live up to what the running test has measured: its channels first, then the cycles,
  // samples and steps Live does not hold yet. For a view while the test runs; any thread.
  void TakeProgress(TStepTestResult& Live);

 private:
  using TClock = std::chrono::steady_clock;
  bool Write(int32_t Value, TClock::time_point& At);
  bool Sample(TStepTestResult& Result, TClock::time_point Start);
  // Samples until Until; false when the test is to end (Result tells why).
  bool SampleUntil(TClock::time_point Until, TStepTestResult& Result, TClock::time_point Start);
  // Digital: takes the byte in force once remote control is on as the test's base.
  bool KeepByteInForce();
  bool RestoreInput();
  // Puts remote control back as it was; true when the module confirms it.
  bool RestoreMode();
  void Restore(TStepTestResult& Result);
  void Measure(TStepTestResult& Result) const;
  bool Stopping();

  TVDXModCommProt& FProt;
  TStepTestSettings FSettings;
  std::atomic<bool> FCancelled{false};
  bool FWasRemote = false;
  int32_t FPrevious = 0;  // the input's value (digital: the whole byte) before the test
  uint8_t FByte = 0;      // digital: the byte the test writes, its bit aside
  TClock::time_point FNextSample;
  int FFailedCycles = 0;
  int32_t FInput = 0;                   // the value last written
  std::mutex FProgressLock;             // guards what TakeProgress reads of FRunning
  TStepTestResult* FRunning = nullptr;  // the result of the running test
};

// One value's figures of a step as every view shows them, each with its resolution.
struct TStepFigureTexts {
  std::string DeadTime, RiseTime, Overshoot, SettlingTime, FinalValue;
};
TStepFigureTexts StepFigureTexts(const TStepChannel& C, const TStepFigures& F);

// What is wrong with settings whatever the module (empty when nothing): the number of values,
// a value twice, a digital step's bit and values, equal values, the number of steps. The test
// checks them too; a front-end may ask before it opens the link.
std::string StepSettingsError(const TStepTestSettings& S);

// The question asked before the test switches remote control on.
std::string StepTestQuestion(const std::string& InputName, int32_t From, int32_t To);

}  // namespace vdx
