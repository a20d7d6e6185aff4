// The file side of a parameter comparison, and writing chosen file values into the module.
#include <memory>

#include "base/FileRead.h"
#include "base/TextUtil.h"
#include "comm/CmdValues.h"
#include "comm/ModCommProt.h"
#include "comm/ReplyParser.h"
#include "params/ParameterComparison.h"
#include "params/ParameterFiles.h"
#include "params/VdxCmdDom.h"

namespace vdx {

namespace {

// Reads the whole file, up to MaxParFileSize, and splits it into lines; on failure Error holds the
// reason.
bool ReadLines(const std::string& FileName, std::vector<std::string>& Lines, std::string& Error) {
  std::string Text;
  if (!ReadRegularFile(FileName, MaxParFileSize, Text, Error)) return false;
  Lines = SplitLines(Text);
  return true;
}

}  // namespace

TCompareFile::TLoadResult TCompareFile::Load(TVDXModCommProt& Prot, const std::string& FileName,
                                             const std::string& EntryId) {
  // The earlier load's state is cleared first, so any failure leaves an empty set.
  FFileName = FileName;
  FModuleId.clear();
  FFileError.clear();
  FSet.Clear();
  if (!Prot.ModuleDataValid()) {
    FFileError = NoModuleText;
    return lrNoModule;
  }
  if (EndsWith(FileName, ".vdx")) return LoadVdx(Prot, EntryId);
  if (EndsWith(FileName, ".par")) return LoadPar(Prot);
  FFileError = FileName + " is neither a .vdx nor a .par file";
  return lrNotUsable;
}

TCompareFile::TLoadResult TCompareFile::LoadVdx(TVDXModCommProt& Prot, const std::string& EntryId) {
  // The DOM fills the four lists of FSet.
  TVDXCmdDOM Dom(&FSet.CmdList, &FSet.ProcessData, &FSet.StatusInfo, &FSet.RemoteCtrlList);
  std::vector<std::string> Ids;
  if (!Dom.GetModuleIds(FFileName, &Ids)) {
    FFileError =
        Dom.FileError().empty() ? FFileName + " is not a command list file" : Dom.FileError();
    return lrNotUsable;
  }
  // Without an asked-for entry, the module's own id is searched for.
  const std::string& Wanted = EntryId.empty() ? Prot.ModuleId() : EntryId;
  int Index = -1;
  // The first match ignoring case wins.
  for (size_t I = 0; I < Ids.size() && Index < 0; ++I)
    if (SameTextNoCase(Ids[I], Wanted)) Index = static_cast<int>(I);
  bool Asked = false;
  // Only when no entry was asked for and both callbacks are set: an answer of 1 means the user
  // will choose, and the choice sets Index.
  if (Index < 0 && EntryId.empty() && Prot.OnInfoMsg && Prot.OnModIdSelRequest) {
    int Answer = 0;
    Prot.OnInfoMsg(Prot, cpmkImpFktNoValidModulId, Answer);
    Asked = Answer == 1;
    if (Asked) Prot.OnModIdSelRequest(Prot, Ids, Index);
  }
  // The range check also catches an index from the choice that is not in Ids.
  if (Index < 0 || Index >= static_cast<int>(Ids.size())) {
    FFileError = Asked ? "No module of " + FFileName + " was chosen to compare with"
                       : FFileName + " holds no data for module " + Prot.ModuleId();
    return lrNotInFile;
  }
  FModuleId = Ids[static_cast<size_t>(Index)];
  if (!Dom.LoadModule(FFileName, FModuleId)) {
    FFileError = Dom.FileError().empty()
                     ? "module " + FModuleId + " in " + FFileName + " is incomplete"
                     : Dom.FileError();
    // A part-loaded module is dropped, so nothing incomplete gets compared.
    FSet.Clear();
    return lrNotUsable;
  }
  return lrDone;
}

// The lines are read as the import reads them: each value goes into a copy of the module's
// parameter of that name, so what an import would leave unchanged compares equal. Names the
// module lacks keep their value texts as they stand in the file.
TCompareFile::TLoadResult TCompareFile::LoadPar(TVDXModCommProt& Prot) {
  std::vector<std::string> Lines;
  if (!ReadLines(FFileName, Lines, FFileError)) return lrNotUsable;
  // At least the module line and the two "##" lines are needed.
  if (Lines.size() < 3) {
    FFileError = FFileName + " is not a parameter file (fewer than 3 lines)";
    return lrNotUsable;
  }
  FModuleId = ParIdText(Lines[0]);
  std::string FileModule, Module;
  Prot.GetModuleName(Module);
  if (!ParseModuleId(FModuleId, FileModule) || HasControlCharacters(FModuleId)) {
    FFileError = FFileName + " is not a parameter file (its first line names no module)";
    return lrNotUsable;
  }
  // The module named in the file must equal the one GetModuleName gives.
  if (FileModule != Module) {
    FFileError =
        FFileName + " holds parameters of module " + FModuleId + ", not of module " + Module;
    return lrNotInFile;
  }
  size_t Line = 1;
  while (Line < Lines.size() && Lines[Line] != "##") ++Line;
  if (Line == Lines.size()) {
    FFileError =
        FFileName + " holds no parameter lines between \"##\" (a data block cannot be compared)";
    return lrNotUsable;
  }

  const TModCommandList& ModuleList = Prot.CmdList();
  // Parameter lines run from the first "##" to the next one or to the end.
  for (++Line; Line < Lines.size() && Lines[Line] != "##"; ++Line) {
    std::string Name;
    std::vector<std::string> Values;
    // Lines that do not parse are skipped.
    if (!ParseReply(Lines[Line], Name, &Values)) continue;
    const TModBaseCommand* Cmd = ModuleList.Objects(ModuleList.IndexOf(Name));
    // For a name of the form "Base:Sub" that is not known as a whole, where Base is a
    // TModCCParaCmd, the text after the colon becomes the first value.
    if (const auto Colon = Name.find(':'); !Cmd && Colon != std::string::npos) {
      Cmd = dynamic_cast<const TModCCParaCmd*>(
          ModuleList.Objects(ModuleList.IndexOf(Name.substr(0, Colon))));
      if (Cmd) Values.insert(Values.begin(), Name.substr(Colon + 1));
    }
    // Names with no control command behind them are kept as text parameters under the full name,
    // their values joined by spaces.
    if (!dynamic_cast<const TModCtrlCommand*>(Cmd)) {
      auto Unknown = std::make_unique<TModTextParaCmd>();
      Unknown->Name = Name;
      Unknown->Txt = JoinTexts(Values, " ");
      Unknown->VList = {Unknown->Txt};
      FSet.CmdList.Add(std::move(Unknown));
      continue;
    }
    // The copy is found by the command's own name, so several "Base:Sub" lines fill the same copy.
    TModBaseCommand* Copy = FSet.CmdList.Objects(FSet.CmdList.IndexOf(Cmd->Name));
    if (!Copy) Copy = FSet.CmdList.Objects(FSet.CmdList.Add(Cmd->Clone()));
    SetCmdValues(Copy, &Values);
  }
  return lrDone;
}

std::vector<std::string> WriteFileValues(TVDXModCommProt& Prot, const TCompareFile& File,
                                         const TParameterComparison& Comparison,
                                         const std::vector<std::string>& Names) {
  // Names that could not be written, returned to the caller.
  std::vector<std::string> Failed;
  const TModCommandList& FileList = File.Parameters();
  for (const auto& Name : Names) {
    const TCompareRow* Row = Comparison.Find(Name);
    auto* Param =
        dynamic_cast<TModCtrlCommand*>(Prot.CmdList().Objects(Prot.CmdList().IndexOf(Name)));
    const TModBaseCommand* Source = FileList.Objects(FileList.IndexOf(Name));
    // A name needs a writable comparison row, a module control command and a file value.
    if (!Row || !Row->Writable || !Param || !Source) {
      Failed.push_back(Name);
      continue;
    }
    // The old value texts are kept in case the module refuses the new ones.
    const auto Before = ValueTextSets(*Param);
    for (const auto& Set : ValueTextSets(*Source)) SetCmdValues(Param, &Set);
    // With the port closed the values change only locally, and this does not count as a failure.
    if (!Prot.PortOpen()) {
      Param->DoChange();
      continue;
    }
    if (Prot.SendParameter(Param)) continue;
    Failed.push_back(Name);
    // The module did not take the value: the parameter shows again what the module holds.
    if (!Param->IsReadable() || !Prot.ReadParameter(Param))
      for (const auto& Set : Before) SetCmdValues(Param, &Set);
    Param->DoChange();
  }
  return Failed;
}

}  // namespace vdx
