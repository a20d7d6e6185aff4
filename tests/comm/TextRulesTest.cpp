// The text rules every module reply and file value goes through: integers, comma texts,
// reply parsing.
#include <gtest/gtest.h>

#include "base/DelimitedText.h"
#include "base/IntegerText.h"
#include "base/TextUtil.h"
#include "comm/ReplyParser.h"

namespace vdx {
namespace {

// Each case gives the text, whether TryStrToInt must accept it and the value it must yield.
// Leading blanks are allowed but a leading tab or any trailing character is not. Hex may start
// with $, x, X, 0x or 0X. A sign goes before the hex prefix ("-$10" gives -16) and never after it.
// Anything outside the int32 range fails, so "$80000000" does not wrap to a negative value.
TEST(IntegerRule, ReadsWhatTheRuleAllowsAndNothingElse) {
  struct Case {
    const char* Text;
    bool Ok;
    int32_t Value;
  };
  const Case Cases[] = {
      {"12", true, 12},         {"  -5", true, -5},
      {"+7", true, 7},          {"$1F", true, 31},
      {"x1f", true, 31},        {"X10", true, 16},
      {"0x10", true, 16},       {"0X7fffffff", true, 2147483647},
      {"-$10", true, -16},      {"-2147483648", true, INT32_MIN},
      {"2147483648", false, 0}, {"-2147483649", false, 0},
      {"$80000000", false, 0},  {"", false, 0},
      {"   ", false, 0},        {"-", false, 0},
      {"12 ", false, 0},        {"1a", false, 0},
      {"$", false, 0},          {"0x", false, 0},
      {"\t5", false, 0},        {"1.5", false, 0},
      {"--1", false, 0},        {"0x-1", false, 0},
  };
  for (const auto& C : Cases) {
    // 4711 is a marker: a rejected text must leave the output untouched.
    int32_t V = 4711;
    EXPECT_EQ(TryStrToInt(C.Text, V), C.Ok) << '"' << C.Text << '"';
    EXPECT_EQ(V, C.Ok ? C.Value : 4711) << '"' << C.Text << '"';
  }
}

TEST(CommaText, SplitsAtCommasAndBlanksWithQuotes) {
  using V = std::vector<std::string>;
  // A run of blanks, or a comma with blanks after it, separates one entry. "1,,2" and "1," keep
  // their empty entries, but a trailing ", " adds none. Inside quotes a doubled quote stands for
  // one quote. An unclosed quote runs to the end of the text. Text right after a closing quote
  // starts a new entry.
  const std::pair<const char*, V> Cases[] = {
      {"1,2", V{"1", "2"}},
      {"1, 2", V{"1", "2"}},
      {"1  2", V{"1", "2"}},
      {"1,,2", V{"1", "", "2"}},
      {"1,", V{"1", ""}},
      {"1, ", V{"1"}},
      {"  \r\n", V{}},
      {"", V{}},
      {"\"a b\",c", V{"a b", "c"}},
      {"\"say \"\"hi\"\"\"", V{"say \"hi\""}},
      {"\"open", V{"open"}},
      {"\"q\"x", V{"q", "x"}},
      {"a\tb\r\nc", V{"a", "b", "c"}},
  };
  for (const auto& [Text, Expected] : Cases) EXPECT_EQ(SplitCommaText(Text), Expected) << Text;
}

TEST(ParseReply, NameAndValues) {
  using V = std::vector<std::string>;
  struct Case {
    const char* Reply;
    const char* NameIn;
    bool Ok;
    const char* NameOut;
    V Values;
  };
  // A prompt alone or an empty reply fails. "command error" in lower case marks a failed command,
  // while "Command Error" parses as two values, so that match depends on case. Unlike
  // SplitCommaText, the empty entries in "X,,\"a b\"" give no values.
  const Case Cases[] = {
      {">", "", false, "", V{}},
      {"", "", false, "", V{}},
      {"RC:M\r\n1\r\n>", "", true, "RC:M", V{"1"}},
      {"CURVE:3\r\n10 20\r\n>", "CURVE:3", true, "CURVE:3", V{"", "10", "20"}},
      {"GAIN\r\n12\r\nCMD>", "", true, "GAIN", V{"12"}},
      {"GAIN\r\ncommand error\r\n>", "", false, "", V{}},
      {"GAIN\r\nCommand Error\r\n>", "", true, "GAIN", V{"Command", "Error"}},
      {"X,,\"a b\"\r\n>", "", true, "X", V{"a b"}},
      {"ECHO\r\n>", "", true, "ECHO", V{}},
  };
  for (const auto& C : Cases) {
    std::string Name = C.NameIn;
    // The list starts with "stale", so a successful parse must replace the list rather than append
    // to it.
    V Values{"stale"};
    EXPECT_EQ(ParseReply(C.Reply, Name, &Values), C.Ok) << C.Reply;
    if (!C.Ok) continue;
    EXPECT_EQ(Name, C.NameOut) << C.Reply;
    EXPECT_EQ(Values, C.Values) << C.Reply;
  }
  std::string Name;
  // Without a values list, a reply that carries a value is rejected.
  EXPECT_FALSE(ParseReply("ID 1\r\n>", Name, nullptr));
}

// A reply to a query starts with the name asked for; a name holding blanks is taken off whole,
// a name that only begins like it is not.
TEST(ParseReply, TheQueriedNameIsTakenOffWhole) {
  using V = std::vector<std::string>;
  struct Case {
    const char* Reply;
    const char* Query;
    bool Ok;
    const char* NameOut;
    V Values;
  };
  // The name matches whatever its case and comes back in the query's spelling. It may follow a
  // blank line and end at a comma. Text glued to a matched name, such as ":1", becomes the first
  // value. A different name ("P1" for "P2") is still accepted and returned as the reply gives it.
  const Case Cases[] = {
      {"RAMP UP\r\n1234\r\n>", "RAMP UP", true, "RAMP UP", V{"1234"}},
      {"ramp up\r\n1234\r\nCMD>", "RAMP UP", true, "RAMP UP", V{"1234"}},
      {"\r\nRAMP UP,1234>", "RAMP UP", true, "RAMP UP", V{"1234"}},
      {"RAMP UP\r\n\"a b\", 7\r\n>", "RAMP UP", true, "RAMP UP", V{"a b", "7"}},
      {"RAMP UP\r\n>", "RAMP UP", true, "RAMP UP", V{}},
      {"LIN CURVE:3\r\n10 20\r\n>", "LIN CURVE:3", true, "LIN CURVE:3", V{"10", "20"}},
      {"ST READY:1\r\n5\r\n>", "ST READY", true, "ST READY", V{":1", "5"}},
      {"RAMP UP\r\ncommand error\r\n>", "RAMP UP", false, "", V{}},
      // Not the whole name: the reply's first entry names it, as for any reply.
      {"RAMP UPPER 5\r\n>", "RAMP UP", true, "RAMP", V{"UPPER", "5"}},
      {"RAMP\r\n5\r\n>", "RAMP UP", true, "RAMP", V{"5"}},
      {"P1\r\n-5\r\n>", "P2", true, "P1", V{"-5"}},
      {">", "RAMP UP", false, "", V{}},
  };
  for (const auto& C : Cases) {
    // Name starts as "stale" so the cases prove that success overwrites it.
    std::string Name = "stale";
    V Values{"stale"};
    EXPECT_EQ(ParseCommandReply(C.Reply, C.Query, Name, &Values), C.Ok) << C.Reply;
    if (!C.Ok) continue;
    EXPECT_EQ(Name, C.NameOut) << C.Reply;
    EXPECT_EQ(Values, C.Values) << C.Reply;
  }
  std::string Name;
  EXPECT_FALSE(ParseCommandReply("RA 1\r\n>", "RA", Name, nullptr));
}

// A name without blanks gives the values and result of ParseReply; only the name's spelling is
// the command's own.
TEST(ParseReply, PlainNamesParseAsBefore) {
  // These replies cover case, missing values, quoting, commas, decimals, longer names, a leading
  // blank line, error texts and empty input.
  const char* const Replies[] = {
      "GAIN\r\n12\r\n>",
      "gain 12>",
      "GAIN\r\n>",
      "GAIN,,\"a b\",3\r\nCMD>",
      "GAIN\r\n1,2\r\n>",
      "GAIN\r\n1.5\r\n>",
      "GAINS 4\r\n>",
      "GAIN\"x\" 1>",
      "  \r\nGAIN 1 2\r\n>",
      "GAIN\r\nCommand Error\r\n>",
      "GAIN\r\ncommand error\r\n>",
      ">",
      "",
  };
  for (const char* Reply : Replies) {
    std::string Before, After;
    std::vector<std::string> BeforeValues, AfterValues;
    const bool Ok = ParseReply(Reply, Before, &BeforeValues);
    EXPECT_EQ(ParseCommandReply(Reply, "GAIN", After, &AfterValues), Ok) << Reply;
    if (!Ok) continue;
    // ParseCommandReply spells the name as the query does, so only the upper-cased names are
    // compared.
    EXPECT_EQ(UpperCase(After), UpperCase(Before)) << Reply;
    EXPECT_EQ(AfterValues, BeforeValues) << Reply;

    // Both integers start at 0. When both functions reject a reply, the comparison therefore still
    // holds if neither writes its output.
    int32_t BeforeValue = 0, AfterValue = 0;
    const bool Single = ParseSingleInteger(Reply, Before, BeforeValues, BeforeValue);
    EXPECT_EQ(ParseCommandInteger(Reply, "GAIN", After, AfterValues, AfterValue), Single) << Reply;
    EXPECT_EQ(AfterValue, BeforeValue) << Reply;
  }
}

TEST(ParseReply, ProcessValueOfANameWithBlanks) {
  std::string Name;
  std::vector<std::string> Values;
  int32_t Value = 0;
  // ParseCommandInteger succeeds only when exactly one integer follows the name. Two values or
  // none make it fail.
  EXPECT_TRUE(ParseCommandInteger("ACT VAL\r\n-4321\r\n>", "ACT VAL", Name, Values, Value));
  EXPECT_EQ(Name, "ACT VAL");
  EXPECT_EQ(Value, -4321);
  EXPECT_FALSE(ParseCommandInteger("ACT VAL\r\n1 2\r\n>", "ACT VAL", Name, Values, Value));
  EXPECT_FALSE(ParseCommandInteger("ACT VAL\r\n>", "ACT VAL", Name, Values, Value));
}

}  // namespace
}  // namespace vdx
