// vdxctl's text boundary: arguments from the user's locale into the modules' ISO-8859-1 and
// everything printed back in the locale, control characters escaped.
#include "VdxctlFixture.h"

namespace vdx {
namespace {

using testing::TRun;

// "Grün" in the modules' and files' ISO-8859-1, and as a UTF-8 terminal types it.
const std::string GruenLatin1 = "Gr\xFCn";
const std::string GruenUtf8 = "Gr\xC3\xBCn";

class EncodingTest : public testing::VdxctlTest {
 protected:
  // A module type whose value list holds "Grün" (the description file is ISO-8859-1).
  sim::TModuleSim& ColourModule() {
    const std::string Rdd = (FDir / "KV20FARBE.rdd").string();
    std::ofstream(Rdd, std::ios::binary) << "3\\1\\FARBE\\Rot|" << GruenLatin1
                                         << "|Blau\\Farbe der Anzeige\\0\\0\\0\r\n"
                                            "3\\2\\RA\\\\Ramp up time in ms\\1\\1\\5000\r\n"
                                            "2\\0\\W\\%\\Setpoint\\1\\0\\100\r\n";
    sim::TSimOptions Options;
    Options.ModuleType = Rdd;
    return Module(Options);
  }
  std::string File(const std::string& Name) const { return (FDir / Name).string(); }
};

TEST_F(EncodingTest, Utf8ArgumentsReachTheModuleAsLatin1) {
  sim::TModuleSim& M = ColourModule();
  TRun R = Run(At9600() + "set farbe '" + GruenUtf8 + "'");
  EXPECT_EQ(R.Exit, 0) << R.Err;
  EXPECT_EQ(R.Out, GruenUtf8 + "\n");
  EXPECT_EQ(M.ParameterValue("FARBE"), GruenLatin1);

  R = Run("--json" + At9600() + "get FARBE");
  EXPECT_EQ(R.Exit, 0) << R.Err;
  EXPECT_NE(R.Out.find("\"values\":[\"Rot\",\"" + GruenUtf8 + "\",\"Blau\"]"), std::string::npos)
      << R.Out;
}

TEST_F(EncodingTest, CharactersWithoutLatin1FormAreRefusedByName) {
  sim::TModuleSim& M = ColourModule();
  M.ClearReceivedCommands();
  const std::string Euro = "\xE2\x82\xAC";
  // The argument is quoted as typed, its control characters escaped.
  const std::pair<std::string, std::string> Cases[] = {
      {"set FARBE 'Gr" + Euro + "n'", "Gr" + Euro + "n"},
      {"get '" + Euro + "'", Euro},
      {"import " + File("a.vdx") + " --module '" + Euro + "'", Euro},
      {"set FARBE \"$(printf 'a\\t" + Euro + "')\"", "a\\t" + Euro}};
  for (const auto& [Args, Typed] : Cases) {
    const TRun R = Run(At9600() + Args);
    EXPECT_EQ(R.Exit, 2) << Args;
    EXPECT_EQ(R.Err, "vdxctl: the character U+20AC in '" + Typed + "' has no ISO-8859-1 form\n");
  }
  EXPECT_EQ(M.ReceivedCommands(), std::vector<std::string>{});  // refused before the port
}

// The same module data in a ".vdx" file written in ISO-8859-1 and one written in UTF-8, with a
// module ID, a value list and a value outside ASCII: both are taken by name.
TEST_F(EncodingTest, Latin1AndUtf8VdxFilesAreUsableByName) {
  const auto Vdx = [](const std::string& Encoding, const std::string& Umlaut,
                      const std::string& Gruen) {
    return "<?xml version=\"1.0\" encoding=\"" + Encoding +
           "\"?>\n<Xavo-ModulCmdList version=\"1.0\">\n  <Modul ID=\"KV20" + Umlaut +
           ", V1, SN1, 2026\">\n    <Commands>\n      <CCmd Name=\"FARBE\" Type=\"1\" AType=\"3\" "
           "VList=\"Rot|" +
           Gruen +
           "|Blau\" VType=\"1\" GCode=\"4\" Min=\"0\" Max=\"0\" "
           "Help=\"\">\n        <Para Txt=\"Rot\"/>\n      </CCmd>\n    </Commands>\n"
           "    <ProzessData/>\n    <StatusInfo/>\n    <RemoteCtrl/>\n  </Modul>\n"
           "</Xavo-ModulCmdList>\n";
  };
  const std::string Latin1 = File("latin1.vdx"), Utf8 = File("utf8.vdx");
  std::ofstream(Latin1, std::ios::binary) << Vdx("ISO-8859-1", "\xDC", GruenLatin1);
  std::ofstream(Utf8, std::ios::binary) << Vdx("UTF-8", "\xC3\x9C", GruenUtf8);
  const std::string Id = "KV20\xC3\x9C, V1, SN1, 2026";  // as typed on a UTF-8 terminal
  for (const std::string& In : {Latin1, Utf8}) {
    const std::string Out = File("out.vdx");
    std::filesystem::remove(Out);
    TRun R = Run("offline " + In + " --module '" + Id + "' --set farbe '" + GruenUtf8 +
                 "' --save-as " + Out);
    ASSERT_EQ(R.Exit, 0) << In << ": " << R.Err;
    R = Run("--json offline " + Out);
    EXPECT_EQ(R.Exit, 0) << In << ": " << R.Err;
    EXPECT_NE(R.Out.find("\"id\":\"" + Id + "\""), std::string::npos) << R.Out;
    EXPECT_NE(R.Out.find("\"value\":\"" + GruenUtf8 + "\""), std::string::npos) << R.Out;
  }
}

TEST_F(EncodingTest, ModuleIdOutsideAsciiPicksTheFilesModuleForImport) {
  sim::TModuleSim& M = ColourModule();
  ASSERT_EQ(Run(At9600() + "export " + File("own.vdx")).Exit, 0);
  std::string Text = testing::FileText(File("own.vdx"));
  Text.replace(Text.find(M.IdText()), M.IdText().size(), "KV20\xDC, V1, SN1, 2026");
  const size_t Value = Text.find("Txt=\"", Text.find("Name=\"FARBE\"")) + 5;
  Text.replace(Value, Text.find('"', Value) - Value, "Blau");
  std::ofstream(File("other.vdx"), std::ios::binary) << Text;

  const TRun R =
      Run(At9600() + "import " + File("other.vdx") + " --module 'kv20\xC3\x9C, v1, sn1, 2026'");
  EXPECT_EQ(R.Exit, 0) << R.Err;
  EXPECT_EQ(M.ParameterValue("FARBE"), "Blau");
}

// Control characters from a file are shown escaped in tables and messages, never raw; in the
// C locale bytes from 0x80 up are escaped as well. JSON escapes them its own way.
TEST_F(EncodingTest, ControlCharactersAndTheCLocaleAreEscaped) {
  std::ofstream(File("odd.vdx"), std::ios::binary)
      << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
         "<Xavo-ModulCmdList version=\"1.0\"><Modul ID=\"KV20&#13;X, V1, SN1, 2026\"><Commands>"
         "<CCmd Name=\"FARBE\" Type=\"1\" AType=\"3\" VList=\"Rot|Gr\xFCn\" VType=\"1\" "
         "GCode=\"4\" Min=\"0\" Max=\"0\" Help=\"\"><Para Txt=\"Gr\xFCn\"/></CCmd></Commands>"
         "<ProzessData><PCmd Name=\"W\" Type=\"0\" AType=\"2\" VType=\"1\" GCode=\"4\" "
         "PhysUnit=\"%\" CompFactor=\"1\" Help=\"set&#9;point&#133;\"/></ProzessData>"
         "<StatusInfo/><RemoteCtrl/></Modul></Xavo-ModulCmdList>\n";
  TRun R = Run("offline " + File("odd.vdx"));
  ASSERT_EQ(R.Exit, 0) << R.Err;
  EXPECT_NE(R.Out.find("ID:             KV20\\rX, V1, SN1, 2026\n"), std::string::npos) << R.Out;
  EXPECT_NE(R.Out.find(GruenUtf8 + "  [Rot|" + GruenUtf8 + "]"), std::string::npos) << R.Out;
  EXPECT_NE(R.Out.find("set\\tpoint\\x85\n"), std::string::npos) << R.Out;
  for (char C : R.Out) EXPECT_TRUE(C == '\n' || static_cast<unsigned char>(C) >= 0x20) << R.Out;

  R = Run("--json offline " + File("odd.vdx"));
  EXPECT_NE(R.Out.find("\"id\":\"KV20\\rX, V1, SN1, 2026\""), std::string::npos) << R.Out;
  EXPECT_NE(R.Out.find("\"help\":\"set\\tpoint\\u0085\""), std::string::npos) << R.Out;

  const testing::TEnvScope CLocale({{"LC_ALL", std::optional<std::string>("C")}});
  R = Run("offline " + File("odd.vdx"));
  ASSERT_EQ(R.Exit, 0) << R.Err;
  EXPECT_NE(R.Out.find("Gr\\xFCn  [Rot|Gr\\xFCn]"), std::string::npos) << R.Out;
  for (char C : R.Out) EXPECT_LT(static_cast<unsigned char>(C), 0x80) << R.Out;
  R = Run("--json offline " + File("odd.vdx"));
  EXPECT_NE(R.Out.find("\"value\":\"Gr\\u00fcn\""), std::string::npos) << R.Out;
  // Arguments that are no text in the C locale's character set are refused, not guessed.
  R = Run("offline " + File("odd.vdx") + " --set FARBE '" + GruenUtf8 + "' --save-as " +
          File("x.vdx"));
  EXPECT_EQ(R.Exit, 2);
  EXPECT_NE(R.Err.find("'Gr\\xC3\\xBCn' is no text in the locale's character set"),
            std::string::npos)
      << R.Err;
}

}  // namespace
}  // namespace vdx
