// vdxctl as a user runs it: the real executable against a virtual module on a pseudo-terminal.
#include "VdxctlFixture.h"

namespace vdx {
namespace {

namespace fs = std::filesystem;
using testing::TRun;
using testing::VdxctlTest;

TEST_F(VdxctlTest, UsageErrorsExitWithTwo) {
  for (const char* Args :
       {"", "--bogus identify", "--baud 1234 identify", "--port", "--port COM1 password",
        "--baud 9600 --switch-to 57600 identify", "frobnicate", "--port COM1 get",
        "--port COM1 get RA MAX", "--port COM1 set", "--port COM1 save now", "--port COM1 remote",
        "--port COM1 remote flip", "--port COM1 remote din 256", "--port COM1 remote din low",
        "--port COM1 remote ain", "--port COM1 remote ain 1 high",
        // File commands: names, extensions and options that do not fit.
        "--port COM1 export", "--port COM1 export a.txt", "--port COM1 export a.VDX",
        "--port COM1 import a.vdx --force", "--port COM1 import a.par --module X",
        "--port COM1 identify --yes", "--port COM1 identify extra", "ports extra",
        "--port COM1 get RA --force", "offline a.vdx --port COM1", "offline a.par",
        "offline a.vdx --set RA 5", "offline a.vdx --set RA",
        "offline a.vdx --set RA 5 --save-as b.par", "offline a.vdx --module"}) {
    const TRun R = Run(Args);
    EXPECT_EQ(R.Exit, 2) << Args;
    EXPECT_NE(R.Err.find("vdxctl: "), std::string::npos) << Args;
  }
  EXPECT_EQ(Run("--help").Exit, 0);
}

TEST_F(VdxctlTest, PortsThatDoNotExistAreToldInWords) {
  TRun R = Run("--port COM77 identify");
  EXPECT_EQ(R.Exit, 1);
  EXPECT_NE(R.Err.find("no port COM77"), std::string::npos) << R.Err;

  R = Run("--port /dev/null identify");  // not a serial line
  EXPECT_EQ(R.Exit, 1);
  EXPECT_EQ(R.Err, "vdxctl: /dev/null ist keine serielle Schnittstelle\n");

  R = Run("--port /dev/vdx-no-such-port identify");
  EXPECT_EQ(R.Exit, 1);
  // In the tests' language, German, from the port layer's catalogue.
  EXPECT_EQ(R.Err, "vdxctl: /dev/vdx-no-such-port existiert nicht (ausgesteckt?)\n");
}

// At a fixed rate the module is asked at that rate only, and the failure names it.
TEST_F(VdxctlTest, NoAnswerAtAFixedRateNamesTheRate) {
  sim::TSimOptions Options;
  Options.BaudRate = 19200;
  Module(Options);
  const TRun R = Run("--baud 9600" + Port() + "identify");
  EXPECT_EQ(R.Exit, 1);
  EXPECT_EQ(R.Err, "vdxctl: No module answered at 9600 bit/s\n");
}

TEST_F(VdxctlTest, IdentifyPrintsTheModuleAsJson) {
  sim::TModuleSim& M = Module();
  const TRun R = Run("--json --baud 9600" + Port() + "identify");
  ASSERT_EQ(R.Exit, 0) << R.Err;
  for (const std::string& Part :
       {"\"id\":\"" + M.IdText() + "\"", std::string("\"module\":\"KV20DEMO\""),
        std::string("\"baud\":9600"), std::string("\"remoteSupported\":true"),
        std::string("\"points\":[["), std::string("\"processData\":[{"),
        std::string("\"statusBits\":[{"), std::string("\"remoteInputs\":[{")})
    EXPECT_NE(R.Out.find(Part), std::string::npos) << Part << "\n" << R.Out;
}

TEST_F(VdxctlTest, IdentifyDetectsAndSwitchesTheRate) {
  sim::TSimOptions Options;
  Options.BaudRate = 19200;
  sim::TModuleSim& M = Module(Options);
  const TRun R = Run("--json --switch-to 115200" + Port() + "identify");
  ASSERT_EQ(R.Exit, 0) << R.Err;
  EXPECT_NE(R.Out.find("\"baud\":115200"), std::string::npos);
  EXPECT_EQ(M.CurrentBaudRate(), 115200);
}

// A module whose readout fails: no description file (a directory of that name is none), a
// file without a usable line, and a link lost during the readout are told apart.
TEST_F(VdxctlTest, ReadoutFallsBackToTheDescriptionFile) {
  sim::TSimOptions Options;
  Options.ReadoutFails = true;
  sim::TModuleSim& M = Module(Options);
  const fs::path Rdd = FDir / "KV20DEMO.rdd";
  const std::string Identify = "--baud 9600 --rdd-dir " + FDir.string() + Port() + "identify";
  const std::string NoFile =
      "vdxctl: The module's readout failed and there is no file KV20DEMO.rdd in " + FDir.string() +
      " to describe it\n";

  TRun R = Run(Identify);
  EXPECT_EQ(R.Exit, 1);
  EXPECT_EQ(R.Err, NoFile);

  fs::create_directory(Rdd);
  R = Run(Identify);
  EXPECT_EQ(R.Exit, 1);
  EXPECT_EQ(R.Err, NoFile);
  fs::remove(Rdd);

  std::ofstream(Rdd) << "just text\n"
                     << R"(3\3\DUMMY\\\1\0\0)"
                     << "\n";  // type 3 makes none
  R = Run(Identify);
  EXPECT_EQ(R.Exit, 1);
  EXPECT_EQ(R.Err, "vdxctl: The module's readout failed and " + Rdd.string() +
                       " holds no parameters or process values\n");

  std::ofstream(Rdd) << [&] {
    std::string Text;
    for (const auto& Line : M.ReadoutLines()) Text += Line + "\n";
    return Text;
  }();
  R = Run(Identify);
  EXPECT_EQ(R.Exit, 0) << R.Err;
  EXPECT_NE(R.Out.find("Parameters"), std::string::npos);

  // The module hangs up the line once it hears "Readout".
  M.SetDropAt("Readout");
  R = Run(Identify);
  EXPECT_EQ(R.Exit, 1);
  EXPECT_EQ(R.Err, "vdxctl: The connection to the module was lost\n");
}

// A module that does not take the rate asked for stays at the rate it was found at, and says so.
TEST_F(VdxctlTest, RateSwitchThatDidNotHappenIsSaid) {
  sim::TModuleSim& M = Module();
  M.SetFault(sim::TSimFault::RefuseWrites);  // "BR 4" is refused like any write
  const TRun R = Run("--json --switch-to 57600" + Port() + "identify");
  EXPECT_EQ(R.Exit, 0) << R.Err;
  EXPECT_EQ(R.Err, "vdxctl: the module did not switch to 57600 bit/s; going on at 9600 bit/s\n");
  EXPECT_NE(R.Out.find("\"baud\":9600"), std::string::npos) << R.Out;
  EXPECT_EQ(M.CurrentBaudRate(), 9600);
}

// Output that cannot be written (a full disk, a closed pipe) ends every command with exit 3.
TEST_F(VdxctlTest, OutputThatCannotBeWrittenFails) {
  Module();
  const std::string Vdx = (FDir / "set.vdx").string();
  ASSERT_EQ(Run(At9600() + "export " + Vdx).Exit, 0);
  const auto ExitInto = [](const std::string& Args, const std::string& Tail) {
    const std::string Cmd = "bash -o pipefail -c '" + testing::BinDir() + "/vdxctl " + Args +
                            " </dev/null 2>/dev/null " + Tail + "'";
    const int Status = std::system(Cmd.c_str());
    return WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
  };
  for (const std::string& Args :
       {std::string("--help"), std::string("--version"), std::string("ports"),
        At9600() + "identify", "--json" + At9600() + "identify", At9600() + "get RA",
        At9600() + "set RA 100", At9600() + "password kv20pass", At9600() + "save",
        At9600() + "remote status", At9600() + "diff " + Vdx, "offline " + Vdx,
        At9600() + "export " + (FDir / "new.vdx").string(), At9600() + "monitor --count 1",
        At9600() + "record --channel W --duration 1"})
    EXPECT_EQ(ExitInto(Args, ">/dev/full"), 3) << Args;
  EXPECT_EQ(ExitInto(At9600() + "identify", "| true"), 3);
}

TEST_F(VdxctlTest, PasswordAndWireTrace) {
  Module();
  TRun R = Run("--baud 9600 --verbose" + Port() + "password kv20pass");
  EXPECT_EQ(R.Exit, 0) << R.Err;
  EXPECT_EQ(R.Out, "password accepted\n");
  EXPECT_NE(R.Err.find("-> PASSWORD kv20pass\\r"), std::string::npos) << R.Err;

  R = Run("--baud 9600" + Port() + "password wrong");
  EXPECT_EQ(R.Exit, 1);
  EXPECT_EQ(R.Out, "password not accepted\n");
}

// A CR in a password would make the module run what follows it as a command of its own.
TEST_F(VdxctlTest, PasswordWithControlCharactersIsNotSent) {
  sim::TModuleSim& M = Module();
  M.SetParameterValue("RA", "1234");
  // The shell's printf makes the characters; the password is "x", a control character, "DEFAULT".
  for (const std::string Password : {"\\r", "\\n", "\\177"}) {
    const TRun R = Run(At9600() + "password \"$(printf 'x" + Password + "DEFAULT')\"");
    EXPECT_EQ(R.Exit, 2) << Password;
    EXPECT_EQ(R.Out, "") << Password;
    EXPECT_TRUE(R.Err.starts_with("vdxctl: a password with control characters is not sent: 'x\\"))
        << R.Err;
  }
  EXPECT_EQ(M.ReceivedCommands(), std::vector<std::string>{});
  EXPECT_EQ(M.ParameterValue("RA"), "1234");
}

// The module's echo "PASSWORD OKAY" holds "OK"; only its answer after the echo counts.
TEST_F(VdxctlTest, PasswordRefusedAfterAnEchoHoldingOk) {
  sim::TSimOptions Options;
  Options.PasswordRefusal = "wrong";
  Module(Options);
  TRun R = Run("--baud 9600" + Port() + "password OKAY");
  EXPECT_EQ(R.Exit, 1);
  EXPECT_EQ(R.Out, "password not accepted\n");

  R = Run("--json --baud 9600" + Port() + "password OKAY");
  EXPECT_EQ(R.Exit, 1);
  EXPECT_EQ(R.Out, "{\"accepted\":false}\n");

  R = Run("--baud 9600" + Port() + "password kv20pass");
  EXPECT_EQ(R.Exit, 0) << R.Err;
  EXPECT_EQ(R.Out, "password accepted\n");
}

TEST_F(VdxctlTest, SilentModuleFailsWithoutHanging) {
  sim::TModuleSim& M = Module();
  M.SetFault(sim::TSimFault::Silence);
  TRun R = Run("--baud 9600" + Port() + "identify");
  EXPECT_EQ(R.Exit, 1);
  EXPECT_NE(R.Err.find("No module answered at"), std::string::npos) << R.Err;
}

}  // namespace
}  // namespace vdx
