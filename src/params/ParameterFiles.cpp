// The legacy parameter file (".par"): the identification line, then the parameter lines
// between two "##" lines; older files carry a raw block between two "#" lines instead, which
// the module takes whole with "DOWNLOAD". The command list file (".vdx") holds the lists and
// values of modules by ID, and the lists of one of them can be worked on offline.
#include "params/ParameterFiles.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>

#include "base/AtomicFile.h"
#include "base/FileRead.h"
#include "base/IntegerText.h"
#include "base/TextUtil.h"
#include "comm/CmdValues.h"
#include "comm/ModCommProt.h"
#include "comm/ReplyParser.h"
#include "params/ParameterComparison.h"
#include "params/ParameterLines.h"
#include "params/VdxCmdDom.h"
#include "params/XmlNodes.h"

namespace vdx {

namespace {

constexpr int DownloadTimeoutMs = 2000;

// Index of the first line from the second on that is exactly Marker, or -1.
int FindMarker(const std::vector<std::string>& Lines, const std::string& Marker, size_t From = 1) {
  for (size_t I = From; I < Lines.size(); ++I)
    if (Lines[I] == Marker) return static_cast<int>(I);
  return -1;
}

}  // namespace

std::string ParIdText(const std::string& Line) {
  // Every "CMD>" goes first, then every "ID" in what is left, anywhere in the line; only then is
  // the text trimmed.
  return TrimControl(ReplaceAll(ReplaceAll(Line, "CMD>", ""), "ID", ""));
}

const char* const NoModuleText = "It was no module identified!";
const char* const FileNotCompatibleText =
    "The selected file is not 100 % compatible to the identified module (please check it after "
    "loading!";

std::string ImportResultText(TImportResult Result, bool ParFile) {
  switch (Result) {
    case irDone:
      return {};
    case irNoModule:
      return ParFile ? "It was no modul identified!" : NoModuleText;
    case irOtherModule:
      return FileNotCompatibleText;
    case irNotUsable:
      break;
  }
  return "The selected file is not correct or empty!";
}

std::string DataSavedText(const std::string& FileName) {
  return "Data saved in \"" + FileName + "\"";
}

std::vector<std::string> TImportReport::ProblemLines() const {
  std::vector<std::string> Lines;
  if (LinkLost) Lines.push_back("The link to the module was lost during the import.");
  if (!NotWritten.empty())
    Lines.push_back((LinkLost ? "Not written: " : "The module refused or did not answer: ") +
                    JoinTexts(NotWritten, ", "));
  if (!NotTaken.empty())
    Lines.push_back("The module did not take the values of: " + JoinTexts(NotTaken, ", ") +
                    " (it reads back other values)");
  if (ReadBackFailed)
    Lines.push_back("The module's values could not be read back; they may differ from the file's.");
  return Lines;
}

bool TParameterFiles::ExportParFile(const std::string& FileName) {
  FFileError.clear();
  if (!DataComplete()) return false;
  // The layout is the module ID, a "##" line, each parameter's lines and a closing "##" line, all
  // ended by CR LF, which is what ImportParFile's "##" path reads back.
  std::string Text = FProt.ModuleId() + "\r\n##\r\n";
  for (int I = 0; I < FProt.CmdList().Count(); ++I) {
    const TModBaseCommand* Cmd = FProt.CmdList().Objects(I);
    // Null entries and gbXAVO (maker-only) parameters are left out.
    if (!Cmd || (Cmd->GCode & gbXAVO)) continue;
    for (const auto& Line : ParameterLines(*Cmd)) Text += Line + "\r\n";
  }
  Text += "##\r\n";
  return WriteFileAtomically(FileName, Text, FFileError, MaxParFileSize);
}

TImportResult TParameterFiles::ImportParFile(const std::string& FileName, bool Force) {
  FFileError.clear();
  // The report is reset before any check, so ImportReport shows only this call, even after an
  // early return.
  FImportReport = {};
  if (!FProt.ModuleDataValid()) return irNoModule;
  std::string Text;
  if (!ReadRegularFile(FileName, MaxParFileSize, Text, FFileError)) return irNotUsable;
  const std::vector<std::string> Lines = SplitLines(Text);
  // Fewer than three lines cannot hold the identification and the two markers.
  if (Lines.size() < 3) return irNotUsable;
  if (!Force) {
    std::string FileModule, Module;
    FProt.GetModuleName(Module);
    if (!ParseModuleId(ParIdText(Lines[0]), FileModule) || FileModule != Module)
      return irOtherModule;
  }

  const auto Hold = FProt.HoldExchanges();
  // A file with any "##" line takes the section path; only a file without one goes to the raw "#"
  // block.
  const int Section = FindMarker(Lines, "##");
  if (Section < 0) {
    const int Open = FindMarker(Lines, "#");
    const int Close = Open < 0 ? -1 : FindMarker(Lines, "#", static_cast<size_t>(Open) + 1);
    if (Close < 0) return irNotUsable;
    std::string Block;
    // The lines between the two "#" markers are joined without separators and sent as one command
    // after "DOWNLOAD". If either exchange fails the result is irNotUsable; on success the
    // parameters are reloaded from the module.
    for (int I = Open + 1; I < Close; ++I) Block += Lines[static_cast<size_t>(I)];
    std::string Reply;
    if (!FProt.SendCommand("DOWNLOAD\r", "DOWNLOAD", "!", Reply, DownloadTimeoutMs) ||
        !FProt.SendCommand(Block + "\r", "completed!", ">", Reply, DownloadTimeoutMs))
      return irNotUsable;
    FProt.ReloadParameters();
    return irDone;
  }

  const bool Online = FProt.PortOpen();
  TImportReport& R = FImportReport;
  // Names the module lacks go straight into the report's NotInModule without Note, so a name
  // repeated in the file is listed once per line.
  std::vector<std::string>& ErrList = R.NotInModule;
  // A name is listed once however many of its lines failed.
  const auto Note = [](std::vector<std::string>& Names, const std::string& Name) {
    for (const auto& Each : Names)
      if (Each == Name) return;
    Names.push_back(Name);
  };
  for (size_t I = static_cast<size_t>(Section) + 1; I < Lines.size() && Lines[I] != "##"; ++I) {
    std::string Name;
    std::vector<std::string> Values;
    if (!ParseReply(Lines[I], Name, &Values)) continue;
    TModBaseCommand* Cmd = FProt.CmdList().Objects(FProt.CmdList().IndexOf(Name));
    const auto Colon = Name.find(':');
    // A name that is not in the list but has the form "NAME:K", as ParameterLines writes curve
    // points, is taken as point K of the curve NAME. With "C:3" and values {v}, Values becomes
    // {"3", v}; a non-integer K is dropped and the values go in unchanged.
    if (!Cmd && Colon != std::string::npos) {
      auto* Curve = dynamic_cast<TModCCParaCmd*>(
          FProt.CmdList().Objects(FProt.CmdList().IndexOf(Name.substr(0, Colon))));
      if (Curve) {
        Cmd = Curve;
        const std::string Index = Name.substr(Colon + 1);
        int32_t Ignored;
        if (TryStrToInt(Index, Ignored)) Values.insert(Values.begin(), Index);
      }
    }
    auto* Param = dynamic_cast<TModCtrlCommand*>(Cmd);
    if (!Param) {
      ErrList.push_back(Name);
      continue;
    }
    // A read-only value is the module's own (operating hours, say): it is neither sent nor
    // shown in place of the module's, as in a command list file import.
    if (Online && !Param->IsWritable()) continue;
    SetCmdValues(Param, &Values);
    if (!Online) {
      Param->DoChange();
      continue;
    }
    // The wanted value beside the one read back after the write.
    TModCommandList Wanted, Read;
    // The clone taken before the send keeps the file's values. The one taken after holds whatever
    // Param holds once SendParameter returns, and a difference between them marks the name as not
    // taken.
    Wanted.Add(Param->Clone());
    if (!FProt.SendParameter(Param)) {
      Note(R.NotWritten, Param->Name);
      continue;
    }
    Read.Add(Param->Clone());
    if (!ValuesNotTaken(Read, Wanted, {}).empty()) Note(R.NotTaken, Param->Name);
  }
  // LinkLost is set only when the import began online and the port is closed now; the function
  // still returns irDone and leaves the failures to the report.
  R.LinkLost = Online && !FProt.PortOpen();
  if (!ErrList.empty() && FProt.OnParaDownloadError) FProt.OnParaDownloadError(FProt, ErrList);
  return irDone;
}

// When the data are not valid, the error text depends on the lists: with both the command and
// process lists empty it is the first text, and anything in either gives the second.
bool TParameterFiles::DataComplete() {
  if (FProt.ModuleDataValid()) return true;
  // A failed or broken-off identification leaves the lists it read, with empty values where
  // nothing was read and no module ID: no file is to take them for the module's data.
  FFileError = FProt.CmdList().Count() == 0 && FProt.ProcessData().Count() == 0
                   ? "no module is identified"
                   : "the module's data are incomplete: its identification failed or was broken "
                     "off";
  return false;
}

bool ExportVdxModules(const std::string& FileName, std::vector<TJointExportEntry>& Entries,
                      bool Replace, std::string& Error) {
  Error.clear();
  std::vector<std::unique_ptr<TVDXCmdDOM>> Doms;
  std::vector<std::pair<std::string, TVDXCmdDOM*>> Modules;
  std::vector<TJointExportEntry*> Taken;
  const auto Holds = [](const std::vector<std::string>& Ids, const std::string& Id) {
    return std::any_of(Ids.begin(), Ids.end(),
                       [&Id](const std::string& Each) { return SameTextNoCase(Each, Id); });
  };
  std::vector<std::string> InFile;  // a missing file holds none
  // The result is not checked, so a file that cannot be read counts as holding no module; its IDs
  // are compared in their stored form (xml::StoredText).
  TVDXCmdDOM(nullptr).GetModuleIds(FileName, &InFile);
  std::vector<std::string> Ids;
  for (TJointExportEntry& E : Entries) {
    TParameterFiles Files(*E.Prot);
    const std::string Id = E.Prot->ModuleId();
    // Every entry is overwritten with Saved false. The first failing check, in this order, decides
    // its Kind: incomplete data, an ID taken earlier in Entries, then an ID already in the file
    // unless Replace.
    if (!Files.DataComplete())
      E = {E.Prot, false, jrIncomplete, Files.FileError()};
    else if (Holds(Ids, Id))
      E = {E.Prot, false, jrSameId,
           "another module with the ID " + Id + " goes into " + FileName + " already"};
    else if (!Replace && Holds(InFile, xml::StoredText(Id)))
      E = {E.Prot, false, jrInFile, FileName + " already holds module " + Id};
    else
      E = {E.Prot, false, jrNone, {}};
    if (E.Kind != jrNone) continue;
    Ids.push_back(Id);
    // Each DOM sits behind a unique_ptr, so the pointers in Modules stay valid as Doms grows;
    // Taken points into Entries, which is not resized here.
    TVDXCmdDOM& Dom = *Doms.emplace_back(
        std::make_unique<TVDXCmdDOM>(&E.Prot->CmdList(), &E.Prot->ProcessData(),
                                     &E.Prot->StatusInfo(), &E.Prot->RemoteCtrlList()));
    Modules.emplace_back(Id, &Dom);
    Taken.push_back(&E);
  }
  if (!TVDXCmdDOM::SaveModules(FileName, Modules, Error)) return false;
  // Saved is set only after the single write has succeeded. When every entry was refused,
  // SaveModules gets an empty list and returns true without touching the file.
  for (TJointExportEntry* E : Taken) E->Saved = true;
  return true;
}

bool TParameterFiles::ExportVdxFile(const std::string& FileName) {
  FFileError.clear();
  if (!DataComplete()) return false;
  TVDXCmdDOM Dom(&FProt.CmdList(), &FProt.ProcessData(), &FProt.StatusInfo(),
                 &FProt.RemoteCtrlList());
  if (Dom.ModuleIdExists(FileName, FProt.ModuleId()) && FProt.OnInfoMsg) {
    int Answer = 0;
    FProt.OnInfoMsg(FProt, cpmkImpFktOverWriteQuestion, Answer);
    if (Answer != 1) return false;  // the user kept the file as it is
  }
  // An empty OfflineModule means the lists came from the module and are written whole. Otherwise
  // the element recorded at the offline load is saved with only the changed values.
  if (FProt.OfflineModule().empty()
          ? Dom.SaveModule(FileName, FProt.ModuleId())
          : Dom.SaveLoadedModule(FileName, FProt.ModuleId(), FProt.OfflineModule()))
    return true;
  FFileError = Dom.FileError();
  return false;
}

TImportResult TParameterFiles::ImportVdxFile(const std::string& FileName,
                                             const std::string& EntryId) {
  FFileError.clear();
  FImportReport = {};
  if (!FProt.ModuleDataValid()) return irNoModule;
  TVDXCmdDOM Dom(&FProt.CmdList());
  std::vector<std::string> Ids;
  if (!Dom.GetModuleIds(FileName, &Ids)) {
    FFileError = Dom.FileError();
    return irNotUsable;
  }
  const std::string Wanted = EntryId.empty() ? xml::StoredText(FProt.ModuleId()) : EntryId;
  int Index = -1;
  for (size_t I = 0; I < Ids.size() && Index < 0; ++I)
    if (SameTextNoCase(Ids[I], Wanted)) Index = static_cast<int>(I);
  // The user is asked only when no EntryId is given and both handlers are set. Answer 1 lets
  // OnModIdSelRequest set Index, and the range check below catches any index left out of range, -1
  // included.
  if (Index < 0 && EntryId.empty() && FProt.OnInfoMsg && FProt.OnModIdSelRequest) {
    int Answer = 0;
    FProt.OnInfoMsg(FProt, cpmkImpFktNoValidModulId, Answer);
    if (Answer == 1) FProt.OnModIdSelRequest(FProt, Ids, Index);
  }
  if (Index < 0 || Index >= static_cast<int>(Ids.size())) return irOtherModule;

  std::vector<std::string>& Missing = FImportReport.NotInModule;
  // A module the file holds but that cannot be applied counts as another module, with the reason
  // in FileError.
  if (!Dom.ApplyModuleValues(FileName, Ids[static_cast<size_t>(Index)], &Missing)) {
    FFileError = Dom.FileError();
    return irOtherModule;
  }
  if (FProt.PortOpen()) {
    // The file's values, to tell afterwards which ones the module did not take.
    TModCommandList Wanted;
    // Wanted is a snapshot taken after the file's values went into the list and before sending, so
    // it holds what the file asked for.
    for (int I = 0; I < FProt.CmdList().Count(); ++I)
      if (const TModBaseCommand* Cmd = FProt.CmdList().Objects(I)) Wanted.Add(Cmd->Clone());
    TImportReport& R = FImportReport;
    bool ReadBack = FProt.SendAllParameters(&R.NotWritten);
    // After a refused write the values are read all the same: the parameters then show what
    // the module holds, not what the file wanted.
    if (!ReadBack && !R.NotWritten.empty() && FProt.PortOpen())
      ReadBack = FProt.ReadAllParameters();
    R.LinkLost = !FProt.PortOpen();
    // ReadBackFailed stays false when the link was lost, which LinkLost reports instead. NotTaken
    // needs a read-back and leaves out the names already in NotWritten.
    R.ReadBackFailed = !ReadBack && !R.LinkLost;
    if (ReadBack) R.NotTaken = ValuesNotTaken(FProt.CmdList(), Wanted, R.NotWritten);
  } else if (FProt.ParameterList()) {
    FProt.ParameterList()->RefreshValues();
  }
  if (!Missing.empty() && FProt.OnParaDownloadError) FProt.OnParaDownloadError(FProt, Missing);
  return irDone;
}

bool TParameterFiles::LoadOfflineCmdList(const std::string& FileName) {
  FFileError.clear();
  if (FProt.PortOpen()) {
    FFileError = "the port is open";
    return false;
  }
  TVDXCmdDOM Dom(&FProt.CmdList(), &FProt.ProcessData(), &FProt.StatusInfo(),
                 &FProt.RemoteCtrlList());
  std::vector<std::string> Ids;
  if (!Dom.GetModuleIds(FileName, &Ids)) {
    FFileError = Dom.FileError();
    return false;
  }
  int Index = 0;
  if (Ids.size() > 1 && FProt.OnModIdSelRequest) FProt.OnModIdSelRequest(FProt, Ids, Index);
  if (Index < 0 || Index >= static_cast<int>(Ids.size())) return false;
  const std::string& Id = Ids[static_cast<size_t>(Index)];

  const bool Loaded = Dom.LoadModule(FileName, Id);
  // TakeOfflineLists is called on failure too, with an empty record. LoadModule clears the four
  // lists once the file is read, so they may then be empty or partly filled.
  FProt.TakeOfflineLists(Loaded, Id, Loaded ? Dom.LoadedModule() : std::string());
  if (!Loaded) {
    FFileError =
        Dom.FileError().empty() ? FileName + ": module " + Id + " is incomplete" : Dom.FileError();
    return false;
  }
  return true;
}

}  // namespace vdx
