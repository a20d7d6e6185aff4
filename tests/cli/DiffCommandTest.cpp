// vdxctl diff against a virtual module: exit codes 0 and 4, the table, the JSON and refusals.
#include "VdxctlFixture.h"

namespace vdx {
namespace {

using testing::TRun;

class DiffCommandTest : public testing::VdxctlTest {
 protected:
  std::string File(const std::string& Name) const { return (FDir / Name).string(); }

  // A number, two curve points and one field of an analogue input changed on the module
  // after the file was written.
  void ChangeThreeValues(sim::TModuleSim& M) {
    // These are four writes but three parameters: both CC writes are points of one curve, so the
    // diff later counts 3 differences.
    M.SetParameterValue("RA", "1234");
    M.SetParameterValue("CC:-10", "-9000 -8000");
    M.SetParameterValue("CC:3", "300 -400");
    // Only the last field of AIN:X differs from the exported "1000 1000 0 V", so the diff names
    // field X alone.
    M.SetParameterValue("AIN:X", "1000 1000 0 C");
  }
};

// For each file kind, exporting and then comparing at once must find every parameter equal, with
// exit 0, both in the table and in JSON.
TEST_F(DiffCommandTest, EqualFilesGiveExitZero) {
  Module();
  for (const std::string Name : {"set.vdx", "set.par"}) {
    ASSERT_EQ(Run(At9600() + "export " + File(Name)).Exit, 0);
    const TRun R = Run(At9600() + "diff " + File(Name));
    EXPECT_EQ(R.Exit, 0) << Name << ": " << R.Err;
    EXPECT_EQ(R.Err, "");
    // 22 is the parameter count of the default virtual module, and the word "different" must not
    // appear anywhere in the text.
    EXPECT_NE(R.Out.find("\nequal: 22 parameters\n"), std::string::npos) << R.Out;
    EXPECT_EQ(R.Out.find("different"), std::string::npos) << R.Out;
    const TRun Json = Run("--json" + At9600() + "diff " + File(Name));
    EXPECT_EQ(Json.Exit, 0) << Name << ": " << Json.Err;
    // In JSON, MODE comes with its module and file values and an empty details list.
    EXPECT_NE(Json.Out.find(",\"equal\":true,\"differences\":0,\"parameters\":[{\"name\":\"MODE\","
                            "\"state\":\"equal\",\"module\":\"STANDARD\",\"file\":\"STANDARD\","
                            "\"details\":[]}"),
              std::string::npos)
        << Json.Out;
  }
}

TEST_F(DiffCommandTest, DifferencesGiveExitFourWithTableAndJson) {
  sim::TModuleSim& M = Module();
  ASSERT_EQ(Run(At9600() + "export " + File("set.vdx")).Exit, 0);
  const std::string Ra = M.ParameterValue("RA");
  // Had RA already been 1234, the change would not show and the counts below would be wrong.
  ASSERT_NE(Ra, "1234");
  ChangeThreeValues(M);

  TRun R = Run(At9600() + "diff " + File("set.vdx"));
  EXPECT_EQ(R.Exit, 4) << R.Err;
  EXPECT_EQ(R.Err, "");
  // Differences first, in the module's order, then the equal rows.
  const size_t RaRow = R.Out.find("\nRA ");
  const size_t CcRow = R.Out.find("\nCC ");
  const size_t AinRow = R.Out.find("\nAIN:X ");
  // FirstEqual is the first " equal" anywhere in the output, so every differing row must come
  // before any equal one.
  const size_t FirstEqual = R.Out.find(" equal");
  ASSERT_NE(RaRow, std::string::npos) << R.Out;
  EXPECT_LT(RaRow, CcRow);
  EXPECT_LT(CcRow, AinRow);
  EXPECT_LT(AinRow, FirstEqual);
  // CcLine is the CC row alone, from after its newline up to the next one.
  const std::string CcLine = R.Out.substr(CcRow + 1, R.Out.find('\n', CcRow + 1) - CcRow - 1);
  // The module side lists only the changed points as (x, y) pairs, and the row ends by naming
  // points -10 and 3.
  EXPECT_NE(CcLine.find("-10: (-9000, -8000); 3: (300, -400)"), std::string::npos) << CcLine;
  EXPECT_TRUE(CcLine.ends_with("different  points -10, 3")) << CcLine;
  const std::string AinLine = R.Out.substr(AinRow + 1, R.Out.find('\n', AinRow + 1) - AinRow - 1);
  const size_t ModuleAin = AinLine.find("1000 1000 0 C");
  // The search starts after the module's value, so the file's value must follow it in the row.
  EXPECT_NE(AinLine.find("1000 1000 0 V", ModuleAin), std::string::npos) << AinLine;
  EXPECT_TRUE(AinLine.ends_with("different  fields X")) << AinLine;
  EXPECT_TRUE(R.Out.ends_with("\n3 of 22 parameters differ\n")) << R.Out;

  // In JSON, point 3 shows the module's new pair against (3000, 3000), the value the file holds
  // from the export.
  R = Run("--json" + At9600() + "diff " + File("set.vdx"));
  EXPECT_EQ(R.Exit, 4) << R.Err;
  for (const std::string& Fragment : std::vector<std::string>{
           "{\"module\":\"" + M.IdText() + "\",\"fileModule\":\"" + M.IdText() +
               "\",\"equal\":false,\"differences\":3,\"parameters\":[",
           "{\"name\":\"RA\",\"state\":\"different\",\"module\":\"1234\",\"file\":\"" + Ra +
               "\",\"details\":[]}",
           std::string("{\"name\":\"AIN:X\",\"state\":\"different\",\"module\":\"1000 1000 0 C\","
                       "\"file\":\"1000 1000 0 V\",\"details\":[{\"at\":\"X\",\"module\":\"C\","
                       "\"file\":\"V\"}]}"),
           std::string("{\"at\":\"point 3\",\"module\":\"(300, -400)\",\"file\":\"(3000, 3000)\"}"),
           std::string("\"state\":\"equal\"")})
    EXPECT_NE(R.Out.find(Fragment), std::string::npos) << Fragment << "\n" << R.Out;
  // The closing field notReadable is 0, since no parameter is write-only here.
  EXPECT_TRUE(R.Out.ends_with("],\"notReadable\":0}\n")) << R.Out;
}

// A write-only parameter's value is never read from the module: it is not readable, not equal.
TEST_F(DiffCommandTest, WriteOnlyParameterIsNotReadable) {
  // This is a module type of its own, from a description file with CODE, RA and W, in which CODE
  // is the write-only parameter.
  const std::string Rdd = File("KV20CODE.rdd");
  std::ofstream(Rdd) << "1\\2\\CODE\\\\Service code\\1\\0\\9999\n"
                        "3\\2\\RA\\\\Ramp up time in ms\\1\\1\\5000\n"
                        "2\\0\\W\\%\\Setpoint\\1\\0\\100\n";
  sim::TSimOptions Options;
  Options.ModuleType = Rdd;
  Module(Options);
  ASSERT_EQ(Run(At9600() + "export " + File("set.vdx")).Exit, 0);

  TRun R = Run(At9600() + "diff " + File("set.vdx"));
  // A parameter that cannot be read does not count as a difference, so the exit stays 0.
  EXPECT_EQ(R.Exit, 0) << R.Err;
  const size_t Code = R.Out.find("\nCODE ");
  ASSERT_NE(Code, std::string::npos) << R.Out;
  EXPECT_TRUE(R.Out.substr(Code, R.Out.find('\n', Code + 1) - Code).ends_with(" not readable"))
      << R.Out;
  // Only CODE and RA are counted as parameters: one equal, one not readable.
  EXPECT_TRUE(R.Out.ends_with("\nequal: 1 of 2 parameters; 1 not readable\n")) << R.Out;

  R = Run("--json" + At9600() + "diff " + File("set.vdx"));
  EXPECT_EQ(R.Exit, 0) << R.Err;
  // The module value of CODE is null, since none was read.
  EXPECT_NE(R.Out.find("{\"name\":\"CODE\",\"state\":\"not readable\",\"module\":null,"),
            std::string::npos)
      << R.Out;
  EXPECT_TRUE(R.Out.ends_with(",\"notReadable\":1}\n")) << R.Out;
}

// The exit codes follow the kind of refusal. Exit 3 is a file that cannot be used as such, 2 a
// wrong file kind or --module, 1 a file for another module that has to be named, and 0 a
// comparison that goes ahead.
TEST_F(DiffCommandTest, RefusalsHaveTheirExitCodes) {
  sim::TModuleSim& M = Module();
  ASSERT_EQ(Run(At9600() + "export " + File("own.vdx")).Exit, 0);
  // The same data stored under another module ID.
  std::string Text = testing::FileText(File("own.vdx"));
  // Only the ID changes, so other.vdx holds the same values under a module other than the
  // identified one.
  Text.replace(Text.find(M.IdText()), M.IdText().size(), "KV20OTHER, V1, SN1, 2026");
  std::ofstream(File("other.vdx"), std::ios::binary) << Text;
  std::ofstream(File("other.par"), std::ios::binary)
      << "KV99X, V1, SN1, 2026\r\n##\r\nRA 5\r\n##\r\n";
  // Binary bytes whose first line has the commas of a module ID.
  std::ofstream(File("noise.par"), std::ios::binary)
      << "\xF5\xD8\x1C,\x02,\xC9,^\r\n##\r\nRA 5\r\n##\r\n";
  // The module's own data and the other module's, in one file.
  const size_t Begin = Text.find("<Modul "), End = Text.find("</Modul>") + 8;
  std::string Both = testing::FileText(File("own.vdx"));
  // both.vdx holds the module's own block, followed by a copy of it under the other ID.
  Both.insert(Both.find("</Modul>") + 8, "\n" + Text.substr(Begin, End - Begin));
  std::ofstream(File("both.vdx"), std::ios::binary) << Both;

  // The lowercase ID with backslash-escaped blanks matches the module of other.vdx: matching
  // ignores letter case, and the escapes keep the ID one argument. In both.vdx the identified
  // module's own data are taken even when --module names the other.
  const struct {
    std::string Args;
    int Exit;
    std::string Err;
  } Cases[] = {
      {"diff " + File("missing.vdx"), 3, "missing.vdx"},
      {"diff " + File("set.txt"), 2, ".vdx or .par"},
      {"diff --module X " + File("other.par"), 2, "--module applies to .vdx files"},
      {"diff --module NOPE " + File("other.vdx"), 2, "no module NOPE in " + File("other.vdx")},
      {"diff " + File("other.vdx"), 1,
       "name the file's module to compare with --module ID:\n  KV20OTHER, V1, SN1, 2026"},
      {"diff " + File("other.par"), 1, "holds parameters of module KV99X, V1, SN1, 2026"},
      {"diff " + File("noise.par"), 3, "is not a parameter file (its first line names no module)"},
      {"diff --module kv20other,\\ v1,\\ sn1,\\ 2026 " + File("other.vdx"), 0, ""},
      // --module is checked also when the file holds the module's own data.
      {"diff --module NOPE " + File("own.vdx"), 2, "no module NOPE in " + File("own.vdx")},
      {"diff --module NOPE " + File("both.vdx"), 2, "no module NOPE in " + File("both.vdx")},
      {"diff --module KV20OTHER,\\ V1,\\ SN1,\\ 2026 " + File("both.vdx"), 2,
       " holds data for the identified module " + M.IdText() + ", which are taken"},
  };
  for (const auto& C : Cases) {
    const TRun R = Run(At9600() + C.Args);
    EXPECT_EQ(R.Exit, C.Exit) << C.Args << ": " << R.Err;
    // When a case has a message, only that part of stderr is matched, since the full text goes on.
    if (C.Err.empty())
      EXPECT_EQ(R.Err, "") << C.Args;
    else
      EXPECT_NE(R.Err.find(C.Err), std::string::npos) << C.Args << ": " << R.Err;
  }
}

}  // namespace
}  // namespace vdx
