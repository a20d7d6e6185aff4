/*
 * Checks the value arguments of a set request against the parameter's kind. Control types accept
 * no argument. A text must match an entry of the parameter's value list, ignoring case, and is
 * stored in the list's own spelling. Numeric, curve and analogue-input values are first split into
 * blank-separated words and then checked against the parameter's Min..Max. CheckSetValues clears
 * Writes, dispatches to one checker, and adds a value list only when no error text comes back.
 */
#include "cli/SetValues.h"

#include <sstream>

#include "base/IntegerText.h"
#include "base/TextUtil.h"

namespace vdx::cli {

namespace {

// Splits every argument at blanks and joins the pieces, so {"0 100", "200"} and {"0", "100",
// "200"} both give the three words 0, 100 and 200.
std::vector<std::string> Words(const std::vector<std::string>& Args) {
  std::vector<std::string> Result;
  for (const auto& A : Args) {
    std::istringstream In(A);
    for (std::string W; In >> W;) Result.push_back(W);
  }
  return Result;
}

std::string RangeText(const TModCtrlCommand& Cmd) {
  return std::to_string(Cmd.Min) + ".." + std::to_string(Cmd.Max);
}

// An integer within the parameter's Min..Max; What names the number in the message.
std::string CheckNumber(const TModCtrlCommand& Cmd, const std::string& Text,
                        const std::string& What) {
  int32_t N;
  // With Min 0 and Max 100, "150" parses but fails the range check, giving "value 150 is outside
  // the range 0..100 of" followed by the name.
  if (!TryStrToInt(Text, N)) return "'" + Text + "' is not an integer";
  if (N < Cmd.Min || N > Cmd.Max)
    return What + " " + Text + " is outside the range " + RangeText(Cmd) + " of " + Cmd.Name;
  return "";
}

std::string CheckText(const TModTextParaCmd& Cmd, const std::vector<std::string>& Args,
                      std::vector<std::string>& Values) {
  const std::string List = JoinTexts(Cmd.VList, "|");
  // Text arguments are not split into words, so a quoted value with blanks stays one argument,
  // while two separate arguments are refused.
  if (Args.size() != 1) return Cmd.Name + " takes one text (quote a text with blanks): " + List;
  for (const auto& Entry : Cmd.VList)
    if (SameTextNoCase(Entry, Args[0])) {
      // The stored value is the list entry, not what was typed, so "auto" typed for an entry
      // "AUTO" is sent as "AUTO".
      Values = {Entry};
      return "";
    }
  return "'" + Args[0] + "' is not a value of " + Cmd.Name + ": " + List;
}

std::string CheckCurve(const TModCCParaCmd& Cmd, const std::vector<std::string>& W,
                       std::vector<std::vector<std::string>>& Writes) {
  // The word count must be a nonzero multiple of three: "-1 0 5" is one point, while "1 10 20 2
  // 30" has five words and is refused.
  if (W.empty() || W.size() % 3 != 0)
    return Cmd.Name + " takes points as triples 'I X Y' (I from -10 to 10); got " +
           std::to_string(W.size()) + " numbers";
  for (size_t P = 0; P < W.size(); P += 3) {
    int32_t I;
    if (!TryStrToInt(W[P], I)) return "'" + W[P] + "' is not an integer";
    if (I < TModCCParaCmd::FirstPoint || I > TModCCParaCmd::LastPoint)
      return "point " + W[P] + " is outside -10..10";
    for (int K = 1; K <= 2; ++K)
      if (auto E = CheckNumber(Cmd, W[P + K], K == 1 ? "X" : "Y"); !E.empty()) return E;
    Writes.push_back({W[P], W[P + 1], W[P + 2]});
  }
  return "";
}

std::string CheckAin(const TModAinParaCmd& Cmd, const std::vector<std::string>& W,
                     std::vector<std::string>& Values) {
  if (W.size() != 4)
    return Cmd.Name + " takes four values 'A B C X' (X one of V, C, U, I); got " +
           std::to_string(W.size());
  static const char* const Names[] = {"A", "B", "C"};
  for (int K = 0; K < 3; ++K)
    if (auto E = CheckNumber(Cmd, W[K], Names[K]); !E.empty()) return E;
  // The kind is upper-cased before the check and stored that way, so "v" is accepted and written
  // as "V".
  const std::string Kind = UpperCase(W[3]);
  if (Kind != "V" && Kind != "C" && Kind != "U" && Kind != "I")
    return "input kind '" + W[3] + "' of " + Cmd.Name + " is not one of V, C, U, I";
  Values = {W[0], W[1], W[2], Kind};
  return "";
}

}  // namespace

std::string CheckSetValues(const TModCtrlCommand& Cmd, const std::vector<std::string>& Args,
                           std::vector<std::vector<std::string>>& Writes) {
  Writes.clear();
  // These four types are control commands; they take no value, so an empty argument list fits and
  // Writes stays empty.
  const bool Control =
      Cmd.Type == ctInPara || Cmd.Type == ctNoPara || Cmd.Type == ctAinSPara || Cmd.Type == ctLPara;
  if (Control) return Args.empty() ? "" : Cmd.Name + " is a control command and takes no value";
  if (Args.empty()) return Cmd.Name + " needs a value";
  std::vector<std::string> Values;
  std::string Error;
  if (auto* Text = dynamic_cast<const TModTextParaCmd*>(&Cmd)) {
    Error = CheckText(*Text, Args, Values);
  } else if (dynamic_cast<const TModNumParaCmd*>(&Cmd)) {
    const auto W = Words(Args);
    if (W.size() != 1)
      return Cmd.Name + " takes one integer in " + RangeText(Cmd) + "; got " +
             std::to_string(W.size()) + " values";
    Error = CheckNumber(Cmd, W[0], "value");
    Values = W;
  } else if (auto* Curve = dynamic_cast<const TModCCParaCmd*>(&Cmd)) {
    // Curves return here directly because CheckCurve adds one value list per point to Writes
    // itself.
    return CheckCurve(*Curve, Words(Args), Writes);
  } else if (auto* Ain = dynamic_cast<const TModAinParaCmd*>(&Cmd)) {
    Error = CheckAin(*Ain, Words(Args), Values);
  } else {
    return Cmd.Name + " has no value that can be set";
  }
  if (Error.empty()) Writes.push_back(Values);
  return Error;
}

}  // namespace vdx::cli
