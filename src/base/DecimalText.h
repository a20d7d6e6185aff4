// Decimal numbers as text: written with a decimal point whatever the locale, as JSON and CSV
// files take them; read from what a person typed.
#pragma once

#include <string>

namespace vdx {

// Value rounded to Decimals decimals, with a '.' as the decimal point.
std::string DecimalText(double Value, int Decimals);

// Optional blanks, an optional sign, digits with at most one decimal separator ('.' or
// LocalPoint, the user's locale's), optional blanks; at least one digit. No group separators
// and no exponent: "1,234" in a locale with a decimal point is refused, not read as 1234.
// Returns false (Value untouched) for any other text.
bool TryDecimalText(const std::string& Text, double& Value, const std::string& LocalPoint = ".");

}  // namespace vdx
