// Moving a module's parameter set between the protocol component and command list files
// (".vdx"), and working offline from such a file.
#include "comm/ModCommProt.h"
#include "comm/TextUtil.h"
#include "params/ParameterComparison.h"
#include "params/VdxCmdDom.h"
#include "params/XmlNodes.h"

namespace vdx {

bool TVDXModCommProt::DataComplete() {
  if (FModuleDataValid) return true;
  // A failed or broken-off identification leaves the lists it read, with empty values where
  // nothing was read and no module ID: no file is to take them for the module's data.
  FFileError = FLists.CmdList.Count() == 0 && FLists.ProcessData.Count() == 0
                   ? "no module is identified"
                   : "the module's data are incomplete: its identification failed or was broken "
                     "off";
  return false;
}

bool TVDXModCommProt::ExportVdxFile(const std::string& FileName) {
  FFileError.clear();
  if (!DataComplete()) return false;
  TVDXCmdDOM Dom(&FLists.CmdList, &FLists.ProcessData, &FLists.StatusInfo, &FLists.RemoteCtrlList);
  if (Dom.ModuleIdExists(FileName, FModuleId) && OnInfoMsg) {
    int Answer = 0;
    OnInfoMsg(*this, cpmkImpFktOverWriteQuestion, Answer);
    if (Answer != 1) return false;  // the user kept the file as it is
  }
  if (FOfflineModule.empty() ? Dom.SaveModule(FileName, FModuleId)
                             : Dom.SaveLoadedModule(FileName, FModuleId, FOfflineModule))
    return true;
  FFileError = Dom.LastError();
  return false;
}

uint8_t TVDXModCommProt::ImportVdxFile(const std::string& FileName) {
  FFileError.clear();
  FImportReport = {};
  if (!FModuleDataValid) return irNoModule;
  TVDXCmdDOM Dom(&FLists.CmdList);
  std::vector<std::string> Ids;
  if (!Dom.GetModuleIds(FileName, &Ids)) {
    FFileError = Dom.LastError();
    return irNotUsable;
  }
  int Index = -1;
  for (size_t I = 0; I < Ids.size() && Index < 0; ++I)
    if (SameTextNoCase(Ids[I], xml::StoredText(FModuleId))) Index = static_cast<int>(I);
  if (Index < 0 && OnInfoMsg && OnModIdSelRequest) {
    int Answer = 0;
    OnInfoMsg(*this, cpmkImpFktNoValidModulId, Answer);
    if (Answer == 1) OnModIdSelRequest(*this, Ids, Index);
  }
  if (Index < 0 || Index >= static_cast<int>(Ids.size())) return irOtherModule;

  std::vector<std::string>& Missing = FImportReport.NotInModule;
  if (!Dom.ApplyModuleValues(FileName, Ids[static_cast<size_t>(Index)], &Missing)) {
    FFileError = Dom.LastError();
    return irOtherModule;
  }
  if (PortOpen()) {
    // The file's values, to tell afterwards which ones the module did not take.
    TModCommandList Wanted;
    for (int I = 0; I < FLists.CmdList.Count(); ++I)
      if (const TModBaseCommand* Cmd = FLists.CmdList.Objects(I)) Wanted.Add(Cmd->Clone());
    TImportReport& R = FImportReport;
    bool ReadBack = SendAllParameters(&R.NotWritten);
    // After a refused write the values are read all the same: the parameters then show what
    // the module holds, not what the file wanted.
    if (!ReadBack && !R.NotWritten.empty() && PortOpen()) ReadBack = ReadAllParameters();
    R.LinkLost = !PortOpen();
    R.ReadBackFailed = !ReadBack && !R.LinkLost;
    if (ReadBack) R.NotTaken = ValuesNotTaken(FLists.CmdList, Wanted, R.NotWritten);
  } else if (FParameterList) {
    FParameterList->RefreshValues();
  }
  if (!Missing.empty() && OnParaDownloadError) OnParaDownloadError(*this, Missing);
  return irDone;
}

bool TVDXModCommProt::LoadOfflineCmdList(const std::string& FileName) {
  FFileError.clear();
  if (PortOpen()) {
    FFileError = "the port is open";
    return false;
  }
  TVDXCmdDOM Dom(&FLists.CmdList, &FLists.ProcessData, &FLists.StatusInfo, &FLists.RemoteCtrlList);
  std::vector<std::string> Ids;
  if (!Dom.GetModuleIds(FileName, &Ids)) {
    FFileError = Dom.LastError();
    return false;
  }
  int Index = 0;
  if (Ids.size() > 1 && OnModIdSelRequest) OnModIdSelRequest(*this, Ids, Index);
  if (Index < 0 || Index >= static_cast<int>(Ids.size())) return false;
  const std::string& Id = Ids[static_cast<size_t>(Index)];

  FOfflineModule.clear();
  const bool Loaded = Dom.LoadModule(FileName, Id);
  FRemoteCtrlActive = false;
  FRemoteCtrlSupported = Loaded && FLists.RemoteCtrlList.Count() > 0;
  if (!Loaded) {
    // The lists may have been emptied or partly filled: the grid must not keep rows of the
    // commands that are gone.
    FFileError =
        Dom.LastError().empty() ? FileName + ": module " + Id + " is incomplete" : Dom.LastError();
    FModuleDataValid = false;
    RefillGrid(0);
    return false;
  }
  FModuleId = Id;
  FModuleDataValid = true;
  FOfflineModule = Dom.LoadedModule();
  RefillGrid(0xFFFF);
  if (FMonitor) {
    FMonitor->SetProcessData(&FLists.ProcessData);
    FMonitor->SetStatusInfo(&FLists.StatusInfo);
  }
  if (FScope) FScope->SetProcessData(&FLists.ProcessData);
  return true;
}

}  // namespace vdx
