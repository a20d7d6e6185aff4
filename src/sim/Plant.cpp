#include "sim/Plant.h"

#include <algorithm>
#include <cmath>

namespace vdx::sim {

namespace {
// After this many time constants a change counts as fully reached (e^-30 is far below a unit).
constexpr int SettledLags = 30;
}  // namespace

double TPlant::Reached(int64_t Ms) const {
  const int64_t Moving = Ms - FOptions.DeadMs;
  if (Moving <= 0) return 0;
  if (FOptions.LagMs <= 0) return 1;
  return 1 - std::exp(-static_cast<double>(Moving) / FOptions.LagMs);
}

void TPlant::SetInput(int64_t AtMs, int32_t Value) {
  const double Start = FHasInput ? FInput : FSettled;
  FHasInput = true;
  FInput = Value;
  // Changes that have died away become part of the settled output; the list stays short.
  const int64_t Done = FOptions.DeadMs + int64_t{SettledLags} * FOptions.LagMs;
  std::erase_if(FChanges, [&](const TChange& C) {
    if (AtMs - C.AtMs <= Done) return false;
    FSettled += C.Delta;
    return true;
  });
  if (Value != Start) FChanges.push_back({AtMs, Value - Start});
}

int32_t TPlant::Output(int64_t AtMs) const {
  double Y = FSettled;
  for (const TChange& C : FChanges) Y += C.Delta * Reached(AtMs - C.AtMs);
  return static_cast<int32_t>(std::lround(Y));
}

}  // namespace vdx::sim
