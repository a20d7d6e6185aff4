// Saving lists that were loaded offline from a command list file: the module's element is
// written back as it was loaded, with only the changed values in it.
#include <gtest/gtest.h>

#include "TestScopes.h"
#include "VdxTestModule.h"
#include "comm/ModCommProt.h"
#include "params/ParameterFiles.h"

namespace vdx {
namespace {

using testing::FileText;

const std::string Head =
    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<Xavo-ModulCmdList version=\"1.0\">\n";
const std::string Tail = "</Xavo-ModulCmdList>\n";

// What loading skips stays: an attribute of the module unknown to us, a maker-only parameter
// (group bit 6), a control command, an empty "CCmd", an unknown element and a process value of
// an unknown type. The curve lacks X3 (loaded as X2's value) and ends in "Ü" encoded as
// Latin-1. Written as libxml2 writes, so the saved text can be compared whole.
std::string OfflineModule(const std::string& RaValue, const std::string& Y4) {
  return "  <Modul ID=\"OFF1\" Site=\"Hall 3\">\n"
         "    <Commands>\n"
         "      <CCmd Name=\"RA\" Type=\"2\" AType=\"3\" VList=\"\" VType=\"1\" GCode=\"36\" "
         "Min=\"0\" Max=\"5000\" Help=\"Ramp\">\n"
         "        <Para Val=\"" +
         RaValue +
         "\"/>\n"
         "      </CCmd>\n"
         "      <CCmd Name=\"SECRET\" Type=\"2\" AType=\"3\" VList=\"\" VType=\"1\" GCode=\"64\" "
         "Min=\"0\" Max=\"9\" Help=\"Maker only\">\n"
         "        <Para Val=\"7\"/>\n"
         "      </CCmd>\n"
         "      <CCmd Name=\"SAVE\" Type=\"4\" AType=\"3\" VList=\"\" VType=\"0\" GCode=\"36\" "
         "Min=\"0\" Max=\"0\" Help=\"Store\">\n"
         "        <Para/>\n"
         "      </CCmd>\n"
         "      <CCmd/>\n"
         "      <CCmd Name=\"CC\" Type=\"6\" AType=\"3\" VList=\"\" VType=\"1\" GCode=\"36\" "
         "Min=\"-9\" Max=\"9\" Help=\"Curve \xDC\">\n"
         "        <Para X0=\"1\" Y0=\"1\" X1=\"1\" Y1=\"1\" X2=\"2\" Y2=\"2\" Y3=\"3\" X4=\"4\" "
         "Y4=\"" +
         Y4 +
         "\"/>\n"
         "      </CCmd>\n"
         "      <Note>checked 2026</Note>\n"
         "    </Commands>\n"
         "    <ProzessData>\n"
         "      <PCmd Name=\"P\" Type=\"5\"/>\n"
         "    </ProzessData>\n"
         "    <StatusInfo/>\n"
         "    <RemoteCtrl/>\n"
         "  </Modul>\n";
}

const std::string OtherModule =
    "  <Modul ID=\"OTHER\">\n    <Commands/>\n    <RemoteCtrl/>\n  </Modul>\n";

TEST(VdxOfflineSave, WritesTheLoadedModuleWithOnlyTheChangedValues) {
  struct TCase {
    const char* What;
    bool SameFile;
    std::string Expected;
  };
  const TCase Cases[] = {
      {"into the file it came from", true, Head + OfflineModule("250", "-40") + OtherModule + Tail},
      {"into a new file", false, Head + OfflineModule("250", "-40") + Tail},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.What);
    testing::TTempFolder Tmp;
    const std::string In = Tmp / "in.vdx";
    const std::string Out = C.SameFile ? In : Tmp / "out.vdx";
    testing::WriteBytes(In, Head + OfflineModule("100", "4") + OtherModule + Tail);

    TVDXModCommProt Prot;
    TParameterFiles Files(Prot);
    Prot.OnInfoMsg = [](TVDXModCommProt&, TVDXCommProtMsgKind, int& Answer) { Answer = 1; };
    ASSERT_TRUE(Files.LoadOfflineCmdList(In)) << Files.FileError();
    ASSERT_EQ(Prot.CmdList().Count(), 2);  // RA and CC
    auto* Ra = dynamic_cast<TModNumParaCmd*>(Prot.CmdList().FindCtrl("RA"));
    auto* Cc = dynamic_cast<TModCCParaCmd*>(Prot.CmdList().FindCtrl("CC"));
    ASSERT_TRUE(Ra && Cc);
    Ra->Val = 250;
    Cc->SetPoint(-6, {4, -40});

    ASSERT_TRUE(Files.ExportVdxFile(Out)) << Files.FileError();
    EXPECT_EQ(FileText(Out), C.Expected);
  }
}

// Two loads of one file, each saving one change back into it: the later save keeps the earlier
// one's change. Into another file, the module goes as it was loaded, replacing the one there.
TEST(VdxOfflineSave, AChangeSavedMeanwhileStaysInTheFileItCameFrom) {
  testing::TTempFolder Tmp;
  const std::string In = Tmp / "in.vdx", Other = Tmp / "other.vdx";
  testing::WriteBytes(In, Head + OfflineModule("100", "4") + OtherModule + Tail);
  testing::WriteBytes(Other, Head + OfflineModule("300", "9") + Tail);
  const auto Yes = [](TVDXModCommProt&, TVDXCommProtMsgKind, int& Answer) { Answer = 1; };
  TVDXModCommProt First, Second;
  TParameterFiles FirstFiles(First), SecondFiles(Second);
  First.OnInfoMsg = Second.OnInfoMsg = Yes;
  ASSERT_TRUE(FirstFiles.LoadOfflineCmdList(In)) << FirstFiles.FileError();
  ASSERT_TRUE(SecondFiles.LoadOfflineCmdList(In)) << SecondFiles.FileError();
  auto* Cc = dynamic_cast<TModCCParaCmd*>(First.CmdList().FindCtrl("CC"));
  auto* Ra = dynamic_cast<TModNumParaCmd*>(Second.CmdList().FindCtrl("RA"));
  ASSERT_TRUE(Ra && Cc);
  Cc->SetPoint(-6, {4, -40});
  Ra->Val = 250;

  ASSERT_TRUE(FirstFiles.ExportVdxFile(In)) << FirstFiles.FileError();
  ASSERT_TRUE(SecondFiles.ExportVdxFile(In)) << SecondFiles.FileError();
  EXPECT_EQ(FileText(In), Head + OfflineModule("250", "-40") + OtherModule + Tail);
  ASSERT_TRUE(SecondFiles.ExportVdxFile(Other)) << SecondFiles.FileError();
  EXPECT_EQ(FileText(Other), Head + OfflineModule("250", "4") + Tail);
}

TEST(VdxOfflineSave, ListsFromAnotherSourceAreWrittenWhole) {
  testing::TTempFolder Tmp;
  const std::string In = Tmp / "in.vdx";
  testing::WriteBytes(In, Head + OfflineModule("100", "4") + Tail);
  TVDXModCommProt Prot;
  TParameterFiles Files(Prot);
  ASSERT_TRUE(Files.LoadOfflineCmdList(In));
  // Lists read anew (as from a module) replace the loaded ones: nothing of the file remains.
  ASSERT_TRUE(Prot.ParseReadoutList("3\\2\\RA\\\\Ramp\\1\\0\\5000\\36\r\n"));
  ASSERT_TRUE(Files.ExportVdxFile(Tmp / "out.vdx")) << Files.FileError();
  const std::string Saved = FileText(Tmp / "out.vdx");
  EXPECT_NE(Saved.find("<CCmd Name=\"RA\""), std::string::npos) << Saved;
  EXPECT_EQ(Saved.find("SECRET"), std::string::npos) << Saved;
  EXPECT_EQ(Saved.find("Site="), std::string::npos) << Saved;
}

}  // namespace
}  // namespace vdx
