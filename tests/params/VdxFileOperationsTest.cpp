// Export, import and offline loading of command list files through the protocol component.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "FileLink.h"
#include "TestScopes.h"
#include "params/ParameterBackup.h"

namespace vdx {
namespace {

namespace fs = std::filesystem;
using testing::TFileLink;
using Strings = std::vector<std::string>;

// Records what the protocol hands to the three views, so the offline test can compare counts and
// the access code. The -1 starting values tell a call that never came apart from an empty list.
struct TViews : IParameterView, IMonitorView, IScopeView {
  // Keeps only the row count and the access code, and accepts every list by returning true.
  bool LoadCommandList(TModCommandList* List, uint16_t AccessCode) override {
    Rows = List->Count();
    Code = AccessCode;
    return true;
  }
  // Counts refreshes; the offline import at the end of the last test expects exactly one.
  void RefreshValues() override { ++Refreshes; }
  void SetProcessData(const TModProcessData* List) override { Process = List->Count(); }
  void SetStatusInfo(const TModStatusInfoData* List) override { Status = List->Count(); }
  int Rows = -1, Refreshes = 0, Process = -1, Status = -1;
  uint16_t Code = 0;
};

struct VdxFiles : ::testing::Test {
  std::string File(const char* Name) const { return (Dir / Name).string(); }
  testing::TTempFolder Temp;
  // Dir is a reference into Temp, so Temp must stay declared first: members are initialised in
  // declaration order, and swapping them would call Path() on an object not yet built.
  const fs::path& Dir = Temp.Path();
};

TEST_F(VdxFiles, ExportThenImportIntoAnotherModuleRestoresEveryValue) {
  TFileLink From;
  // Values of several kinds are set: a number, two texts, a curve point and an analogue input, so
  // the round trip covers more than plain numbers.
  for (const auto& [Name, Value] : {std::pair{"CURRENT", "2100"},
                                    {"MODE", "EXPERT"},
                                    {"DIR", "INVERS"},
                                    {"CC:7", "11 -12"},
                                    {"AIN:X", "5 6 7 C"}})
    From.Module.SetParameterValue(Name, Value);
  // Identifying after the changes reads them into the lists, so the export holds them.
  ASSERT_TRUE(From.Identify());
  ASSERT_TRUE(From.Files.ExportVdxFile(File("set.vdx"))) << From.Files.FileError();

  TFileLink To;
  ASSERT_TRUE(To.Identify());
  EXPECT_EQ(To.Files.ImportVdxFile(File("set.vdx")), irDone);
  // Every command that is both readable and writable is compared by name. Curve commands are
  // skipped here because their points are checked one by one below, under "CC:K" names.
  for (int I = 0; I < From.Prot.CmdList().Count(); ++I) {
    const auto* Cmd = From.Prot.CmdList().Items(I);
    if (Cmd->IsReadable() && Cmd->IsWritable() && Cmd->Type != ctCCPara) {
      EXPECT_EQ(To.Module.ParameterValue(Cmd->Name), From.Module.ParameterValue(Cmd->Name))
          << Cmd->Name;
    }
  }
  // Each curve point index from -10 to 10 is compared on its own.
  for (int K = -10; K <= 10; ++K)
    EXPECT_EQ(To.Module.ParameterValue("CC:" + std::to_string(K)),
              From.Module.ParameterValue("CC:" + std::to_string(K)));
}

TEST_F(VdxFiles, ExportAsksBeforeOverwritingTheModule) {
  TFileLink L;
  ASSERT_TRUE(L.Identify());
  ASSERT_TRUE(L.Files.ExportVdxFile(File("m.vdx")));
  // The first export's text is kept to show that a cancelled second export leaves the file
  // untouched.
  const std::string Before = testing::FileText(File("m.vdx"));
  int Asked = 0, Answer = 2;
  // The file already holds this module, so each later export asks before overwriting. The handler
  // first answers 2 (cancel), then 1 (go on), and Asked ends at 2, one question per export.
  L.Prot.OnInfoMsg = [&](TVDXModCommProt&, TVDXCommProtMsgKind Kind, int& Result) {
    EXPECT_EQ(Kind, cpmkImpFktOverWriteQuestion);
    ++Asked;
    Result = Answer;
  };
  // RA is changed and read back by a new identification, so the lists differ from what the file
  // holds.
  L.Module.SetParameterValue("RA", "4444");
  std::string Id;
  ASSERT_TRUE(L.Prot.Identify(Id));
  // A cancelled export returns false but sets no file error, which lets callers tell a cancel from
  // a failure.
  EXPECT_FALSE(L.Files.ExportVdxFile(File("m.vdx")));  // cancelled
  EXPECT_EQ(testing::FileText(File("m.vdx")), Before);
  EXPECT_TRUE(L.Files.FileError().empty());
  Answer = 1;
  EXPECT_TRUE(L.Files.ExportVdxFile(File("m.vdx")));
  EXPECT_EQ(Asked, 2);
  EXPECT_NE(testing::FileText(File("m.vdx")).find("\"4444\""), std::string::npos);
}

TEST_F(VdxFiles, ImportOfAnotherModulesDataAsksAndReportsMissingNames) {
  // The "basic" module type exports under another module ID than the default simulator.
  sim::TSimOptions Basic;
  Basic.ModuleType = "basic";
  TFileLink From(Basic);
  From.Module.SetParameterValue("RA", "1234");
  ASSERT_TRUE(From.Identify());
  ASSERT_TRUE(From.Files.ExportVdxFile(File("basic.vdx")));

  TFileLink L;
  ASSERT_TRUE(L.Identify());
  // With no OnInfoMsg handler, the other-module question gets no answer and the import stops with
  // irOtherModule.
  EXPECT_EQ(L.Files.ImportVdxFile(File("basic.vdx")), irOtherModule);  // nobody to ask

  Strings Offered, Missing;
  L.Prot.OnInfoMsg = [](TVDXModCommProt&, TVDXCommProtMsgKind Kind, int& Result) {
    // Answers 1 (go on) to the no-valid-module-ID question and 2 to any other question.
    Result = Kind == cpmkImpFktNoValidModulId ? 1 : 2;
  };
  // Offered records the IDs found in the file, which must be the basic module's only; choosing
  // index 0 takes it.
  L.Prot.OnModIdSelRequest = [&](TVDXModCommProt&, const Strings& Ids, int& Sel) {
    Offered = Ids;
    Sel = 0;
  };
  // Names the file holds but this module lacks arrive here; each one must be absent from this
  // module's list.
  L.Prot.OnParaDownloadError = [&](TVDXModCommProt&, const Strings& Names) { Missing = Names; };
  EXPECT_EQ(L.Files.ImportVdxFile(File("basic.vdx")), irDone);
  EXPECT_EQ(Offered, Strings{From.Module.IdText()});
  EXPECT_EQ(L.Module.ParameterValue("RA"), "1234");
  for (const auto& Name : Missing) EXPECT_EQ(L.Prot.CmdList().IndexOf(Name), -1) << Name;

  // A selection of -1 stands for a cancelled choice and ends the import with irOtherModule.
  L.Prot.OnModIdSelRequest = [](TVDXModCommProt&, const Strings&, int& Sel) { Sel = -1; };
  EXPECT_EQ(L.Files.ImportVdxFile(File("basic.vdx")), irOtherModule);  // choice cancelled
}

// Refused values are reported apart from the names the module lacks.
TEST_F(VdxFiles, ValuesTheModuleRefusesAreReported) {
  TFileLink L;
  ASSERT_TRUE(L.Identify());
  ASSERT_TRUE(L.Files.ExportVdxFile(File("m.vdx")));
  // This sentinel shows that the missing-names callback never ran: refused writes go to the import
  // report instead.
  Strings Missing{"not called"};
  L.Prot.OnParaDownloadError = [&](TVDXModCommProt&, const Strings& Names) { Missing = Names; };
  L.Module.SetFault(sim::TSimFault::RefuseWrites);
  EXPECT_EQ(L.Files.ImportVdxFile(File("m.vdx")), irDone);
  EXPECT_EQ(Missing, Strings{"not called"});
  // NotWritten lists refused names; a curve appears under its base name "CC", not per point.
  const TImportReport& R = L.Files.ImportReport();
  EXPECT_NE(std::find(R.NotWritten.begin(), R.NotWritten.end(), "CURRENT"), R.NotWritten.end());
  EXPECT_NE(std::find(R.NotWritten.begin(), R.NotWritten.end(), "CC"), R.NotWritten.end());
  // Complete is false once anything was refused. LinkLost stays false because the line held.
  EXPECT_FALSE(R.Complete());
  EXPECT_FALSE(R.LinkLost);
}

// An identification that did not finish leaves lists with empty values and no module ID; no
// export, nor the backup made with one, writes them as the module's data.
TEST_F(VdxFiles, ExportsRefuseTheDataOfAnUnfinishedIdentification) {
  const std::string Incomplete =
      "the module's data are incomplete: its identification failed or was broken off";
  // There are three ways to lack usable data: the line dies mid-read, a module stops answering a
  // new identification, or no identification ever happened.
  TFileLink Killed;
  Killed.Module.SetDropAt("CURRENT");  // the line dies while the values are read
  EXPECT_FALSE(Killed.Identify());
  // The failed identification still left commands in the list, so the exports must refuse by their
  // own check rather than by finding an empty list.
  ASSERT_GT(Killed.Prot.CmdList().Count(), 0);
  TFileLink Silent;
  ASSERT_TRUE(Silent.Identify());
  Silent.Module.SetFault(sim::TSimFault::Silence);  // a new identification gets no answer
  std::string Id;
  EXPECT_FALSE(Silent.Prot.Identify(Id));
  TFileLink Never;
  const std::pair<TFileLink*, std::string> Cases[] = {
      {&Killed, Incomplete}, {&Silent, Incomplete}, {&Never, "no module is identified"}};
  for (const auto& [L, Reason] : Cases) {
    SCOPED_TRACE(Reason);
    for (const char* Name : {"m.vdx", "m.par"}) {
      // Both file formats are tried, picked by extension.
      const bool Saved = fs::path(Name).extension() == ".vdx" ? L->Files.ExportVdxFile(File(Name))
                                                              : L->Files.ExportParFile(File(Name));
      EXPECT_FALSE(Saved) << Name;
      EXPECT_EQ(L->Files.FileError(), Reason) << Name;
      // A refused export creates no file at all.
      EXPECT_FALSE(fs::exists(File(Name))) << Name;
    }
    // The backup is refused as well and does not even create the backups folder.
    EXPECT_FALSE(SaveParameterBackup(L->Prot, File("settings"), {}).Saved);
    EXPECT_FALSE(fs::exists(File("settings") + "/backups"));
  }
}

TEST_F(VdxFiles, ImportNeedsAModuleAndAUsableFile) {
  TFileLink L;
  // Without identification, the import reports irNoModule even though the file does not exist: the
  // module check comes before the file is read.
  EXPECT_EQ(L.Files.ImportVdxFile(File("none.vdx")), irNoModule);
  ASSERT_TRUE(L.Identify());
  EXPECT_EQ(L.Files.ImportVdxFile(File("none.vdx")), irNotUsable);
  // The XML is cut off inside an element, so the import must reject it as not usable and leave an
  // error text.
  std::ofstream(File("broken.vdx"))
      << "<?xml version=\"1.0\"?><Xavo-ModulCmdList version=\"1.0\"><Modul";
  EXPECT_EQ(L.Files.ImportVdxFile(File("broken.vdx")), irNotUsable);
  EXPECT_FALSE(L.Files.FileError().empty());
}

TEST_F(VdxFiles, OfflineListReplacesTheModuleAndFeedsTheViews) {
  // A and C are identified from modules of two types. B is never identified and receives the
  // offline lists.
  TFileLink A, B;
  ASSERT_TRUE(A.Identify());
  sim::TSimOptions Basic;
  Basic.ModuleType = "basic";
  TFileLink C(Basic);
  ASSERT_TRUE(C.Identify());
  ASSERT_TRUE(A.Files.ExportVdxFile(File("one.vdx")));
  ASSERT_TRUE(C.Files.ExportVdxFile(File("two.vdx")));
  // Exporting A into two.vdx after C leaves both modules in that file, which the module choice
  // further down needs.
  ASSERT_TRUE(A.Files.ExportVdxFile(File("two.vdx")));

  TViews Views;
  // The views are attached before the load, so the offline load can feed them.
  B.Prot.SetParameterList(&Views);
  B.Prot.SetMonitor(&Views);
  B.Prot.SetScope(&Views);
  ASSERT_TRUE(B.ConnectAt(mb9600));
  // The offline load is refused while the port is connected.
  EXPECT_FALSE(B.Files.LoadOfflineCmdList(File("one.vdx")));  // not while connected
  B.Prot.Disconnect();

  ASSERT_TRUE(B.Files.LoadOfflineCmdList(File("one.vdx"))) << B.Files.FileError();
  EXPECT_TRUE(B.Prot.ModuleDataValid());
  EXPECT_EQ(B.Prot.ModuleId(), A.Module.IdText());
  EXPECT_TRUE(B.Prot.RemoteCtrlSupported());
  EXPECT_FALSE(B.Prot.RemoteCtrlActive());
  // The offline load passes 0xFFFF as the access code to the parameter view.
  EXPECT_EQ(Views.Code, 0xFFFF);
  EXPECT_EQ(Views.Rows, B.Prot.CmdList().Count());
  EXPECT_EQ(Views.Process, A.Prot.ProcessData().Count());
  EXPECT_EQ(Views.Status, A.Prot.StatusInfo().Count());
  EXPECT_LT(B.Prot.CmdList().Count(), A.Prot.CmdList().Count());  // maker parameters dropped

  // Two modules: the user chooses; a cancelled choice leaves everything as it was.
  const int Rows = B.Prot.CmdList().Count();
  // Cancelling the choice makes the load fail and leaves the earlier offline lists in place.
  B.Prot.OnModIdSelRequest = [](TVDXModCommProt&, const Strings&, int& Sel) { Sel = -1; };
  EXPECT_FALSE(B.Files.LoadOfflineCmdList(File("two.vdx")));
  EXPECT_EQ(B.Prot.CmdList().Count(), Rows);
  EXPECT_TRUE(B.Prot.ModuleDataValid());
  // Index 0 takes the first offered module, which the next check shows to be C's.
  B.Prot.OnModIdSelRequest = [](TVDXModCommProt&, const Strings&, int& Sel) { Sel = 0; };
  ASSERT_TRUE(B.Files.LoadOfflineCmdList(File("two.vdx")));
  EXPECT_EQ(B.Prot.ModuleId(), C.Module.IdText());

  // Offline, an import only shows the values.
  EXPECT_EQ(B.Files.ImportVdxFile(File("two.vdx")), irDone);
  // While offline, the import only refreshes the views, exactly once.
  EXPECT_EQ(Views.Refreshes, 1);
  // Views is declared after B and so destroyed before it; detaching the views keeps B's protocol
  // from holding pointers to a destroyed object.
  B.Prot.SetParameterList(nullptr);
  B.Prot.SetMonitor(nullptr);
  B.Prot.SetScope(nullptr);
}

}  // namespace
}  // namespace vdx
