// vdxctl on four virtual modules at once: each module's output on whole lines prefixed with
// its port, a summary, the highest exit code, and one module's failure never stopping the
// others.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "VdxctlFixture.h"
#include "params/VdxCmdDom.h"

namespace vdx::testing {
namespace {

namespace fs = std::filesystem;

class PortGroupTest : public VdxctlTest {
 protected:
  void SetUp() override {
    VdxctlTest::SetUp();
    // Serial numbers set them apart: each has an ID of its own.
    for (int I = 0; I < 4; ++I) {
      sim::TSimOptions Options;
      Options.SerialNumber = "00000" + std::to_string(I + 1);
      Modules.push_back(AnotherModule(Options));
    }
  }

  std::string Path(size_t I) const { return Modules[I]->SlavePath(); }
  std::string Id(size_t I) const {
    return "KV20DEMO, V2.14, SN00000" + std::to_string(I + 1) + ", 2026";
  }
  std::string Ports() const {
    return " --baud 9600 --ports " + Path(0) + "," + Path(1) + "," + Path(2) + "," + Path(3) + " ";
  }

  // The summary rows by port: "ID  result".
  std::map<std::string, std::string> Summary(const std::string& Out) const {
    std::map<std::string, std::string> Rows;
    std::istringstream Lines(Out.substr(Out.find("\nport ") + 1));
    std::string Line;
    std::getline(Lines, Line);  // the header
    while (std::getline(Lines, Line)) {
      const size_t Gap = Line.find("  ");
      std::string Rest = Line.substr(Line.find_first_not_of(' ', Gap));
      Rest = Rest.substr(0, Rest.find_last_not_of(" .0123456789") + 1);  // the seconds go
      Rows[Line.substr(0, Gap)] = Rest;
    }
    return Rows;
  }

  std::vector<std::unique_ptr<sim::TModuleSim>> Modules;
};

TEST_F(PortGroupTest, IdentifyRunsOnEveryModuleWithWholePrefixedLines) {
  const TRun R = Run(Ports() + "identify");
  ASSERT_EQ(R.Exit, 0) << R.Err;
  const std::string Table = R.Out.substr(R.Out.find("\nport "));
  std::istringstream Lines(R.Out.substr(0, R.Out.size() - Table.size()));
  std::map<std::string, int> LinesOf;
  for (std::string Line; std::getline(Lines, Line);) {
    const std::string Port = Line.substr(0, Line.find(": "));
    ASSERT_TRUE(Port == Path(0) || Port == Path(1) || Port == Path(2) || Port == Path(3)) << Line;
    ++LinesOf[Port];
  }
  for (size_t I = 0; I < 4; ++I) {
    EXPECT_NE(R.Out.find(Path(I) + ": ID:             " + Id(I) + "\n"), std::string::npos);
    // Every module prints the same tables, each line of them whole.
    EXPECT_EQ(LinesOf[Path(I)], LinesOf[Path(0)]);
  }
  EXPECT_GT(LinesOf[Path(0)], 40);
  EXPECT_EQ(Summary(R.Out), (std::map<std::string, std::string>{{Path(0), Id(0) + "  done"},
                                                                {Path(1), Id(1) + "  done"},
                                                                {Path(2), Id(2) + "  done"},
                                                                {Path(3), Id(3) + "  done"}}));
}

// Each module's own entry of one file written for all of them; a silent module and one that
// drops its line halfway fail, the other two take every value.
TEST_F(PortGroupTest, ExportOfAllIntoOneFileThenImportPastFailingModules) {
  for (size_t I = 0; I < 4; ++I) Modules[I]->SetParameterValue("RA", std::to_string(111 * (I + 1)));
  // The file holds the first module already: without --yes it is kept, the others are added.
  const std::string File = (FDir / "line7.vdx").string();
  ASSERT_EQ(Run(At9600(*Modules[0]) + "export " + File).Exit, 0);
  const TRun Export = Run(Ports() + "export " + File);
  EXPECT_EQ(Export.Exit, 3) << Export.Err;
  EXPECT_NE(Export.Err.find(Path(0) + ": vdxctl: " + File + " already holds module " + Id(0) +
                            "; use --yes to overwrite\n"),
            std::string::npos)
      << Export.Err;
  std::vector<std::string> Ids;
  TVDXCmdDOM(nullptr).GetModuleIds(File, &Ids);
  EXPECT_EQ(Ids, (std::vector<std::string>{Id(0), Id(1), Id(2), Id(3)}));

  for (auto& M : Modules) M->SetParameterValue("RA", "1");
  Modules[2]->SetFault(sim::TSimFault::Silence);
  Modules[3]->SetDropAt("KP ");
  const TRun R = Run("--json" + Ports() + "import " + File);
  EXPECT_EQ(R.Exit, 1) << R.Err;
  EXPECT_EQ(Modules[0]->ParameterValue("RA"), "111");
  EXPECT_EQ(Modules[1]->ParameterValue("RA"), "222");
  // The two took every value of their own entries; against the first one's entry the second
  // differs.
  const std::string Two = " --baud 9600 --port " + Path(0) + " --port " + Path(1) + " ";
  const TRun Diff = Run(Two + "diff " + File);
  EXPECT_EQ(Diff.Exit, 0) << Diff.Out << Diff.Err;
  const TRun Against = Run(Two + "diff " + File + " --module '" + Id(0) + "'");
  EXPECT_EQ(Against.Exit, 4) << Against.Out << Against.Err;
  EXPECT_EQ(Summary(Against.Out),
            (std::map<std::string, std::string>{{Path(0), Id(0) + "  done"},
                                                {Path(1), Id(1) + "  differs"}}));
  // One JSON object per module in the order of the ports, then the summary.
  std::istringstream Lines(R.Out);
  std::vector<std::string> Objects;
  for (std::string Line; std::getline(Lines, Line);) Objects.push_back(Line);
  ASSERT_EQ(Objects.size(), 5u) << R.Out;
  for (size_t I = 0; I < 4; ++I)
    EXPECT_TRUE(Objects[I].starts_with("{\"port\":\"" + Path(I) + "\",")) << Objects[I];
  EXPECT_NE(Objects[0].find("\"ok\":true,\"exit\":0,\"error\":null"), std::string::npos);
  EXPECT_NE(Objects[1].find("\"ok\":true,\"exit\":0,\"error\":null"), std::string::npos);
  EXPECT_NE(Objects[2].find(
                "\"id\":null,\"ok\":false,\"exit\":1,\"error\":\"No module answered at 9600 bit/s"),
            std::string::npos)
      << Objects[2];
  EXPECT_NE(Objects[3].find("\"ok\":false,\"exit\":1,\"error\":\"The link to the module was lost"),
            std::string::npos)
      << Objects[3];
  EXPECT_TRUE(
      Objects[4].starts_with("{\"summary\":{\"modules\":4,\"ok\":2,\"failed\":2,\"exit\":1,"))
      << Objects[4];
}

TEST_F(PortGroupTest, ExportToAFileOfEachModuleAndRefusalsOfTheSameModuleTwice) {
  const TRun R = Run(Ports() + "export " + (FDir / "{port}-{name}.par").string());
  ASSERT_EQ(R.Exit, 0) << R.Err;
  size_t Files = 0;
  for (const auto& Entry : fs::directory_iterator(FDir))
    if (Entry.path().extension() == ".par") {
      ++Files;
      EXPECT_TRUE(Entry.path().filename().string().ends_with("-KV20DEMO.par")) << Entry.path();
      EXPECT_TRUE(FileText(Entry.path()).starts_with("KV20DEMO, V2.14, SN00000"));
    }
  EXPECT_EQ(Files, 4u);

  // One name for all: the first module to get there writes the file, the others fail (1).
  const TRun Same = Run(Ports() + "export " + (FDir / "{name}.par").string());
  EXPECT_EQ(Same.Exit, 1) << Same.Err;
  const auto Count = [](const std::string& Text, const std::string& Part) {
    size_t N = 0;
    for (size_t At = Text.find(Part); At != std::string::npos; At = Text.find(Part, At + 1)) ++N;
    return N;
  };
  EXPECT_EQ(Count(Same.Out, ": Data saved in "), 1u) << Same.Out;
  EXPECT_EQ(Count(Same.Err, "KV20DEMO.par is written for "), 3u) << Same.Err;

  // Two modules with one ID: one file cannot hold both, the second fails (1) and the first is
  // saved; with {port} in the name each has a file of its own.
  auto Twin = AnotherModule();
  auto Other = AnotherModule();
  const std::string Twins =
      " --baud 9600 --port " + Twin->SlavePath() + " --port " + Other->SlavePath() + " ";
  const TRun Joint = Run(Twins + "export " + (FDir / "twins.vdx").string());
  EXPECT_EQ(Joint.Exit, 1) << Joint.Err;
  EXPECT_NE(Joint.Err.find(Other->SlavePath() + ": vdxctl: another module with the ID"),
            std::string::npos)
      << Joint.Err;
  EXPECT_NE(Joint.Out.find(Twin->SlavePath() + ": Data saved in"), std::string::npos);
  const TRun ById = Run(Twins + "export " + (FDir / "{id}.vdx").string());
  EXPECT_EQ(ById.Exit, 1) << ById.Err;
  EXPECT_NE(ById.Err.find(" already\n"), std::string::npos) << ById.Err;
  EXPECT_EQ(Run(Twins + "export " + (FDir / "{port}.vdx").string()).Exit, 0);

  // A module that fails before it hands its data over does not hold up the others.
  Modules[2]->SetFault(sim::TSimFault::Silence);
  const std::string Joint3 = (FDir / "three.vdx").string();
  EXPECT_EQ(Run(Ports() + "export " + Joint3).Exit, 1);
  std::vector<std::string> Ids;
  TVDXCmdDOM(nullptr).GetModuleIds(Joint3, &Ids);
  EXPECT_EQ(Ids, (std::vector<std::string>{Id(0), Id(1), Id(3)}));
}

TEST_F(PortGroupTest, FirmwareOnFourWhereOneBootloaderFails) {
  TEnvScope Env({{"appdata", (FDir / "settings").string()}});
  Modules[1]->SetFault(sim::TSimFault::SilentBootloader);
  const TRun R = Run(Ports() + "firmware " + TestDataDir() + "/KV20FW.s19 --yes");
  EXPECT_EQ(R.Exit, 1) << R.Err;
  EXPECT_EQ(Summary(R.Out),
            (std::map<std::string, std::string>{{Path(0), Id(0) + "  runs the new firmware"},
                                                {Path(1), Id(1) + "  failed, state unknown"},
                                                {Path(2), Id(2) + "  runs the new firmware"},
                                                {Path(3), Id(3) + "  runs the new firmware"}}));
  // A backup file of its own for every module.
  size_t Backups = 0;
  for ([[maybe_unused]] const auto& Entry : fs::directory_iterator(FDir / "settings/Xavo/backups"))
    ++Backups;
  EXPECT_EQ(Backups, 4u);
}

// Refused before any module hears anything.
TEST_F(PortGroupTest, RefusalsBeforeAnythingIsSent) {
  const struct {
    std::string Args;
    int Exit;
    std::string Err;
  } Cases[] = {
      {"monitor", 2,
       "vdxctl: several ports are for identify, get, set, save, default, loadback, "
       "export, import, diff and firmware, not for monitor\n"},
      {"export " + (FDir / "one.par").string(), 2, "vdxctl: a .par file holds one module"},
      {"firmware " + TestDataDir() + "/KV20FW.s19", 2, "needs --yes when no terminal"},
      {"firmware " + (FDir / "none.s19").string() + " --yes", 3, "none.s19"},
      {"--port " + Path(0) + " identify", 2, "is given twice"},
      {"--port " + (FDir / "link").string() + " identify", 2, "is given twice"},
      {"--ports ' ' identify", 2, "--ports needs a comma list of port names"},
  };
  fs::create_symlink(Path(0), FDir / "link");
  for (const auto& C : Cases) {
    const TRun R = Run(Ports() + C.Args);
    EXPECT_EQ(R.Exit, C.Exit) << C.Args << "\n" << R.Err;
    EXPECT_NE(R.Err.find(C.Err), std::string::npos) << C.Args << "\n" << R.Err;
    EXPECT_EQ(R.Out, "") << C.Args;
  }
  for (const auto& M : Modules) EXPECT_TRUE(M->ReceivedCommands().empty());
}

}  // namespace
}  // namespace vdx::testing
