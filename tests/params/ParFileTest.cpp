// The legacy parameter file: its fixed-column lines, export, and import against the virtual
// module, with and without a connection.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "FileLink.h"
#include "TestScopes.h"
#include "comm/ReadoutLine.h"
#include "params/ParameterLines.h"

namespace vdx {
namespace {

namespace fs = std::filesystem;
using testing::TFileLink;
using Strings = std::vector<std::string>;

// Numbers and texts both end their value in column 24, followed by one space. "P1" plus 19 spaces
// puts "500" in columns 22 to 24, and "MODE" plus 11 spaces puts the nine characters of "two
// words" in columns 16 to 24.
TEST(ParameterLines, FixedColumns) {
  TModNumParaCmd Num;
  Num.Name = "P1";
  Num.Val = 500;
  EXPECT_EQ(ParameterLines(Num), Strings{"P1" + std::string(19, ' ') + "500 "});

  TModTextParaCmd Text;
  Text.Name = "MODE";
  Text.VList = {"two words"};
  Text.SetText("two words");
  EXPECT_EQ(ParameterLines(Text), Strings{"MODE" + std::string(11, ' ') + "two words "});

  // A curve gives one line per point from -10 to 10, so 21 lines. The point set here lands on the
  // first line, with X ending in column 24 and Y in column 31, and the unset last point prints
  // zeros in those same columns.
  TModCCParaCmd Curve;
  Curve.Name = "C1";
  Curve.SetPoint(-10, {-1000, 25});
  const Strings Lines = ParameterLines(Curve);
  ASSERT_EQ(Lines.size(), 21u);
  EXPECT_EQ(Lines.front(), "C1:-10" + std::string(13, ' ') + "-1000     25");
  EXPECT_EQ(Lines.back().substr(0, 5), "C1:10");
  EXPECT_EQ(Lines.back().size(), 31u);
  EXPECT_EQ(Lines.back()[23], '0');  // X ends in column 24
  EXPECT_EQ(Lines.back()[30], '0');  // Y in column 31

  // The first value again ends in column 24 (18 characters of name and padding plus "  1000"), the
  // other two end every seven columns after it, and with X = 1 the line ends in " C".
  TModAinParaCmd Ain;
  Ain.Name = "AIN:W";
  Ain.A = 1000, Ain.B = -50, Ain.X = 1;
  EXPECT_EQ(ParameterLines(Ain),
            Strings{"AIN:W" + std::string(13, ' ') + "  1000    -50      0 C"});

  TModCtrlCommand Reset(ctInPara);
  EXPECT_TRUE(ParameterLines(Reset).empty());

  // The value keeps columns 22 to 24 even over a longer name: "_NA" is replaced by "500", while
  // "ME" stays, so no trailing space is written there.
  Num.Name = "A_VERY_LONG_PARAMETER_NAME";  // the value is placed over the name
  EXPECT_EQ(ParameterLines(Num), Strings{"A_VERY_LONG_PARAMETER500ME"});
}

// Binary mode keeps the "\r\n" line ends of the given texts unchanged on disk.
struct ParFile : ::testing::Test {
  fs::path Write(const std::string& Name, const std::string& Text) {
    std::ofstream(Dir / Name, std::ios::binary) << Text;
    return Dir / Name;
  }
  testing::TTempFolder Temp;
  // Dir must stay declared after Temp, because members are initialised in declaration order and
  // the reference needs Temp to exist first.
  const fs::path& Dir = Temp.Path();
};

TEST_F(ParFile, ExportLeavesOutMakerParametersAndImportRestoresValues) {
  TFileLink From;
  From.Module.SetParameterValue("CURRENT", "2222");
  From.Module.SetParameterValue("MODE", "EXPERT");
  From.Module.SetParameterValue("CC:-3", "-1 2");
  ASSERT_TRUE(From.Identify());
  const std::string File = (Dir / "m.par").string();
  ASSERT_TRUE(From.Files.ExportParFile(File));

  const std::string Text = testing::FileText(File);
  // An export starts with the module's ID text and a "##" line, and a second "##" line closes it,
  // all with "\r\n" line ends.
  EXPECT_EQ(Text.rfind(From.Module.IdText() + "\r\n##\r\n", 0), 0u);
  EXPECT_EQ(Text.substr(Text.size() - 4), "##\r\n");
  // CURRENT has seven letters, so 13 spaces put "2222" in columns 21 to 24, as in the fixed
  // layout.
  EXPECT_NE(Text.find("\r\nCURRENT" + std::string(13, ' ') + "2222 \r\n"), std::string::npos);
  for (const char* Maker : {"\r\nPWM ", "\r\nSIGTYP", "\r\nCCV:"})
    EXPECT_EQ(Text.find(Maker), std::string::npos) << Maker;
  EXPECT_EQ(Text.find("\r\nSAVE"), std::string::npos);  // commands without a value: no line

  TFileLink To;
  ASSERT_TRUE(To.Identify());
  EXPECT_EQ(To.Files.ImportParFile(File, false), irDone);
  for (const char* Name : {"CURRENT", "MODE", "CC:-3", "CC:10", "AIN:W", "DIR"})
    EXPECT_EQ(To.Module.ParameterValue(Name), From.Module.ParameterValue(Name)) << Name;
}

TEST_F(ParFile, ImportChecksTheModuleUnlessForced) {
  TFileLink L;
  ASSERT_TRUE(L.Identify());
  // An ID text of another module makes the import refuse without writing anything, unless the
  // import is forced.
  const std::string Other =
      Write("other.par", "KV99, V1, SN1, 2020\r\n##\r\nRA    77\r\n##\r\n").string();
  EXPECT_EQ(L.Files.ImportParFile(Other, false), irOtherModule);
  EXPECT_NE(L.Module.ParameterValue("RA"), "77");
  EXPECT_EQ(L.Files.ImportParFile(Other, true), irDone);
  EXPECT_EQ(L.Module.ParameterValue("RA"), "77");

  // A first line as a terminal captured it: prompt and echo are dropped.
  const std::string Captured =
      Write("cmd.par", "CMD>ID" + L.Module.IdText() + "\r\n##\r\nRA 78\r\n##\r\n").string();
  EXPECT_EQ(L.Files.ImportParFile(Captured, false), irDone);
  EXPECT_EQ(L.Module.ParameterValue("RA"), "78");

  // Files the import cannot use: only the opening marker, no markers at all, and a single "#" with
  // a differently formatted value line.
  const std::pair<const char*, const char*> NotUsable[] = {
      {"two.par", "KV20DEMO, V2.14, SN004711, 2026\r\n##\r\n"},
      {"nomarks.par", "KV20DEMO, V2.14, SN004711, 2026\r\nRA 1\r\nRD 2\r\n"},
      {"open.par", "KV20DEMO, V2.14, SN004711, 2026\r\n#\r\nRA=1;\r\n"},
  };
  for (const auto& [Name, Content] : NotUsable)
    EXPECT_EQ(L.Files.ImportParFile(Write(Name, Content).string(), false), irNotUsable) << Name;
  EXPECT_EQ(L.Files.ImportParFile((Dir / "missing.par").string(), false), irNotUsable);

  // After Disconnect there is no module left to import into, unlike the merely closed port of the
  // offline test below.
  L.Prot.Disconnect();
  EXPECT_EQ(L.Files.ImportParFile(Captured, false), irNoModule);
}

TEST_F(ParFile, NamesTheModuleLacksAreReportedOnce) {
  TFileLink L;
  ASSERT_TRUE(L.Identify());
  Strings Reported;
  int Reports = 0;
  L.Prot.OnParaDownloadError = [&](TVDXModCommProt&, const Strings& Names) {
    Reported = Names;
    ++Reports;
  };
  const std::string Before = L.Module.ParameterValue("RA");
  std::string Sent;
  L.Prot.ComPort().OnTrace = [&](TTraceDirection D, const std::string& Bytes) {
    if (D == TTraceDirection::tdSent) Sent += Bytes;
  };
  // Only XYZ and RA:3 are reported. "CC:x", the stray "command error" line and the two-valued RA
  // line stay out of the report, and CC:4 is written.
  const auto File = Write("errs.par", L.Module.IdText() +
                                          "\r\n##\r\nXYZ 1\r\nRA 1 2\r\nRA:3 5 5\r\nCC:x 1 1\r\n"
                                          "CC:4 40 41\r\ncommand error\r\n##\r\n");
  EXPECT_EQ(L.Files.ImportParFile(File.string(), false), irDone);
  EXPECT_EQ(Reports, 1);
  EXPECT_EQ(Reported, (Strings{"XYZ", "RA:3"}));
  EXPECT_EQ(L.Module.ParameterValue("RA"), Before);                // two values: unchanged...
  EXPECT_NE(Sent.find("RA " + Before + "\r"), std::string::npos);  // ...but still sent
  EXPECT_EQ(L.Module.ParameterValue("CC:4"), "40 41");
}

TEST_F(ParFile, OfflineImportOnlyShowsTheValues) {
  TFileLink L;
  ASSERT_TRUE(L.Identify());
  auto* Ra = dynamic_cast<TModNumParaCmd*>(L.Prot.CmdList().FindCtrl("RA"));
  ASSERT_TRUE(Ra);
  int Changes = 0;
  Ra->OnChange = [&](TModCtrlCommand&) { ++Changes; };
  // Closing only the port keeps the identified command list, so the import still fills it in.
  L.Prot.ComPort().ClosePort();
  const auto File = Write("off.par", L.Module.IdText() + "\r\n##\r\nRA 4321\r\n##\r\n");
  EXPECT_EQ(L.Files.ImportParFile(File.string(), false), irDone);
  EXPECT_EQ(Ra->Val, 4321);
  EXPECT_EQ(Changes, 1);
  EXPECT_NE(L.Module.ParameterValue("RA"), "4321");
  // The handler captures the local counter by reference, so it is removed before that counter goes
  // out of scope.
  Ra->OnChange = nullptr;
}

TEST_F(ParFile, ExportNeedsAnIdentifiedModuleAndAWritableFolder) {
  TFileLink L;
  // Without an identified module the export fails before any file is created.
  EXPECT_FALSE(L.Files.ExportParFile((Dir / "x.par").string()));
  EXPECT_FALSE(fs::exists(Dir / "x.par"));
  ASSERT_TRUE(L.Identify());
  EXPECT_FALSE(L.Files.ExportParFile((Dir / "no" / "such" / "x.par").string()));
  EXPECT_NE(L.Files.FileError().find("cannot write"), std::string::npos) << L.Files.FileError();
}

}  // namespace
}  // namespace vdx
