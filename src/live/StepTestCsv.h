// A step test's samples as RFC 4180 CSV, for vdxctl and the step test dialog alike.
#pragma once

#include <string>

#include "live/StepTest.h"

namespace vdx {

// A header row "time [ms]", the input, each channel's title, then one record per sampling
// cycle: its time from the test's start, the input's value in force and each channel's value
// in its unit (two decimals; empty when not read). CR LF line ends; texts in ISO-8859-1.
std::string StepTestCsv(const TStepTestResult& Result);

}  // namespace vdx
