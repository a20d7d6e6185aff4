/*
 * Maps one-byte command type codes to display names and to concrete parameter-command objects, and
 * gives each command kind its value text and a way to copy itself into another command.
 * CreateCommand is the factory that Clone uses. Clone then calls the virtual AssignTo, where each
 * class first runs its base class's AssignTo and then copies its own fields. Every step does
 * nothing when the destination's Type differs. Group names are built from the bits set in GCode.
 */
#include "comm/ModCommands.h"

#include <cstdio>

#include "base/ColumnText.h"
#include "base/TextUtil.h"

namespace vdx {

std::string CmdTypeName(uint8_t Type) {
  // Names are indexed by the type byte, so any code from 12 up yields an empty name.
  static const char* const Names[] = {"ProzessPara", "TextPara", "NumPara",  "Dummy1",
                                      "InPara",      "NoPara",   "CCPara",   "AinPara",
                                      "AinSPara",    "LPara",    "InfoPara", "RemoteCtrlPara"};
  return Type < std::size(Names) ? Names[Type] : "";
}

std::string GroupName(int Bit) {
  static const char* const Names[] = {"NewTab",    "NewData",   "All",       "Appli",
                                      "PLX",       "Basic",     "X.A.VO.",   "Password",
                                      "Pressure",  "Special",   "FreeBit10", "FreeBit11",
                                      "FreeBit12", "FreeBit13", "FreeBit14", "FreeBit15"};
  // A negative bit or one of 16 and above yields an empty name.
  return Bit >= 0 && Bit < 16 ? Names[Bit] : "";
}

std::unique_ptr<TModBaseCommand> CreateCommand(uint8_t Type) {
  // Four type codes share TModCtrlCommand, which keeps the given code. A type without a case
  // returns nullptr.
  switch (Type) {
    case ctProzessPara:
      return std::make_unique<TModProcCommand>();
    case ctTextPara:
      return std::make_unique<TModTextParaCmd>();
    case ctNumPara:
      return std::make_unique<TModNumParaCmd>();
    case ctInPara:
    case ctNoPara:
    case ctAinSPara:
    case ctLPara:
      return std::make_unique<TModCtrlCommand>(Type);
    case ctCCPara:
      return std::make_unique<TModCCParaCmd>();
    case ctAinPara:
      return std::make_unique<TModAinParaCmd>();
    case ctInfoPara:
      return std::make_unique<TModStatusBitCommand>();
    case ctRemoteCtrlPara:
      return std::make_unique<TModRemoteCtrlCmd>();
    default:
      return nullptr;
  }
}

// --- TModBaseCommand

void TModBaseCommand::AssignTo(TModBaseCommand& Dest) const {
  // The copy is skipped unless both commands share a Type, so derived overrides can static_cast
  // Dest after repeating the same check.
  if (Dest.Type != Type) return;
  Dest.AType = AType;
  Dest.Name = Name;
  Dest.Help = Help;
  Dest.GCode = GCode;
  Dest.VType = VType;
}

std::unique_ptr<TModBaseCommand> TModBaseCommand::Clone() const {
  // Status-bit and remote-control commands are never cloned and return nullptr, like an unknown
  // type does.
  if (Type == ctInfoPara || Type == ctRemoteCtrlPara) return nullptr;
  auto Copy = CreateCommand(Type);
  // AssignTo is virtual, so the full chain of the concrete class copies its fields into the fresh
  // object.
  if (Copy) AssignTo(*Copy);
  return Copy;
}

void TModBaseCommand::GetGroupNames(std::string& Text) const {
  std::vector<std::string> Names;
  // Names follow ascending bit order; for example, GCode 0x0005 gives "NewTab, All".
  for (int Bit = 0; Bit < 16; ++Bit)
    if (GCode & (1u << Bit)) Names.push_back(GroupName(Bit));
  Text = JoinTexts(Names, ", ");
}

// --- TModCtrlCommand

void TModCtrlCommand::GetValueText(std::string& Text) const { Text.clear(); }

void TModCtrlCommand::AssignTo(TModBaseCommand& Dest) const {
  TModBaseCommand::AssignTo(Dest);
  // The base call returns void on a type mismatch, so the check is repeated here before the cast.
  if (Dest.Type != Type) return;
  auto& D = static_cast<TModCtrlCommand&>(Dest);
  D.Min = Min;
  D.Max = Max;
  D.VList = VList;
}

// --- TModTextParaCmd

void TModTextParaCmd::SetText(const std::string& S) {
  // S is kept, in its own spelling, only when it matches a VList entry ignoring case; otherwise
  // Txt stays empty.
  Txt.clear();
  for (const auto& Entry : VList)
    if (SameTextNoCase(Entry, S)) {
      Txt = S;
      return;
    }
}

void TModTextParaCmd::GetValueText(std::string& Text) const { Text = Txt; }

void TModTextParaCmd::AssignTo(TModBaseCommand& Dest) const {
  TModCtrlCommand::AssignTo(Dest);
  // Txt goes through SetText, so it survives only if the destination's VList, just copied from
  // this one, still contains it.
  if (Dest.Type == Type) static_cast<TModTextParaCmd&>(Dest).SetText(Txt);
}

// --- TModNumParaCmd

void TModNumParaCmd::GetPercentText(std::string& Text) const {
  char Buf[32];
  // Val is in hundredths, so 1234 gives "12.34".
  std::snprintf(Buf, sizeof Buf, "%.2f", Val / 100.0);
  Text = Buf;
}

void TModNumParaCmd::GetValueText(std::string& Text) const { Text = std::to_string(Val); }

void TModNumParaCmd::AssignTo(TModBaseCommand& Dest) const {
  TModCtrlCommand::AssignTo(Dest);
  if (Dest.Type == Type) static_cast<TModNumParaCmd&>(Dest).Val = Val;
}

// --- TModAinParaCmd

void TModAinParaCmd::GetValueText(std::string& Text) const {
  std::string Line(22, ' ');
  // A, B and C and the kind letter are placed into a 22-space line at positions 6, 13, 20 and 22,
  // as PlaceText takes them.
  Line = PlaceText(Line, std::to_string(A), 6);
  Line = PlaceText(Line, std::to_string(B), 13);
  Line = PlaceText(Line, std::to_string(C), 20);
  // An X beyond the letter table adds an empty text.
  Line = PlaceText(Line, X < AinKindLetters().size() ? AinKindLetters()[X] : "", 22);
  Text = Line;
}

void TModAinParaCmd::AssignTo(TModBaseCommand& Dest) const {
  TModCtrlCommand::AssignTo(Dest);
  if (Dest.Type != Type) return;
  auto& D = static_cast<TModAinParaCmd&>(Dest);
  D.A = A;
  D.B = B;
  D.C = C;
  D.X = X;
}

// --- TModCCParaCmd

bool TModCCParaCmd::GetPoint(int I, TCurvePoint& Pt) const {
  if (I < FirstPoint || I > LastPoint) return false;
  Pt = FPoints[static_cast<size_t>(I - FirstPoint)];
  return true;
}

bool TModCCParaCmd::SetPoint(int I, const TCurvePoint& Pt) {
  if (I < FirstPoint || I > LastPoint) return false;
  FPoints[static_cast<size_t>(I - FirstPoint)] = Pt;
  return true;
}

void TModCCParaCmd::GetPointText(int I, std::string& Text) const {
  TCurvePoint Pt;
  GetPoint(I, Pt);
  std::string Line(13, ' ');
  Line = PlaceText(Line, std::to_string(Pt.X), 6);
  Text = PlaceText(Line, std::to_string(Pt.Y), 13);
}

void TModCCParaCmd::GetValueText(std::string& Text) const { Text = "characteristic curve"; }

void TModCCParaCmd::AssignTo(TModBaseCommand& Dest) const {
  TModCtrlCommand::AssignTo(Dest);
  if (Dest.Type == Type) static_cast<TModCCParaCmd&>(Dest).FPoints = FPoints;
}

// --- TModRemoteCtrlCmd

int TModRemoteCtrlCmd::PinCode() const {
  static const char* const InputNames[] = {"RC:910", "RC:6", "RC:13", "RC:14", "RC:29"};
  for (int I = 0; I < 5; ++I)
    if (Name == InputNames[I]) return I + 1;
  return 0;
}

// PinCode's 0 to 5 result is used directly as the index into PinNames.
std::string TModRemoteCtrlCmd::PinName() const { return PinNames()[PinCode()]; }

void TModRemoteCtrlCmd::GetValueText(std::string& Text) const { Text = std::to_string(Val); }

void TModRemoteCtrlCmd::AssignTo(TModBaseCommand& Dest) const {
  TModCtrlCommand::AssignTo(Dest);
  if (Dest.Type == Type) static_cast<TModRemoteCtrlCmd&>(Dest).Val = Val;
}

// --- TModProcCommand

double TModProcCommand::Scaled(int32_t Raw) const {
  // A CompFactor of 0 means no scaling; for example, Raw 1500 with CompFactor 100 gives 15.0,
  // printed as "15.00".
  return CompFactor == 0 ? Raw : static_cast<double>(Raw) / CompFactor;
}

void TModProcCommand::GetValueText(std::string& Text) const {
  char Buf[48];
  std::snprintf(Buf, sizeof Buf, "%1.2f", Scaled(Value));
  Text = Buf;
}

void TModProcCommand::AssignTo(TModBaseCommand& Dest) const {
  TModBaseCommand::AssignTo(Dest);
  if (Dest.Type != Type) return;
  auto& D = static_cast<TModProcCommand&>(Dest);
  D.CompFactor = CompFactor;
  D.PhysUnit = PhysUnit;
}

// --- TModStatusBitCommand

bool TModStatusBitCommand::IsActive() const {
  // A BIndex of 16 or more counts as a clear bit, and BInvers flips the result, so an inverted bit
  // is active when clear.
  const bool Set = BIndex < 16 && (StatusWord >> BIndex) & 1u;
  return Set != BInvers;
}

void TModStatusBitCommand::GetDisplayName(std::string& Text) const {
  const auto Colon = Name.find(':');
  // Only the text after the first colon is shown, so "RC:6" shows "6"; a name without a colon is
  // shown whole.
  Text = Colon == std::string::npos ? Name : Name.substr(Colon + 1);
}

void TModStatusBitCommand::GetValueText(std::string& Text) const {
  Text = std::to_string(StatusWord);
}

void TModStatusBitCommand::AssignTo(TModBaseCommand& Dest) const {
  TModBaseCommand::AssignTo(Dest);
  if (Dest.Type != Type) return;
  auto& D = static_cast<TModStatusBitCommand&>(Dest);
  D.BActive = BActive;
  D.StatusWord = StatusWord;
  D.BIndex = BIndex;
  D.BitHint = BitHint;
  D.BInvers = BInvers;
  D.BColor = BColor;
}

}  // namespace vdx
