/*
 * Converts between doubles and decimal text with std::to_chars and std::from_chars, which ignore
 * the locale; reading first rewrites the typed text into the plain form that from_chars accepts.
 */
#include "base/DecimalText.h"

#include <charconv>
#include <cmath>

namespace vdx {

std::string DecimalText(double Value, int Decimals) {
  char Buf[64];
  const auto Result =
      std::to_chars(Buf, Buf + sizeof Buf, Value, std::chars_format::fixed, Decimals);
  // A failed conversion, such as a value too long for the 64-character buffer, gives "0".
  return Result.ec == std::errc() ? std::string(Buf, Result.ptr) : std::string("0");
}

bool TryDecimalText(const std::string& Text, double& Value, const std::string& LocalPoint) {
  size_t I = Text.find_first_not_of(' ');
  const size_t End = Text.find_last_not_of(' ') + 1;
  if (I == std::string::npos) return false;
  // The text rewritten as from_chars reads it: digits and a '.', the sign in front.
  std::string Plain;
  if (Text[I] == '-' || Text[I] == '+') {
    if (Text[I] == '-') Plain += '-';
    // A '+' is dropped because from_chars does not accept one.
    ++I;
  }
  bool Digit = false, Point = false;
  while (I < End) {
    if (Text[I] >= '0' && Text[I] <= '9') {
      Plain += Text[I++];
      Digit = true;
      continue;
    }
    const size_t Length =
        Text[I] == '.' ? 1
        : !LocalPoint.empty() && Text.compare(I, LocalPoint.size(), LocalPoint) == 0
            ? LocalPoint.size()
            : 0;
    // With LocalPoint ",", the text " -1,5 " becomes "-1.5"; a second separator or any other
    // character fails.
    if (Length == 0 || Point) return false;
    Plain += '.';
    Point = true;
    I += Length;
  }
  if (!Digit) return false;
  double Read = 0;
  const auto Result = std::from_chars(Plain.data(), Plain.data() + Plain.size(), Read);
  if (Result.ec != std::errc() || Result.ptr != Plain.data() + Plain.size() || !std::isfinite(Read))
    return false;
  Value = Read;
  return true;
}

}  // namespace vdx
