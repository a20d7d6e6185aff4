#include "live/StepTestCsv.h"

#include <cstdio>

#include "base/CsvText.h"
#include "comm/ModCommands.h"
#include "live/ValueColumnTitle.h"

namespace vdx {

std::string StepTestCsv(const TStepTestResult& Result) {
  std::vector<std::string> Fields{"time [ms]", Result.InputName};
  for (const TStepChannel& C : Result.Channels) {
    TModProcCommand Title;
    Title.Name = C.Name;
    Title.PhysUnit = C.Unit;
    Fields.push_back(ValueColumnTitle(Title));
  }
  std::string Text = CsvRecord(Fields);
  char Number[48];
  for (const TStepCycle& Cycle : Result.Cycles) {
    std::snprintf(Number, sizeof Number, "%.1f", Cycle.TimeMs);
    Fields = {Number, std::to_string(Cycle.Input)};
    for (size_t K = 0; K < Result.Channels.size(); ++K) {
      Fields.emplace_back();
      if (K >= Cycle.Raw.size() || !Cycle.Raw[K]) continue;
      std::snprintf(Number, sizeof Number, "%.2f", Result.Channels[K].InUnit(*Cycle.Raw[K]));
      Fields.back() = Number;
    }
    Text += CsvRecord(Fields);
  }
  return Text;
}

}  // namespace vdx
