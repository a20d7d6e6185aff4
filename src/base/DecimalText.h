// Numbers with a decimal point whatever the locale, as JSON and CSV files take them.
#pragma once

#include <string>

namespace vdx {

// Value rounded to Decimals decimals, with a '.' as the decimal point.
std::string DecimalText(double Value, int Decimals);

}  // namespace vdx
