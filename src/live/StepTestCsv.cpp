/*
 * Turns a step test result into CSV text. A header of time, input and each channel's title from
 * ValueColumnTitle comes first, then one record per sampling cycle with each value scaled by
 * InUnit to ValueDecimals.
 */
#include "live/StepTestCsv.h"

#include "base/CsvText.h"
#include "base/DecimalText.h"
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
  for (const TStepCycle& Cycle : Result.Cycles) {
    Fields = {DecimalText(Cycle.TimeMs, 1), std::to_string(Cycle.Input)};
    for (size_t K = 0; K < Result.Channels.size(); ++K) {
      Fields.emplace_back();
      // A cycle holding fewer raw entries than channels, or a value not read, leaves its field
      // empty, so the columns stay aligned.
      if (K >= Cycle.Raw.size() || !Cycle.Raw[K]) continue;
      Fields.back() =
          DecimalText(Result.Channels[K].InUnit(*Cycle.Raw[K]), ValueDecimals(Result.Channels[K]));
    }
    Text += CsvRecord(Fields);
  }
  return Text;
}

}  // namespace vdx
