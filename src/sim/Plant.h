// A plant for step tests: a process value that follows an input through a dead time and a
// first-order lag, computed exactly from the input's history, so measured figures can be
// checked against known answers.
#pragma once

#include <cstdint>
#include <vector>

namespace vdx::sim {

struct TPlantOptions {
  int LagMs = 0;   // time constant of the first-order lag; 0: none
  int DeadMs = 0;  // dead time before the output starts to move
  bool Enabled() const { return LagMs > 0 || DeadMs > 0; }
};

// The plant of the demo module that "vdxtool --demo" and "vdxctl --demo" start.
inline constexpr TPlantOptions DemoPlant{300, 100};

class TPlant {
 public:
  // Starts settled at Value.
  TPlant(TPlantOptions Options, int32_t Value) : FOptions(Options), FSettled(Value) {}

  // The input becomes Value at AtMs (times never go back).
  void SetInput(int64_t AtMs, int32_t Value);
  // The output at AtMs, rounded to a whole raw unit.
  int32_t Output(int64_t AtMs) const;

 private:
  struct TChange {
    int64_t AtMs;
    double Delta;
  };
  // The share of a change made Ms after it that has reached the output.
  double Reached(int64_t Ms) const;

  TPlantOptions FOptions;
  double FSettled;     // the output once every remembered change has died away
  int32_t FInput = 0;  // the last input
  bool FHasInput = false;
  std::vector<TChange> FChanges;  // changes that have not yet fully reached the output
};

}  // namespace vdx::sim
