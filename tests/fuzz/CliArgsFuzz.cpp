// vdxctl's command line: the options, and the values of "set" and "--set" checked against a
// module's parameters. Arguments are the input's lines. Besides not crashing, a value the check
// accepts must put the parameter inside its limits (a text from its value list, numbers within
// Min..Max, curve indices within -10..10), since vdxctl sends it to the module unchanged.
#include "FuzzSupport.h"
#include "base/IntegerText.h"
#include "cli/CliOptions.h"
#include "cli/SetValues.h"
#include "comm/CmdValues.h"
#include "comm/ModCommProt.h"

using namespace vdx;
using fuzz::Check;

namespace {

const char* const Readout =
    "3\\1\\DIR\\NORMAL|INVERS\\Output direction\\0\\0\\0\\12\r\n"
    "3\\1\\TAG\\\\Loop name\\0\\0\\0\\12\r\n"
    "3\\2\\RA\\\\Ramp up time in ms\\1\\1\\5000\\36\r\n"
    "3\\2\\OFS\\\\Offset\\1\\-2147483648\\2147483647\\36\r\n"
    "3\\6\\CC\\\\Characteristic curve\\1\\-10000\\10000\\24\r\n"
    "3\\7\\AIN:W\\\\Setpoint input\\1\\-100\\100\\36\r\n"
    "2\\0\\W\\%\\Setpoint\\1\\0\\100\r\n";

std::vector<std::string> Lines(const std::string& Text) {
  std::vector<std::string> Result;
  size_t Start = 0;
  for (size_t End; (End = Text.find('\n', Start)) != std::string::npos; Start = End + 1)
    Result.push_back(Text.substr(Start, End - Start));
  if (Start < Text.size()) Result.push_back(Text.substr(Start));
  return Result;
}

bool InRange(const TModCtrlCommand& Cmd, int32_t V) { return V >= Cmd.Min && V <= Cmd.Max; }

// Whether the parameter, after the accepted writes, holds only what its limits allow.
bool WithinLimits(const TModCtrlCommand& Cmd) {
  if (auto* Text = dynamic_cast<const TModTextParaCmd*>(&Cmd)) {
    for (const auto& Entry : Text->VList)
      if (Entry == Text->Txt) return true;
    return false;
  }
  if (auto* Num = dynamic_cast<const TModNumParaCmd*>(&Cmd)) return InRange(Cmd, Num->Val);
  if (auto* Ain = dynamic_cast<const TModAinParaCmd*>(&Cmd))
    return InRange(Cmd, Ain->A) && InRange(Cmd, Ain->B) && InRange(Cmd, Ain->C) && Ain->X <= 1;
  if (auto* Curve = dynamic_cast<const TModCCParaCmd*>(&Cmd))
    for (int I = TModCCParaCmd::FirstPoint; I <= TModCCParaCmd::LastPoint; ++I) {
      TCurvePoint P;
      Curve->GetPoint(I, P);
      if (!InRange(Cmd, P.X) || !InRange(Cmd, P.Y)) return false;
    }
  return true;
}

void CheckValues(TVDXModCommProt& Prot, const std::string& Name,
                 const std::vector<std::string>& Values) {
  auto* Cmd = dynamic_cast<TModCtrlCommand*>(Prot.CmdList().Objects(Prot.CmdList().IndexOf(Name)));
  if (!Cmd) return;
  std::vector<std::vector<std::string>> Writes;
  if (!cli::CheckSetValues(*Cmd, Values, Writes).empty()) return;
  for (const auto& Write : Writes) {
    int32_t Index = 0;
    if (dynamic_cast<TModCCParaCmd*>(Cmd))
      Check(TryStrToInt(Write[0], Index), "a point index is no number");
    Check(Index >= TModCCParaCmd::FirstPoint && Index <= TModCCParaCmd::LastPoint,
          "an accepted curve point lies outside -10..10");
    Check(SetCmdValues(Cmd, &Write), "an accepted value cannot be stored");
  }
  Check(WithinLimits(*Cmd), "an accepted value lies outside the parameter's limits");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static TVDXModCommProt Prot;
  Prot.ParseReadoutList(Readout);
  const std::vector<std::string> Argv = Lines(fuzz::AsText(Data, Size));

  cli::TCliOptions Options, Again;
  const std::string Error = cli::ParseCliOptions(Argv, Options);
  Check(cli::ParseCliOptions(Argv, Again) == Error, "the same line parses differently");
  if (!Error.empty() || Options.Help || Options.Version) return 0;  // help runs no command
  Check(Options.Sets.empty() || Options.Command == "offline", "--set kept for another command");
  for (const auto& Set : Options.Sets) CheckValues(Prot, Set.Name, Set.Values);
  if (Options.Command == "set" && !Options.Args.empty())
    CheckValues(Prot, Options.Args[0],
                std::vector<std::string>(Options.Args.begin() + 1, Options.Args.end()));
  return 0;
}
