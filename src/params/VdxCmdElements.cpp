/*
 * Converts the commands of the four lists to and from libxml2 elements of the command list file.
 * The writers append one element per command, with numbers as decimal text and flags as
 * "True"/"False". A control command's value goes into a child "Para" whose attributes depend on
 * the command's dynamic class. TVdxElementReader builds commands back from such elements and
 * carries the last read curve point from one call to the next. WriteChangedValues runs the same
 * value writer on two detached nodes, so that only the value attributes that changed reach an
 * existing element.
 */
#include "params/VdxCmdElements.h"

#include <optional>

#include "base/IntegerText.h"
#include "base/TextUtil.h"
#include "params/XmlNodes.h"

namespace vdx {

using xml::GetAttr;
using xml::SetAttr;

namespace {

// Narrow fields are written as unsigned decimals: GCode 0xFFBC as 65468.
void SetInt(xmlNodePtr N, const char* Name, long long V) { SetAttr(N, Name, std::to_string(V)); }
// These two texts are the ones ReadBool accepts in any case.
void SetBool(xmlNodePtr N, const char* Name, bool V) { SetAttr(N, Name, V ? "True" : "False"); }

// PointAttr('Y', 7) gives "Y7"; the callers run K from 0 to 20, so a curve is written as 21 X/Y
// pairs.
std::string PointAttr(char Coord, int K) { return std::string(1, Coord) + std::to_string(K); }

void ReadText(xmlNodePtr N, const char* Name, std::string& Target) {
  // A missing attribute leaves Target unchanged, so the field keeps whatever value it had before.
  if (auto V = GetAttr(N, Name)) Target = *V;
}

std::optional<int32_t> ReadInt(xmlNodePtr N, const char* Name) {
  int32_t V;
  auto Text = GetAttr(N, Name);
  // Text that TryStrToInt rejects counts the same as a missing attribute.
  if (Text && TryStrToInt(*Text, V)) return V;
  return std::nullopt;
}

// Integer rule; 8- and 16-bit fields keep the low bits.
template <class I>
void ReadInt(xmlNodePtr N, const char* Name, I& Target) {
  // Out-of-range values are not rejected, so the 65468 that SetInt wrote for GCode 0xFFBC comes
  // back as 0xFFBC in a 16-bit field.
  if (auto V = ReadInt(N, Name)) Target = static_cast<I>(*V);
}

// "True"/"False" in any case, or a number (0 false, others true).
void ReadBool(xmlNodePtr N, const char* Name, bool& Target) {
  auto Text = GetAttr(N, Name);
  int32_t V;
  // A text that is neither "True", "False" nor a number also leaves Target unchanged.
  if (!Text) return;
  if (SameTextNoCase(*Text, "True"))
    Target = true;
  else if (SameTextNoCase(*Text, "False"))
    Target = false;
  else if (TryStrToInt(*Text, V))
    Target = V != 0;
}

// Trimmed, then split at each "|"; items keep their blanks, adjacent bars give an empty item.
std::vector<std::string> SplitVList(const std::string& Text) {
  std::vector<std::string> Items;
  const std::string T = TrimControl(Text);
  // A text that is empty after trimming gives no items, not one empty item.
  if (T.empty()) return Items;
  size_t Pos = 0;
  // Each bar ends one item, and the rest after the last bar is pushed below, so "a||b" gives "a",
  // "" and "b", and n bars always give n+1 items.
  for (size_t Bar; (Bar = T.find('|', Pos)) != std::string::npos; Pos = Bar + 1)
    Items.push_back(T.substr(Pos, Bar - Pos));
  Items.push_back(T.substr(Pos));
  return Items;
}

std::optional<uint8_t> ReadType(xmlNodePtr N) {
  // Only the low byte of Type is kept, so 259 reads as 3. A missing or unreadable Type gives
  // nullopt, which every reader turns into nullptr.
  if (auto V = ReadInt(N, "Type")) return static_cast<uint8_t>(*V);
  return std::nullopt;
}

void WriteValues(xmlNodePtr Para, const TModCtrlCommand& Cmd) {
  // A class other than these four writes no value attributes, which leaves Para empty.
  if (auto* Text = dynamic_cast<const TModTextParaCmd*>(&Cmd)) {
    SetAttr(Para, "Txt", Text->Txt);
  } else if (auto* Num = dynamic_cast<const TModNumParaCmd*>(&Cmd)) {
    SetInt(Para, "Val", Num->Val);
  } else if (auto* Curve = dynamic_cast<const TModCCParaCmd*>(&Cmd)) {
    // List points FirstPoint to FirstPoint+20 become attributes X0/Y0 to X20/Y20.
    for (int K = 0; K <= 20; ++K) {
      TCurvePoint Pt;
      Curve->GetPoint(K + TModCCParaCmd::FirstPoint, Pt);
      SetInt(Para, PointAttr('X', K).c_str(), Pt.X);
      SetInt(Para, PointAttr('Y', K).c_str(), Pt.Y);
    }
  } else if (auto* Ain = dynamic_cast<const TModAinParaCmd*>(&Cmd)) {
    SetInt(Para, "A", Ain->A);
    SetInt(Para, "B", Ain->B);
    SetInt(Para, "C", Ain->C);
    SetInt(Para, "X", Ain->X);
  }
}

}  // namespace

void WriteParamElement(xmlNodePtr Commands, const TModBaseCommand* Cmd) {
  // The element is appended before the type check, so every list entry has its own "CCmd" and
  // elements and entries stay one to one in order.
  xmlNodePtr E = xml::AppendElement(Commands, "CCmd");
  auto* Ctrl = dynamic_cast<const TModCtrlCommand*>(Cmd);
  if (!Ctrl || Ctrl->Type == ctNoPara) return;
  SetAttr(E, "Name", Ctrl->Name);
  SetInt(E, "Type", Ctrl->Type);
  SetInt(E, "AType", Ctrl->AType);
  // Joined with the same bar that SplitVList splits at when reading.
  SetAttr(E, "VList", JoinTexts(Ctrl->VList, "|"));
  SetInt(E, "VType", Ctrl->VType);
  SetInt(E, "GCode", Ctrl->GCode);
  SetInt(E, "Min", Ctrl->Min);
  SetInt(E, "Max", Ctrl->Max);
  SetAttr(E, "Help", Ctrl->Help);
  WriteValues(xml::AppendElement(E, "Para"), *Ctrl);
}

void WriteChangedValues(xmlNodePtr CCmd, const TModCtrlCommand& Loaded,
                        const TModCtrlCommand& Now) {
  // Both sets of values are written as the file holds them, then compared attribute by
  // attribute, so a value that did not change keeps the file's own text.
  xmlNodePtr Was = xmlNewNode(nullptr, reinterpret_cast<const xmlChar*>("Para"));
  // Was and Is are never linked into a document; they are freed below once the comparison is done.
  xmlNodePtr Is = xmlNewNode(nullptr, reinterpret_cast<const xmlChar*>("Para"));
  WriteValues(Was, Loaded);
  WriteValues(Is, Now);
  // The first "Para" anywhere below CCmd, the same one ReadParam took the values from.
  xmlNodePtr Para = xml::FirstDescendant(CCmd, "Para");
  for (xmlAttrPtr A = Is->properties; A; A = A->next) {
    const char* Name = reinterpret_cast<const char*>(A->name);
    const auto Value = GetAttr(Is, Name);
    // A Val loaded as 7 and now 9 is written as "9", while curve points that did not change are
    // skipped. An attribute that Is has and Was lacks counts as changed.
    if (!Value || GetAttr(Was, Name) == Value) continue;
    // A "Para" is created only when there is at least one change to write into it.
    if (!Para) Para = xml::AppendElement(CCmd, "Para");
    SetAttr(Para, Name, *Value);
  }
  xmlFreeNode(Was);
  xmlFreeNode(Is);
}

void WriteProcElement(xmlNodePtr Section, const TModProcCommand& Cmd) {
  xmlNodePtr E = xml::AppendElement(Section, "PCmd");
  SetAttr(E, "Name", Cmd.Name);
  // Type is fixed by the element kind rather than taken from Cmd, so ReadProc's type check accepts
  // this element again.
  SetInt(E, "Type", ctProzessPara);
  SetInt(E, "AType", Cmd.AType);
  SetAttr(E, "PhysUnit", Cmd.PhysUnit);
  SetInt(E, "VType", Cmd.VType);
  SetInt(E, "GCode", Cmd.GCode);
  SetInt(E, "CompFactor", Cmd.CompFactor);
  SetAttr(E, "Help", Cmd.Help);
}

void WriteStatusElement(xmlNodePtr Section, const TModStatusBitCommand& Cmd) {
  xmlNodePtr E = xml::AppendElement(Section, "SCmd");
  SetAttr(E, "Name", Cmd.Name);
  SetInt(E, "Type", ctInfoPara);
  SetInt(E, "AType", Cmd.AType);
  SetInt(E, "GCode", Cmd.GCode);
  SetInt(E, "BIndex", Cmd.BIndex);
  SetBool(E, "BActive", Cmd.BActive);
  SetBool(E, "BInvers", Cmd.BInvers);
  SetInt(E, "BColor", Cmd.BColor);
  SetAttr(E, "Help", Cmd.BitHint);
}

void WriteRemoteElement(xmlNodePtr Section, const TModRemoteCtrlCmd& Cmd) {
  xmlNodePtr E = xml::AppendElement(Section, "RCmd");
  SetAttr(E, "Name", Cmd.Name);
  SetInt(E, "Type", ctRemoteCtrlPara);
  SetInt(E, "AType", Cmd.AType);
  SetInt(E, "VType", Cmd.VType);
  SetInt(E, "GCode", Cmd.GCode);
  SetAttr(E, "Help", Cmd.Help);
}

std::unique_ptr<TModCtrlCommand> TVdxElementReader::ReadParam(xmlNodePtr CCmd) {
  const auto Type = ReadType(CCmd);
  if (!Type) return nullptr;
  std::unique_ptr<TModCtrlCommand> Cmd;
  // Only the four value classes are built; any other type, ctNoPara included, yields nullptr.
  switch (*Type) {
    case ctTextPara:
      Cmd = std::make_unique<TModTextParaCmd>();
      break;
    case ctNumPara:
      Cmd = std::make_unique<TModNumParaCmd>();
      break;
    case ctCCPara:
      Cmd = std::make_unique<TModCCParaCmd>();
      break;
    case ctAinPara:
      Cmd = std::make_unique<TModAinParaCmd>();
      break;
    default:
      return nullptr;
  }
  ReadText(CCmd, "Name", Cmd->Name);
  ReadInt(CCmd, "AType", Cmd->AType);
  ReadInt(CCmd, "VType", Cmd->VType);
  ReadInt(CCmd, "GCode", Cmd->GCode);
  ReadInt(CCmd, "Min", Cmd->Min);
  ReadInt(CCmd, "Max", Cmd->Max);
  ReadText(CCmd, "Help", Cmd->Help);
  // VList is replaced only when the attribute is present, and otherwise keeps its default.
  if (auto VList = GetAttr(CCmd, "VList")) Cmd->VList = SplitVList(*VList);
  // Without a "Para", the command keeps its default values.
  if (xmlNodePtr Para = xml::FirstDescendant(CCmd, "Para")) ReadValues(Para, *Cmd);
  return Cmd;
}

void TVdxElementReader::ReadValues(xmlNodePtr Para, TModCtrlCommand& Cmd) {
  if (auto* Text = dynamic_cast<TModTextParaCmd*>(&Cmd)) {
    if (auto Txt = GetAttr(Para, "Txt")) Text->SetText(*Txt);
  } else if (auto* Num = dynamic_cast<TModNumParaCmd*>(&Cmd)) {
    ReadInt(Para, "Val", Num->Val);
  } else if (auto* Curve = dynamic_cast<TModCCParaCmd*>(&Cmd)) {
    for (int K = 0; K <= 20; ++K) {
      // FLast outlives this call, so a missing X5 takes X4's value just read, and a missing X0
      // takes the last X of the curve this reader read before.
      ReadInt(Para, PointAttr('X', K).c_str(), FLast.X);
      ReadInt(Para, PointAttr('Y', K).c_str(), FLast.Y);
      Curve->SetPoint(K + TModCCParaCmd::FirstPoint, FLast);
    }
  } else if (auto* Ain = dynamic_cast<TModAinParaCmd*>(&Cmd)) {
    ReadInt(Para, "A", Ain->A);
    ReadInt(Para, "B", Ain->B);
    ReadInt(Para, "C", Ain->C);
    ReadInt(Para, "X", Ain->X);
  }
}

std::unique_ptr<TModProcCommand> TVdxElementReader::ReadProc(xmlNodePtr PCmd) {
  // A missing Type compares unequal here, so the element yields nullptr.
  if (ReadType(PCmd) != ctProzessPara) return nullptr;
  auto Cmd = std::make_unique<TModProcCommand>();
  ReadText(PCmd, "Name", Cmd->Name);
  ReadInt(PCmd, "AType", Cmd->AType);
  ReadInt(PCmd, "VType", Cmd->VType);
  ReadInt(PCmd, "GCode", Cmd->GCode);
  ReadText(PCmd, "PhysUnit", Cmd->PhysUnit);
  ReadInt(PCmd, "CompFactor", Cmd->CompFactor);
  ReadText(PCmd, "Help", Cmd->Help);
  return Cmd;
}

std::unique_ptr<TModStatusBitCommand> TVdxElementReader::ReadStatus(xmlNodePtr SCmd) {
  if (ReadType(SCmd) != ctInfoPara) return nullptr;
  auto Cmd = std::make_unique<TModStatusBitCommand>();
  ReadText(SCmd, "Name", Cmd->Name);
  ReadInt(SCmd, "AType", Cmd->AType);
  ReadInt(SCmd, "BIndex", Cmd->BIndex);
  ReadInt(SCmd, "GCode", Cmd->GCode);
  ReadBool(SCmd, "BActive", Cmd->BActive);
  ReadBool(SCmd, "BInvers", Cmd->BInvers);
  ReadInt(SCmd, "BColor", Cmd->BColor);
  ReadText(SCmd, "Help", Cmd->BitHint);
  return Cmd;
}

std::unique_ptr<TModRemoteCtrlCmd> TVdxElementReader::ReadRemote(xmlNodePtr RCmd) {
  if (ReadType(RCmd) != ctRemoteCtrlPara) return nullptr;
  auto Cmd = std::make_unique<TModRemoteCtrlCmd>();
  ReadText(RCmd, "Name", Cmd->Name);
  ReadInt(RCmd, "AType", Cmd->AType);
  ReadInt(RCmd, "VType", Cmd->VType);
  ReadInt(RCmd, "GCode", Cmd->GCode);
  ReadText(RCmd, "Help", Cmd->Help);
  return Cmd;
}

}  // namespace vdx
