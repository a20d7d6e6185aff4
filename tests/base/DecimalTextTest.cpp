// Decimal numbers a person typed: the locale's decimal separator and a point both read, and
// nothing else is passed off as a number.
#include <gtest/gtest.h>

#include "base/DecimalText.h"

namespace vdx {
namespace {

TEST(DecimalText, ReadsThePointAndTheLocalSeparator) {
  const struct {
    std::string Text, LocalPoint;
    double Value;
  } Cases[] = {
      {"12,5", ",", 12.5}, {"12.5", ",", 12.5},
      {"12.5", ".", 12.5}, {"-0,25", ",", -0.25},
      {"+3", ",", 3},      {" 7 ", ".", 7},
      {",5", ",", 0.5},    {"5.", ".", 5},
      {"-100", ".", -100}, {"1\u066b5", "\u066b", 1.5},  // a separator of more than one byte
  };
  for (const auto& C : Cases) {
    double Value = -1;
    EXPECT_TRUE(TryDecimalText(C.Text, Value, C.LocalPoint)) << C.Text;
    EXPECT_EQ(Value, C.Value) << C.Text;
  }
}

// A comma where the locale has a point is a group separator or a typo: refused rather than
// dropped (which would read "12,5" as 125).
TEST(DecimalText, RefusesWhatItCannotReadAndLeavesTheValue) {
  const struct {
    std::string Text, LocalPoint;
  } Cases[] = {
      {"12,5", "."}, {"1.234,5", ","}, {"1,2,3", ","}, {"", "."},    {" ", "."},
      {"-", "."},    {".", "."},       {"1e3", "."},   {"12a", "."}, {"--1", "."},
      {"+-1", "."},  {"1 2", "."},     {"0x10", "."},  {"inf", "."}, {"nan", "."},
  };
  for (const auto& C : Cases) {
    double Value = 42;
    EXPECT_FALSE(TryDecimalText(C.Text, Value, C.LocalPoint)) << C.Text;
    EXPECT_EQ(Value, 42) << C.Text;
  }
}

}  // namespace
}  // namespace vdx
