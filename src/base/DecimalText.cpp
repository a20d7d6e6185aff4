#include "base/DecimalText.h"

#include <charconv>

namespace vdx {

std::string DecimalText(double Value, int Decimals) {
  char Buf[64];
  const auto Result =
      std::to_chars(Buf, Buf + sizeof Buf, Value, std::chars_format::fixed, Decimals);
  return Result.ec == std::errc() ? std::string(Buf, Result.ptr) : std::string("0");
}

}  // namespace vdx
