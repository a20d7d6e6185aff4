/*
 * Compares two command lists parameter by parameter and produces rows with value texts, per-point
 * or per-field details and a state. CompareParameters walks Module first and pairs each value
 * parameter with the same-named one in File through CompareBoth. It then adds the names only File
 * holds, while a case-insensitive set of seen names keeps each name to one row. Rows are bucketed
 * by state and joined in a fixed order. ValuesNotTaken reuses this comparison to find writable
 * values an import did not take, and ValueTextSets turns a file parameter back into SetCmdValues
 * argument sets.
 */
#include "params/ParameterComparison.h"

#include <set>

#include "base/ColumnText.h"
#include "base/TextUtil.h"

namespace vdx {

namespace {

bool IsValueParameter(const TModBaseCommand* Cmd) {
  // A null entry, an X.A.VO. command or any type other than the four value kinds never enters a
  // comparison.
  if (!Cmd || (Cmd->GCode & gbXAVO)) return false;
  return Cmd->Type == ctTextPara || Cmd->Type == ctNumPara || Cmd->Type == ctCCPara ||
         Cmd->Type == ctAinPara;
}

// The first entry named Name when it is a value parameter.
const TModBaseCommand* FindValueParameter(const TModCommandList& List, const std::string& Name) {
  // Only the entry that IndexOf yields is checked; if it is not a value parameter the result is
  // nullptr, and the caller treats the name as missing from File.
  const TModBaseCommand* Cmd = List.Objects(List.IndexOf(Name));
  return IsValueParameter(Cmd) ? Cmd : nullptr;
}

std::string PointText(const TCurvePoint& Pt) {
  return "(" + std::to_string(Pt.X) + ", " + std::to_string(Pt.Y) + ")";
}

std::string AinLetter(uint8_t X) {
  // Indices beyond the letter table are shown as plain numbers.
  return X < AinKindLetters().size() ? AinKindLetters()[X] : std::to_string(X);
}

std::string ValueText(const TModBaseCommand& Cmd, const TCompareOptions& Options) {
  std::string Text;
  // Hundredths are formatted through GetPercentText only when ShowDecimals is set; otherwise
  // numbers fall through to GetValueText.
  if (auto* Num = dynamic_cast<const TModNumParaCmd*>(&Cmd);
      Num && Options.ShowDecimals && Num->IsHundredths()) {
    Num->GetPercentText(Text);
  } else if (auto* Ain = dynamic_cast<const TModAinParaCmd*>(&Cmd)) {
    Text = std::to_string(Ain->A) + " " + std::to_string(Ain->B) + " " + std::to_string(Ain->C) +
           " " + AinLetter(Ain->X);
  } else {
    Cmd.GetValueText(Text);
  }
  return Text;
}

// Relies on Row.Details being empty on entry, since its emptiness afterwards means no point
// differs; CompareBoth passes a fresh row. The value texts are replaced only when a point differs,
// so an equal curve keeps its full texts.
void CompareCurves(const TModCCParaCmd& M, const TModCCParaCmd& F, TCompareRow& Row) {
  std::vector<std::string> ModuleParts, FileParts;
  for (int I = TModCCParaCmd::FirstPoint; I <= TModCCParaCmd::LastPoint; ++I) {
    TCurvePoint A, B;
    M.GetPoint(I, A);
    F.GetPoint(I, B);
    if (A == B) continue;
    Row.Details.push_back({"point " + std::to_string(I), PointText(A), PointText(B)});
    ModuleParts.push_back(std::to_string(I) + ": " + PointText(A));
    FileParts.push_back(std::to_string(I) + ": " + PointText(B));
  }
  if (Row.Details.empty()) return;
  Row.ModuleText = JoinTexts(ModuleParts, "; ");
  Row.FileText = JoinTexts(FileParts, "; ");
}

void CompareAin(const TModAinParaCmd& M, const TModAinParaCmd& F, TCompareRow& Row) {
  const struct {
    const char* Field;
    int32_t ModuleValue, FileValue;
  } Fields[] = {{"A", M.A, F.A}, {"B", M.B, F.B}, {"C", M.C, F.C}};
  for (const auto& Each : Fields)
    if (Each.ModuleValue != Each.FileValue)
      Row.Details.push_back(
          {Each.Field, std::to_string(Each.ModuleValue), std::to_string(Each.FileValue)});
  // X is compared on its own so that both sides are shown through AinLetter, not as raw numbers.
  if (M.X != F.X) Row.Details.push_back({"X", AinLetter(M.X), AinLetter(F.X)});
}

bool TextInList(const TModCtrlCommand& Cmd, const std::string& Text) {
  // Case-insensitive, matching the case-insensitive equality used for text values.
  for (const auto& Entry : Cmd.VList)
    if (SameTextNoCase(Entry, Text)) return true;
  return false;
}

TCompareRow CompareBoth(const TModBaseCommand& M, const TModBaseCommand& F,
                        const TCompareOptions& Options) {
  TCompareRow Row;
  Row.Name = M.Name;
  Row.ModuleText = ValueText(M, Options);
  Row.FileText = ValueText(F, Options);
  bool Same = true;
  // Starts from the module side's writability; the branches below can only narrow it.
  bool Takes = M.IsWritable();
  // A type mismatch makes the row different and never writable; the static_casts in the later
  // branches rely on this branch having ruled out differing types.
  if (M.Type != F.Type) {
    Row.Details.push_back({"kind", CmdTypeName(M.Type), CmdTypeName(F.Type)});
    Same = Takes = false;
  } else if (auto* MText = dynamic_cast<const TModTextParaCmd*>(&M)) {
    const auto& FText = static_cast<const TModTextParaCmd&>(F);
    Same = SameTextNoCase(MText->Txt, FText.Txt);
    Takes = Takes && TextInList(*MText, FText.Txt);
  } else if (auto* MNum = dynamic_cast<const TModNumParaCmd*>(&M)) {
    Same = MNum->Val == static_cast<const TModNumParaCmd&>(F).Val;
  } else if (auto* MCurve = dynamic_cast<const TModCCParaCmd*>(&M)) {
    CompareCurves(*MCurve, static_cast<const TModCCParaCmd&>(F), Row);
    Same = Row.Details.empty();
  } else if (auto* MAin = dynamic_cast<const TModAinParaCmd*>(&M)) {
    CompareAin(*MAin, static_cast<const TModAinParaCmd&>(F), Row);
    Same = Row.Details.empty();
  }
  // A write-only parameter's value is never read: it is neither equal nor different.
  Row.State = !M.IsReadable() && M.Type == F.Type ? csNotReadable : Same ? csEqual : csDifferent;
  if (Row.State == csNotReadable) {
    Row.ModuleText.clear();
    Row.Details.clear();
  }
  // An equal row is never writable, while a not-readable row of a writable parameter is, because
  // its module value is unknown.
  Row.Writable = Row.State != csEqual && Takes;
  return Row;
}

}  // namespace

std::string CompareStateText(TCompareState State) {
  switch (State) {
    case csDifferent:
      return "different";
    case csOnlyInModule:
      return "only in module";
    case csOnlyInFile:
      return "only in file";
    case csEqual:
      return "equal";
    case csNotReadable:
      return "not readable";
  }
  return "";
}

std::string TCompareRow::WhereText() const {
  if (Details.empty()) return "";
  // A kind mismatch is the only detail CompareBoth records in that case, so it stands alone.
  if (Details.front().Where == "kind") return "kind";
  std::vector<std::string> Parts;
  // Details hold either points or fields, never both, so the first entry decides. "point -3" and
  // "point 5" lose their six-character prefix and become "points -3, 5".
  const bool Points = Details.front().Where.starts_with("point ");
  for (const auto& D : Details) Parts.push_back(Points ? D.Where.substr(6) : D.Where);
  return (Points ? "points " : "fields ") + JoinTexts(Parts, ", ");
}

int TParameterComparison::DifferenceCount() const {
  int Count = 0;
  // Each bool adds 0 or 1; rows found only in the module or only in the file count as differences.
  for (const auto& Row : Rows) Count += Row.State != csEqual && Row.State != csNotReadable;
  return Count;
}

int TParameterComparison::NotReadableCount() const {
  int Count = 0;
  for (const auto& Row : Rows) Count += Row.State == csNotReadable;
  return Count;
}

const TCompareRow* TParameterComparison::Find(const std::string& Name) const {
  for (const auto& Row : Rows)
    if (Row.Name == Name) return &Row;
  return nullptr;
}

TParameterComparison CompareParameters(const TModCommandList& Module, const TModCommandList& File,
                                       const TCompareOptions& Options) {
  // Indexed directly by TCompareState, whose five values run from 0 to 4.
  std::vector<TCompareRow> Groups[5];
  std::set<std::string> Seen;  // upper-case names already compared
  for (int I = 0; I < Module.Count(); ++I) {
    const TModBaseCommand* M = Module.Objects(I);
    // Seen holds upper-cased names, so a name repeated in any letter case is compared once, by its
    // first occurrence; entries that are not value parameters never enter Seen.
    if (!IsValueParameter(M) || !Seen.insert(UpperCase(M->Name)).second) continue;
    if (const TModBaseCommand* F = FindValueParameter(File, M->Name)) {
      TCompareRow Row = CompareBoth(*M, *F, Options);
      Groups[Row.State].push_back(std::move(Row));
    } else {
      TCompareRow Row;
      Row.Name = M->Name;
      Row.State = csOnlyInModule;
      Row.ModuleText = ValueText(*M, Options);
      Groups[csOnlyInModule].push_back(std::move(Row));
    }
  }
  for (int I = 0; I < File.Count(); ++I) {
    const TModBaseCommand* F = File.Objects(I);
    // Names already seen in Module, in any letter case, are skipped, leaving only the names the
    // module lacks.
    if (!IsValueParameter(F) || !Seen.insert(UpperCase(F->Name)).second) continue;
    TCompareRow Row;
    Row.Name = F->Name;
    Row.State = csOnlyInFile;
    Row.FileText = ValueText(*F, Options);
    Groups[csOnlyInFile].push_back(std::move(Row));
  }
  TParameterComparison Result;
  // This order sets the output order: differences first, then not readable, then equal, each group
  // in the order its rows were added.
  for (TCompareState State : {csDifferent, csOnlyInModule, csOnlyInFile, csNotReadable, csEqual})
    for (auto& Row : Groups[State]) Result.Rows.push_back(std::move(Row));
  return Result;
}

std::vector<std::string> ValuesNotTaken(const TModCommandList& Module,
                                        const TModCommandList& Wanted,
                                        const std::vector<std::string>& Skip) {
  std::vector<std::string> Names;
  // Only csDifferent rows can be reported. Rows present in only one list, not readable or equal
  // are dropped, and Skip is matched without regard to case.
  for (const TCompareRow& Row : CompareParameters(Module, Wanted).Rows) {
    // Rows carry only names, so the Module entry is looked up again to check its writability.
    const TModBaseCommand* Cmd = Module.Objects(Module.IndexOf(Row.Name));
    bool Skipped = false;
    for (const auto& Name : Skip) Skipped |= SameTextNoCase(Name, Row.Name);
    if (Row.State == csDifferent && Cmd && Cmd->IsWritable() && !Skipped) Names.push_back(Row.Name);
  }
  return Names;
}

std::vector<std::vector<std::string>> ValueTextSets(const TModBaseCommand& File) {
  if (auto* Text = dynamic_cast<const TModTextParaCmd*>(&File)) return {{Text->Txt}};
  if (auto* Num = dynamic_cast<const TModNumParaCmd*>(&File)) return {{std::to_string(Num->Val)}};
  if (auto* Ain = dynamic_cast<const TModAinParaCmd*>(&File))
    return {{std::to_string(Ain->A), std::to_string(Ain->B), std::to_string(Ain->C),
             Ain->X == 1 ? "C" : "V"}};
  std::vector<std::vector<std::string>> Sets;
  if (auto* Curve = dynamic_cast<const TModCCParaCmd*>(&File))
    for (int I = TModCCParaCmd::FirstPoint; I <= TModCCParaCmd::LastPoint; ++I) {
      TCurvePoint Pt;
      Curve->GetPoint(I, Pt);
      Sets.push_back({std::to_string(I), std::to_string(Pt.X), std::to_string(Pt.Y)});
    }
  return Sets;
}

}  // namespace vdx
