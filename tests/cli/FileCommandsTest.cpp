// vdxctl export and import against virtual modules.
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>

#include "VdxctlFixture.h"

namespace vdx {
namespace {

using testing::TRun;

class FileCommandsTest : public testing::VdxctlTest {
 protected:
  std::string File(const std::string& Name) const { return (FDir / Name).string(); }
};

// These options select the virtual module type "basic", which lacks some of the default module's
// names, among them MODE, KP and CCV.
sim::TSimOptions BasicType() {
  sim::TSimOptions Options;
  Options.ModuleType = "basic";
  return Options;
}

// The blanks around the quotes keep the ID apart from its neighbours, and the quotes keep its
// commas and blanks in one shell argument.
std::string Quoted(const std::string& Text) { return " '" + Text + "' "; }

// The sentence is left open so that tests can add " Use --force to load it." or a line end after
// it.
const std::string NotCompatible =
    "vdxctl: The selected file is not 100 % compatible to the identified module (please check "
    "it after loading!";
const std::string NotCorrect = "vdxctl: The selected file is not correct or empty!\n";

// Every parameter value the module holds, by name: texts, numbers, analogue inputs and each
// curve point "NAME:i".
std::map<std::string, std::string> Values(const sim::TModuleSim& M) {
  std::map<std::string, std::string> Result;
  // Each readout line is split at backslashes. Field 1 is compared as a type, field 2 is the name,
  // and a line with fewer than three fields is skipped.
  for (const std::string& Line : M.ReadoutLines()) {
    std::vector<std::string> Fields;
    std::stringstream In(Line);
    for (std::string F; std::getline(In, F, '\\');) Fields.push_back(F);
    if (Fields.size() < 3) continue;
    const std::string& Type = Fields[1];
    const std::string& Name = Fields[2];
    // Types 1, 2 and 7 are read as one value each.
    if (Type == "1" || Type == "2" || Type == "7") Result[Name] = M.ParameterValue(Name);
    // Type 6 is read point by point, 21 entries from NAME:-10 to NAME:10.
    if (Type == "6")
      for (int P = -10; P <= 10; ++P) {
        const std::string Point = Name + ":" + std::to_string(P);
        Result[Point] = M.ParameterValue(Point);
      }
  }
  return Result;
}

void SetValues(sim::TModuleSim& M, const std::map<std::string, std::string>& Values) {
  for (const auto& [Name, Value] : Values) M.SetParameterValue(Name, Value);
}

// Values away from the defaults. A ".par" file leaves out the X.A.VO. parameters and reads a
// text with blanks back as two texts, so those are changed for ".vdx" only.
const std::map<std::string, std::string> Changed = {
    {"MODE", "EXPERT"},   {"DIR", "INVERS"},
    {"RA", "1234"},       {"RD", "2345"},
    {"CURRENT", "2000"},  {"OFFSET", "-150"},
    {"KP", "777"},        {"CC:-10", "-9000 -8000"},
    {"CC:3", "300 -400"}, {"AIN:X", "1250 1000 -2000 C"}};
// These values are set on the source only when the file is a .vdx.
const std::map<std::string, std::string> ChangedVdxOnly = {
    {"SENS", "4 - 20 mA"}, {"PWM", "1000"}, {"SIGTYP", "BIPOLAR"}, {"CCV:2", "100 200"}};

// For each kind of file a source module gets the changed values and is exported. The target must
// differ before the import, so that equal values afterwards prove the import made them equal.
TEST_F(FileCommandsTest, ExportThenImportIntoAnotherModuleRestoresEveryValue) {
  for (const std::string Name : {"set.vdx", "set.par"}) {
    sim::TModuleSim& Source = Module();
    SetValues(Source, Changed);
    if (Name.ends_with(".vdx")) SetValues(Source, ChangedVdxOnly);
    TRun R = Run(At9600() + "export " + File(Name));
    ASSERT_EQ(R.Exit, 0) << Name << ": " << R.Err;
    EXPECT_EQ(R.Out, "Data saved in \"" + File(Name) + "\"\n");

    auto Target = AnotherModule();
    ASSERT_NE(Values(*Target), Values(Source)) << Name;
    R = Run(At9600(*Target) + "import " + File(Name));
    EXPECT_EQ(R.Exit, 0) << Name << ": " << R.Err;
    EXPECT_EQ(R.Err, "") << Name;
    // A clean import prints nothing on either stream.
    EXPECT_EQ(R.Out, "") << Name;
    EXPECT_EQ(Values(*Target), Values(Source)) << Name;
  }
}

// A .vdx file that already holds this module is kept as it is, with exit 3 and nothing on stdout,
// until --yes lets the new data in.
TEST_F(FileCommandsTest, ExportAsksBeforeReplacingTheModuleInAVdxFile) {
  sim::TModuleSim& M = Module();
  const std::string Vdx = File("kept.vdx");
  ASSERT_EQ(Run(At9600() + "export " + Vdx).Exit, 0);
  const std::string Before = testing::FileText(Vdx);

  M.SetParameterValue("RA", "4321");
  TRun R = Run(At9600() + "export " + Vdx);
  EXPECT_EQ(R.Exit, 3);
  EXPECT_EQ(R.Err, "vdxctl: " + Vdx + " already holds module " + M.IdText() +
                       "; use --yes to overwrite\n");
  EXPECT_EQ(R.Out, "");
  EXPECT_EQ(testing::FileText(Vdx), Before);

  R = Run(At9600() + "export --yes " + Vdx);
  EXPECT_EQ(R.Exit, 0) << R.Err;
  EXPECT_EQ(R.Out, "Data saved in \"" + Vdx + "\"\n");
  // Still one module in the file (offline would ask which), with the new value.
  const TRun Ra = Run("--json" + At9600() + "get RA");
  R = Run("--json offline " + Vdx);
  EXPECT_EQ(R.Exit, 0) << R.Err;
  // The JSON of get RA, without its last newline, must occur in the file's offline JSON, so the
  // file holds the new RA of 4321.
  EXPECT_NE(R.Out.find(Ra.Out.substr(0, Ra.Out.size() - 1)), std::string::npos) << Ra.Out;

  // A ".par" file is replaced without a question.
  ASSERT_EQ(Run(At9600() + "export " + File("a.par")).Exit, 0);
  // The second export to the same .par file succeeds without --yes.
  EXPECT_EQ(Run(At9600() + "export " + File("a.par")).Exit, 0);
}

// A folder that does not exist makes both kinds fail with exit 3, the path in the message and
// nothing on stdout.
TEST_F(FileCommandsTest, ExportThatCannotWriteFailsWithThree) {
  Module();
  for (const std::string Name : {"no-folder/a.vdx", "no-folder/a.par"}) {
    const TRun R = Run(At9600() + "export " + File(Name));
    EXPECT_EQ(R.Exit, 3) << Name;
    EXPECT_TRUE(R.Err.starts_with("vdxctl: ")) << R.Err;
    EXPECT_NE(R.Err.find(File(Name)), std::string::npos) << R.Err;
    EXPECT_EQ(R.Out, "") << Name;
  }
}

// The file holds the rich module's data; the target is a module of another type.
TEST_F(FileCommandsTest, ImportOfAVdxFileWithoutTheModuleNeedsModule) {
  sim::TModuleSim& Rich = Module();
  SetValues(Rich, {{"RA", "1234"}, {"CURRENT", "2000"}, {"DIR", "INVERS"}, {"CC:3", "300 -400"}});
  const std::string Vdx = File("rich.vdx");
  ASSERT_EQ(Run(At9600() + "export " + Vdx).Exit, 0);
  auto Basic = AnotherModule(BasicType());
  const auto BasicBefore = Values(*Basic);

  // Without --module the import stops with exit 1, lists the modules the file holds, and leaves
  // the basic module's values as they were.
  TRun R = Run(At9600(*Basic) + "import " + Vdx);
  EXPECT_EQ(R.Exit, 1);
  EXPECT_EQ(R.Err, NotCompatible + "\nvdxctl: " + Vdx + " holds no data for module " +
                       Basic->IdText() + "; name the module to load with --module ID:\n  " +
                       Rich.IdText() + "\n");
  EXPECT_EQ(Values(*Basic), BasicBefore);

  // An ID the file does not hold gives exit 2, and again nothing changes.
  R = Run(At9600(*Basic) + "import " + Vdx + " --module kv20nope");
  EXPECT_EQ(R.Exit, 2);
  EXPECT_EQ(R.Err,
            "vdxctl: no module kv20nope in " + Vdx + "; it holds:\n  " + Rich.IdText() + "\n");
  EXPECT_EQ(Values(*Basic), BasicBefore);

  // Also for the module whose data the file holds, --module must name one of its modules.
  Rich.ClearReceivedCommands();
  R = Run(At9600() + "import " + Vdx + " --module kv20nope");
  EXPECT_EQ(R.Exit, 2);
  EXPECT_EQ(R.Err,
            "vdxctl: no module kv20nope in " + Vdx + "; it holds:\n  " + Rich.IdText() + "\n");
  // The refusal comes before any value is written to the rich module.
  EXPECT_EQ(ReceivedWrites(), std::vector<std::string>{});

  // Letter case does not matter; the names the module lacks are a warning.
  std::string Id = Rich.IdText();
  // The lowercased ID still picks the rich module's data.
  for (char& C : Id) C = static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
  R = Run(At9600(*Basic) + "import " + Vdx + " --module" + Quoted(Id));
  EXPECT_EQ(R.Exit, 0) << R.Err;
  // One line, the names separated by commas.
  const std::string Head = "vdxctl: The commands ", Tail = " are not valid!\n";
  ASSERT_TRUE(R.Err.starts_with(Head) && R.Err.ends_with(Tail)) << R.Err;
  // Names wraps the list in ", " and "," so that each name can be sought as ", NAME,". For
  // example, "MODE, KP" becomes ", MODE, KP,", and ", CC," cannot match inside ", CCV,".
  const std::string Names =
      ", " + R.Err.substr(Head.size(), R.Err.size() - Head.size() - Tail.size()) + ",";
  EXPECT_EQ(Names.find('\n'), std::string::npos) << R.Err;
  for (const char* Lacking : {"MODE", "KP", "CCV"})
    EXPECT_NE(Names.find(", " + std::string(Lacking) + ","), std::string::npos) << R.Err;
  for (const char* Known : {"RA", "DIR", "CC"})
    EXPECT_EQ(Names.find(", " + std::string(Known) + ","), std::string::npos) << R.Err;
  // Values of names that both types know arrive despite the warning.
  for (const char* Name : {"RA", "CURRENT", "DIR", "CC:3"})
    EXPECT_EQ(Basic->ParameterValue(Name), Rich.ParameterValue(Name)) << Name;
}

// A .par file for another module needs --force and gives exit 1 without it. With --force the
// lacking names are a warning, and the known values are written.
TEST_F(FileCommandsTest, ImportOfAParFileForAnotherModuleNeedsForce) {
  sim::TModuleSim& Rich = Module();
  SetValues(Rich, {{"RA", "1234"}, {"CURRENT", "2000"}});
  const std::string Par = File("rich.par");
  ASSERT_EQ(Run(At9600() + "export " + Par).Exit, 0);
  auto Basic = AnotherModule(BasicType());
  const auto BasicBefore = Values(*Basic);

  TRun R = Run(At9600(*Basic) + "import " + Par);
  EXPECT_EQ(R.Exit, 1);
  EXPECT_EQ(R.Err, NotCompatible + " Use --force to load it.\n");
  EXPECT_EQ(Values(*Basic), BasicBefore);

  R = Run(At9600(*Basic) + "import --force " + Par);
  EXPECT_EQ(R.Exit, 0) << R.Err;
  EXPECT_TRUE(R.Err.starts_with("vdxctl: The commands MODE, ")) << R.Err;
  EXPECT_EQ(Basic->ParameterValue("RA"), "1234");
  EXPECT_EQ(Basic->ParameterValue("CURRENT"), "2000");
}

// The old block reaches the module as one line right after DOWNLOAD, each value as NAME=value;,
// and each value is then held by the module.
TEST_F(FileCommandsTest, OldParFileBlockGoesWholeWithDownload) {
  sim::TModuleSim& M = Module();
  const std::string Par = testing::TestDataDir() + "/par/old-block.par";
  TRun R = Run(At9600() + "import " + Par);
  EXPECT_EQ(R.Exit, 0) << R.Err;
  EXPECT_EQ(R.Err, "");
  const std::vector<std::string> Heard = M.ReceivedCommands();
  const auto Download = std::find(Heard.begin(), Heard.end(), "DOWNLOAD\r");
  ASSERT_NE(Download, Heard.end());
  // This guard keeps Download[1] from being read past the end.
  ASSERT_NE(Download + 1, Heard.end());
  EXPECT_EQ(Download[1], "RA=123;RD=456;CURRENT=1500;SENS=4 - 20 mA;CC:3=300 -400;\r");
  EXPECT_EQ(M.ParameterValue("RA"), "123");
  EXPECT_EQ(M.ParameterValue("RD"), "456");
  EXPECT_EQ(M.ParameterValue("CURRENT"), "1500");
  // SENS is held with its blanks inside quotes.
  EXPECT_EQ(M.ParameterValue("SENS"), "\"4 - 20 mA\"");
  EXPECT_EQ(M.ParameterValue("CC:3"), "300 -400");

  // A module that refuses the block: the file is not taken.
  M.SetParameterValue("RA", "100");
  // With writes refused the whole file is refused: exit 1, the not-correct message, and RA keeps
  // the 100 set just before.
  M.SetFault(sim::TSimFault::RefuseWrites);
  R = Run(At9600() + "import " + Par);
  EXPECT_EQ(R.Exit, 1);
  EXPECT_EQ(R.Err, NotCorrect);
  EXPECT_EQ(M.ParameterValue("RA"), "100");
}

// Each broken file is built from a good export: half of one, an empty one, and .par files with
// only the ID and a marker, with no markers, or with a block that is never closed.
TEST_F(FileCommandsTest, BrokenOrMissingFilesAreRefused) {
  sim::TModuleSim& M = Module();
  ASSERT_EQ(Run(At9600() + "export " + File("whole.vdx")).Exit, 0);
  const std::string Whole = testing::FileText(File("whole.vdx"));
  std::ofstream(File("truncated.vdx")) << Whole.substr(0, Whole.size() / 2);
  std::ofstream(File("empty.vdx"));
  std::ofstream(File("two-lines.par")) << M.IdText() << "\r\n##\r\n";
  std::ofstream(File("no-markers.par")) << M.IdText() << "\r\nRA 5\r\nRD 5\r\n";
  std::ofstream(File("open-block.par")) << M.IdText() << "\r\n#\r\nRA=5;\r\n";

  struct TCase {
    std::string Name;
    int Exit;
    std::string Err;
  } const Cases[] = {
      {"truncated.vdx", 1, NotCorrect},
      {"empty.vdx", 1, NotCorrect},
      {"two-lines.par", 1, NotCorrect},
      {"no-markers.par", 1, NotCorrect},
      {"open-block.par", 1, NotCorrect},
      {"missing.vdx", 3, "vdxctl: " + File("missing.vdx") + " does not exist"},
      {"missing.par", 3, "vdxctl: " + File("missing.par") + " does not exist"},
  };
  const std::string RaBefore = M.ParameterValue("RA");
  for (const auto& C : Cases) {
    M.ClearReceivedCommands();
    const TRun R = Run(At9600() + "import " + File(C.Name));
    EXPECT_EQ(R.Exit, C.Exit) << C.Name;
    // The library's own detail may follow the message.
    EXPECT_TRUE(R.Err.starts_with(C.Err)) << C.Name << "\n" << R.Err;
    // No broken file leads to a single write.
    EXPECT_EQ(ReceivedWrites(), std::vector<std::string>{}) << C.Name;
    // A file that does not exist stops the run before anything at all is sent, reads included.
    if (C.Exit == 3) {
      EXPECT_EQ(M.ReceivedCommands(), std::vector<std::string>{}) << C.Name;
    }
  }
  // After all cases, RA still holds the value it had before them.
  EXPECT_EQ(M.ParameterValue("RA"), RaBefore);
}

// Every value that did not reach the module is named and fails the import; names the module
// lacks stay a warning of their own. The basic module takes RA only up to 5000 but its
// description file claims 9000, so a file's 7000 is answered and read back as 5000.
TEST_F(FileCommandsTest, ImportNamesEveryValueTheModuleDidNotTake) {
  // ReadoutFails is set on the module, and the description file written below is passed with
  // --rdd-dir; in that file only RA's line changes, to claim a limit of 9000.
  sim::TSimOptions Options = BasicType();
  Options.ReadoutFails = true;
  sim::TModuleSim& M = Module(Options);
  std::ofstream Rdd(FDir / "KV20BASIC.rdd");
  for (std::string Line : M.ReadoutLines()) {
    if (Line.starts_with(R"(3\2\RA\)")) Line = R"(3\2\RA\\Ramp up time in ms\1\1\9000\36)";
    Rdd << Line << "\n";
  }
  Rdd.close();
  const std::string Args = "--rdd-dir " + FDir.string() + At9600();
  M.SetParameterValue("RA", "4321");
  for (const std::string Name : {"set.vdx", "set.par"}) {
    ASSERT_EQ(Run(Args + "export " + File(Name)).Exit, 0) << Name;
    std::string Text = testing::FileText(File(Name));
    // In each exported file the 4321 set as RA becomes 7000: over the 5000 the module takes, and
    // under the 9000 claimed.
    Text.replace(Text.find("4321"), 4, "7000");
    std::ofstream(File(Name), std::ios::binary) << Text;
  }

  // Each case gives the file, the module's misbehaviour for that run, and the stderr lines
  // expected in order.
  struct TCase {
    std::string File;
    std::function<void()> Fault;
    std::vector<std::string> Lines;
  } const Cases[] = {
      {"set.vdx",
       [] {},
       {"The module did not take the values of: RA (it reads back other values)"}},
      {"set.par",
       [] {},
       {"The module did not take the values of: RA (it reads back other values)"}},
      {"set.vdx",
       [&] { M.SetFault(sim::TSimFault::RefuseWrites); },
       {"The module refused or did not answer: "}},
      {"set.par",
       [&] { M.SetFault(sim::TSimFault::RefuseWrites); },
       {"The module refused or did not answer: "}},
      // Last: the module hangs up at its ramp down time and is gone.
      {"set.vdx",
       [&] { M.SetDropAt("RD "); },
       {"The link to the module was lost during the import.", "Not written: RD, "}},
  };
  for (const auto& C : Cases) {
    // Each case starts from a module with no fault before its own is set.
    M.SetFault(sim::TSimFault::None);
    C.Fault();
    const TRun R = Run(Args + "import " + File(C.File));
    EXPECT_EQ(R.Exit, 1) << C.File << ": " << R.Err;
    // At carries the last match forward, so each line must come after the one before it.
    size_t At = 0;  // the lines in their order
    for (const auto& Line : C.Lines) {
      At = R.Err.find("vdxctl: " + Line, At);
      ASSERT_NE(At, std::string::npos) << C.File << ": " << Line << "\n" << R.Err;
    }
    // No name is lacking here, so the separate "are not valid" warning must not appear.
    EXPECT_EQ(R.Err.find("are not valid"), std::string::npos) << R.Err;
  }
}

// A file that holds the module twice is refused in the same words by import and diff.
TEST_F(FileCommandsTest, FileWithTheModuleTwiceIsToldAlikeByImportAndDiff) {
  // twice.vdx repeats the exported Modul element right after the first, so the file holds the same
  // ID two times.
  sim::TModuleSim& M = Module();
  ASSERT_EQ(Run(At9600() + "export " + File("once.vdx")).Exit, 0);
  std::string Text = testing::FileText(File("once.vdx"));
  const size_t Begin = Text.find("<Modul "), End = Text.find("</Modul>") + 8;
  Text.insert(End, "\n" + Text.substr(Begin, End - Begin));
  std::ofstream(File("twice.vdx"), std::ios::binary) << Text;
  const std::string Twice =
      "vdxctl: " + File("twice.vdx") + " holds module \"" + M.IdText() + "\" 2 times\n";

  TRun R = Run(At9600() + "import " + File("twice.vdx"));
  EXPECT_EQ(R.Exit, 1);
  EXPECT_NE(R.Err.find(Twice), std::string::npos) << R.Err;
  R = Run(At9600() + "diff " + File("twice.vdx"));
  // The refusal exits with 1 for import but 3 for diff, while the message is the same.
  EXPECT_EQ(R.Exit, 3);
  EXPECT_EQ(R.Err, Twice);
}

// A file a command reads is checked before the port is opened: the module hears nothing.
TEST_F(FileCommandsTest, FilesAreCheckedBeforeThePort) {
  // Each argument list names a file that cannot be used: a folder, a file that is not XML, one
  // that does not exist, or a FIFO, also through a link. Every one ends with exit 3 before any
  // command reaches the module.
  sim::TModuleSim& M = Module();
  std::filesystem::create_directory(File("dir.vdx"));
  std::ofstream(File("junk.vdx")) << "not XML";
  // An export never turns a FIFO (or a device) into a plain file, also not through a link.
  ASSERT_EQ(mkfifo(File("fifo.par").c_str(), 0600), 0);
  std::filesystem::create_symlink("fifo.par", File("link.par"));
  for (const std::string& Args :
       {"export " + File("dir.vdx"), "export " + File("junk.vdx"), "import " + File("dir.vdx"),
        "diff " + File("dir.vdx"), "import " + File("missing.par"),
        "firmware --yes " + File("dir.vdx"), "export --yes " + File("fifo.par"),
        "export --yes " + File("link.par")}) {
    M.ClearReceivedCommands();
    const TRun R = Run(At9600() + Args);
    EXPECT_EQ(R.Exit, 3) << Args << ": " << R.Err;
    EXPECT_TRUE(R.Err.starts_with("vdxctl: ")) << R.Err;
    EXPECT_EQ(M.ReceivedCommands(), std::vector<std::string>{}) << Args;
  }
  // The refused export leaves the non-XML file as it was.
  EXPECT_EQ(testing::FileText(File("junk.vdx")), "not XML");
  // The FIFO and the link are still there as they were.
  EXPECT_TRUE(std::filesystem::is_fifo(File("fifo.par")));
  EXPECT_TRUE(std::filesystem::is_symlink(File("link.par")));
}

}  // namespace
}  // namespace vdx
