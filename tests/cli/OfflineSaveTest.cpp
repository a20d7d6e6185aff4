// vdxctl offline --set ... --save-as as a user runs it: the saved module keeps what the tool
// does not show, and two runs saving into one file at the same time lose nothing.
#include <cstdlib>
#include <fstream>
#include <utility>

#include "VdxctlFixture.h"
#include "comm/ModCommandLists.h"
#include "params/VdxCmdDom.h"

namespace vdx {
namespace {

using testing::FileText;

void WriteText(const std::string& Path, const std::string& Text) {
  std::ofstream(Path, std::ios::binary) << Text;
}

std::string ModuleElement(const std::string& Id, int Ra) {
  return "<Modul ID=\"" + Id +
         "\"><Commands>"
         "<CCmd Name=\"RA\" Type=\"2\" AType=\"3\" VType=\"1\" GCode=\"36\" Min=\"0\" Max=\"9999\">"
         "<Para Val=\"" +
         std::to_string(Ra) +
         "\"/></CCmd>"
         "<CCmd Name=\"RD\" Type=\"2\" AType=\"3\" VType=\"1\" GCode=\"36\" Min=\"0\" Max=\"9999\">"
         "<Para Val=\"0\"/></CCmd>"
         "<CCmd Name=\"SECRET\" Type=\"2\" AType=\"3\" GCode=\"64\"><Para Val=\"7\"/></CCmd>"
         "<CCmd Name=\"SAVE\" Type=\"4\" AType=\"3\" GCode=\"36\"><Para/></CCmd>"
         "</Commands><RemoteCtrl/></Modul>";
}

std::string FileOf(const std::string& Modules) {
  return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<Xavo-ModulCmdList version=\"1.0\">" +
         Modules + "</Xavo-ModulCmdList>\n";
}

// Parameter Name of module Id in File, read back through the command list reader; -1 when it
// cannot be.
int ValueOf(const std::string& File, const std::string& Id, const std::string& Name = "RA") {
  TModCommandSet Set;
  TVDXCmdDOM Dom(&Set.CmdList, &Set.ProcessData, &Set.StatusInfo, &Set.RemoteCtrlList);
  if (!Dom.LoadModule(File, Id)) return -1;
  const auto* Cmd = dynamic_cast<const TModNumParaCmd*>(Set.CmdList.FindCtrl(Name));
  return Cmd ? Cmd->Val : -1;
}

using OfflineSaveTest = testing::VdxctlTest;

TEST_F(OfflineSaveTest, SavedModuleKeepsMakerParametersAndControlCommands) {
  const std::string In = (FDir / "in.vdx").string(), Out = (FDir / "out.vdx").string();
  WriteText(In, FileOf(ModuleElement("M1", 100)));
  const testing::TRun R = Run("offline " + In + " --set RA 250 --save-as " + Out);
  ASSERT_EQ(R.Exit, 0) << R.Err;
  const std::string Saved = FileText(Out);
  EXPECT_NE(Saved.find("<CCmd Name=\"SECRET\" Type=\"2\" AType=\"3\" GCode=\"64\">"),
            std::string::npos)
      << Saved;
  EXPECT_NE(Saved.find("<CCmd Name=\"SAVE\" Type=\"4\" AType=\"3\" GCode=\"36\">"),
            std::string::npos)
      << Saved;
  EXPECT_NE(Saved.find("<Para Val=\"250\"/>"), std::string::npos) << Saved;
  EXPECT_EQ(Saved.find("\"100\""), std::string::npos) << Saved;
  EXPECT_EQ(ValueOf(Out, "M1"), 250);
}

// Each run loads the file, changes one value and saves into the file it loaded, both at once:
// two modules, or two parameters of one module.
TEST_F(OfflineSaveTest, TwoRunsSavingIntoOneFileLoseNothing) {
  struct TChange {
    std::string Id, Name;
  };
  const std::pair<TChange, TChange> Cases[] = {{{"A", "RA"}, {"B", "RA"}},
                                               {{"A", "RA"}, {"A", "RD"}}};
  const std::string File = (FDir / "shared.vdx").string();
  const std::string Vdxctl = testing::BinDir() + "/vdxctl";
  for (const auto& [First, Second] : Cases) {
    SCOPED_TRACE(Second.Id + " " + Second.Name);
    WriteText(File, FileOf(ModuleElement("A", 0) + ModuleElement("B", 0)));
    for (int Round = 1; Round <= 20; ++Round) {
      SCOPED_TRACE(Round);
      auto Save = [&](const TChange& C, int Value) {
        return Vdxctl + " offline " + File + " --module " + C.Id + " --set " + C.Name + " " +
               std::to_string(Value) + " --save-as " + File + " --yes >/dev/null";
      };
      const std::string Both = Save(First, Round) + " & A=$!; " + Save(Second, 100 + Round) +
                               " & B=$!; wait $A && wait $B";
      ASSERT_EQ(std::system(Both.c_str()), 0);
      EXPECT_EQ(ValueOf(File, First.Id, First.Name), Round);
      EXPECT_EQ(ValueOf(File, Second.Id, Second.Name), 100 + Round);
    }
  }
}

}  // namespace
}  // namespace vdx
