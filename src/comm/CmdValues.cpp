/*
 * Moves value texts into command objects, choosing by dynamic_cast how the texts are read for each
 * command type, and renders a command's value as comparable text. Texts that do not parse for the
 * type leave the command unchanged. SetCmdValues is the null-checked entry that applies only to
 * control commands.
 */
#include "comm/CmdValues.h"

#include "base/IntegerText.h"
#include "base/TextUtil.h"
#include "comm/ModCommands.h"

namespace vdx {

namespace {

bool SingleInteger(const std::vector<std::string>& V, int32_t& Value) {
  return V.size() == 1 && TryStrToInt(V[0], Value);
}

void ApplyAin(TModAinParaCmd& Ain, const std::vector<std::string>& V) {
  int32_t* const Targets[] = {&Ain.A, &Ain.B, &Ain.C};
  // Fills A, B and C in order from the first three values; fewer values leave the remaining fields
  // untouched.
  for (size_t I = 0; I < 3 && I < V.size(); ++I) TryStrToInt(V[I], *Targets[I]);
  // A reply without the kind entry leaves the kind as it is.
  if (V.size() > 3) {
    const std::string& K = V[3];
    // "C" or "I" in either case sets X to 1; any other kind text sets 0.
    Ain.X = (K == "C" || K == "c" || K == "I" || K == "i") ? 1 : 0;
  }
}

}  // namespace

std::string ValueLines(const TModBaseCommand& Cmd) {
  std::string Text;
  auto* Curve = dynamic_cast<const TModCCParaCmd*>(&Cmd);
  if (!Curve) {
    Cmd.GetValueText(Text);
    return Text + "\n";
  }
  // Every point from FirstPoint to LastPoint is listed, so two curves compare equal only when all
  // points do.
  for (int I = TModCCParaCmd::FirstPoint; I <= TModCCParaCmd::LastPoint; ++I) {
    TCurvePoint Pt;
    Curve->GetPoint(I, Pt);
    Text += std::to_string(I) + " " + std::to_string(Pt.X) + " " + std::to_string(Pt.Y) + "\n";
  }
  return Text;
}

void ApplyValueTexts(TModCtrlCommand& Cmd, const std::vector<std::string>& V) {
  int32_t N;
  if (auto* Text = dynamic_cast<TModTextParaCmd*>(&Cmd)) {
    if (V.size() == 1) Text->SetText(V[0]);
  } else if (auto* Num = dynamic_cast<TModNumParaCmd*>(&Cmd)) {
    if (SingleInteger(V, N)) Num->Val = N;
  } else if (auto* Curve = dynamic_cast<TModCCParaCmd*>(&Cmd)) {
    int32_t I, X, Y;
    // A curve point is taken only when exactly three texts are given and all three parse.
    if (V.size() == 3 && TryStrToInt(V[0], I) && TryStrToInt(V[1], X) && TryStrToInt(V[2], Y))
      Curve->SetPoint(I, {X, Y});
  } else if (auto* Ain = dynamic_cast<TModAinParaCmd*>(&Cmd)) {
    if (!V.empty()) ApplyAin(*Ain, V);
  } else if (auto* Input = dynamic_cast<TModRemoteCtrlCmd*>(&Cmd)) {
    if (SingleInteger(V, N)) Input->Val = N;
  }
}

bool ReadBooleanText(const std::string& Text, bool& Value) {
  int32_t N;
  if (TryStrToInt(Text, N)) {
    // For example "2" reads as true and "0" as false; "yes" is rejected.
    Value = N != 0;
    return true;
  }
  if (SameTextNoCase(Text, "True") || SameTextNoCase(Text, "False")) {
    Value = SameTextNoCase(Text, "True");
    return true;
  }
  return false;
}

bool SetCmdValues(TModBaseCommand* Cmd, const std::vector<std::string>* Values) {
  if (!Cmd || !Values) return false;
  // A command that is no control command is left as it is, yet the call still reports true.
  if (auto* Ctrl = dynamic_cast<TModCtrlCommand*>(Cmd)) ApplyValueTexts(*Ctrl, *Values);
  return true;
}

}  // namespace vdx
