/*
 * Builds the two forms of one parameter that vdxctl prints. ValueText asks the command for its
 * value text. WriteParameterJson writes one object with the fields every command has, then adds
 * range and value list, curve points, or analog input coefficients, each only when a dynamic_cast
 * to that command class succeeds.
 */
#include "cli/ParameterOutput.h"

#include <vector>

namespace vdx::cli {

namespace {

// Each set bit among the low 16 of GCode adds one group name, lowest bit first; for example GCode
// 0x0005 gives the names for bits 0 and 2, and any higher bit is ignored.
std::vector<std::string> GroupList(const TModBaseCommand& Cmd) {
  std::vector<std::string> Names;
  for (int Bit = 0; Bit < 16; ++Bit)
    if (Cmd.GCode & (1u << Bit)) Names.push_back(GroupName(Bit));
  return Names;
}

}  // namespace

std::string ValueText(const TModBaseCommand& Cmd) {
  std::string Text;
  Cmd.GetValueText(Text);
  return Text;
}

void WriteParameterJson(TJsonWriter& J, const TModBaseCommand& Cmd) {
  J.BeginObject();
  J.Key("name").Value(Cmd.Name).Key("type").Value(CmdTypeName(Cmd.Type));
  J.Key("access")
      .Value(static_cast<int>(Cmd.AType))
      .Key("valueType")
      .Value(static_cast<int>(Cmd.VType));
  J.Key("groups").StringArray(GroupList(Cmd));
  // The casts are tried independently, so one command gets every block whose class it derives
  // from.
  if (auto* Ctrl = dynamic_cast<const TModCtrlCommand*>(&Cmd)) {
    J.Key("min")
        .Value(static_cast<int64_t>(Ctrl->Min))
        .Key("max")
        .Value(static_cast<int64_t>(Ctrl->Max));
    J.Key("values").StringArray(Ctrl->VList);
  }
  J.Key("help").Value(Cmd.Help).Key("value").Value(ValueText(Cmd));
  if (auto* Curve = dynamic_cast<const TModCCParaCmd*>(&Cmd)) {
    J.Key("points").BeginArray();
    // Each point from FirstPoint through LastPoint, both included, becomes a two-element [X, Y]
    // array widened to 64 bits.
    for (int I = TModCCParaCmd::FirstPoint; I <= TModCCParaCmd::LastPoint; ++I) {
      TCurvePoint Pt;
      Curve->GetPoint(I, Pt);
      J.BeginArray().Value(static_cast<int64_t>(Pt.X)).Value(static_cast<int64_t>(Pt.Y)).EndArray();
    }
    J.EndArray();
  }
  if (auto* Ain = dynamic_cast<const TModAinParaCmd*>(&Cmd)) {
    J.Key("a").Value(static_cast<int64_t>(Ain->A)).Key("b").Value(static_cast<int64_t>(Ain->B));
    J.Key("c").Value(static_cast<int64_t>(Ain->C)).Key("x").Value(static_cast<int>(Ain->X));
  }
  J.EndObject();
}

}  // namespace vdx::cli
