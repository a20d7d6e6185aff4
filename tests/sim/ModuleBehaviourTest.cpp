// What the module does with its commands: parameter reads and writes, curves, password and
// access code, memory commands, remote control, module types.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>

#include "TestPaths.h"
#include "sim/ModuleSim.h"
#include "sim/SimClient.h"

namespace vdx::sim {
namespace {

using test::TSimClient;

// One command line and the answer Ask must give for it; an empty Answer means the module sent back
// only the echo and the prompt.
struct TCase {
  std::string Command;
  std::string Answer;  // the lines between the echo and the prompt, joined by "|"
};

// Each test starts with a simulator on default options and a client on its slave side; a test that
// calls Begin again replaces both with a simulator built from other options.
class SimModule : public ::testing::Test {
 protected:
  // If Start fails, the fatal assertion reports the simulator's error text and leaves Begin before
  // any client is made for the new simulator.
  void Begin(TSimOptions Options = {}) {
    Sim = std::make_unique<TModuleSim>(std::move(Options));
    std::string Error;
    ASSERT_TRUE(Sim->Start(Error)) << Error;
    Client = std::make_unique<TSimClient>(Sim->SlavePath());
  }
  void SetUp() override { Begin(); }

  // The answer to Command: its lines without the echo and the prompt, joined by "|".
  std::string Ask(const std::string& Command) {
    // The reply must begin with the echo "Command\r\n" and end with '>'; otherwise the raw reply
    // comes back wrapped in angle brackets, so a failing comparison shows what was actually
    // received. Example: "RA" answered by "RA\r\n100\r\n>" leaves Body "100\r\n" and returns
    // "100", while "RA 250\r\n>" leaves an empty Body and returns "".
    const std::string Reply = Client->Exchange(Command);
    const std::string Head = Command + "\r\n";
    if (Reply.compare(0, Head.size(), Head) != 0 || Reply.back() != '>') return "<" + Reply + ">";
    std::string Body = Reply.substr(Head.size(), Reply.size() - Head.size() - 1);
    std::string Joined;
    // Each "\r\n"-ended line of Body is added in order, with "|" between lines, so a two-line
    // answer "a\r\nb\r\n" becomes "a|b".
    for (size_t Pos = 0; Pos < Body.size();) {
      const size_t End = Body.find("\r\n", Pos);
      Joined += (Joined.empty() ? "" : "|") + Body.substr(Pos, End - Pos);
      Pos = End + 2;
    }
    return Joined;
  }

  // Each case is a non-fatal expectation labelled with its command, so later cases still run; the
  // module keeps its state from one case to the next, and the order of the cases matters.
  void Run(const std::vector<TCase>& Cases) {
    for (const auto& C : Cases) EXPECT_EQ(Ask(C.Command), C.Answer) << C.Command;
  }

  std::unique_ptr<TModuleSim> Sim;
  std::unique_ptr<TSimClient> Client;
};

// RA starts at 100; every refused write (below Min, above the limit, not a number) leaves the last
// accepted 250 in place, as the later read shows.
TEST_F(SimModule, ParameterWritesAreCheckedAndReadBack) {
  Run({
      {"RA", "100"},
      {"RA 250", ""},
      {"ra", "250"},
      {"RA 0", "command error"},  // below Min
      {"RA 5001", "command error"},
      {"RA 1x", "command error"},
      {"RA", "250"},
      {"OFFSET -150", ""},
      {"OFFSET", "-150"},
      {"DIR invers", ""},  // list entries match without regard to case
      {"DIR", "INVERS"},
      {"DIR SIDEWAYS", "command error"},
      {"SENS 4 - 20 MA", ""},
      {"SENS", "\"4 - 20 mA\""},      // stored as listed
      {"AIN:W", "1250 1000 2000 C"},  // follows the sensor range
      // Analogue inputs as 22 columns: A, B, C end at 6, 13, 20, the kind letter at 22.
      {"AIN:X   1000    -50      0 C", ""},
      {"AIN:X", "1000 -50 0 C"},
      {"AIN:X    -20   1000    150 U", ""},
      {"AIN:X", "-20 1000 150 V"},
      {"AIN:X -10000  10000 -10000 I", ""},
      {"AIN:X", "-10000 10000 -10000 C"},
      {"AIN:X      1      2      3 V", ""},
      {"AIN:X", "1 2 3 V"},
      {"AIN:X      1      2  20000 V", "command error"},
      {"AIN:X      1      2      3 Q", "command error"},
      {"AIN:X      1      2", "command error"},
      {"AIN:X", "1 2 3 V"},
      {"HOURS", "1234"},
      {"HOURS 5", "command error"},  // read only
      // Control commands come as the name and a blank; they take no value.
      {"RESET ", ""},
      {"AINCAL ", ""},
      {"LEARN", ""},
      {"RESET 1", "command error"},
      {"CC", "command error"},
  });
  // ParameterValue reads the simulator's stored text directly, and SetParameterValue changes it
  // without going through the line; the next read over the line must report the new value.
  EXPECT_EQ(Sim->ParameterValue("RA"), "250");
  Sim->SetParameterValue("RA", "42");
  EXPECT_EQ(Ask("RA"), "42");
}

// A curve write takes an index, two numbers and a trailing blank; index 11, a number out of range
// and a single number are all refused. Writes to indices 10 and -10 show that both ends are
// accepted and that each index keeps its own pair.
TEST_F(SimModule, CurvePointsAreReadAndWrittenOneByOne) {
  Run({
      {"CC:-3", "-3000 -3000"},
      {"CC:2 150 -250 ", ""},
      {"CC:2", "150 -250"},
      {"CC:11", "command error"},
      {"CC:0 20000 0 ", "command error"},
      {"CC:0 5", "command error"},
      {"CCV:10", "10000 10000"},
      {"CC:10 -10000 10000 ", ""},
      {"CC:-10 -1 1 ", ""},
      {"CC:10", "-10000 10000"},
      {"CC:-10", "-1 1"},
  });
  // The stored value is the two numbers joined by one blank, without the trailing blank that was
  // sent.
  EXPECT_EQ(Sim->ParameterValue("CC:2"), "150 -250");
}

// The access code only rises: from 60 to 252 with the right password and to 764 after MODE EXPERT;
// a bare PASSWORD asks again, and a wrong one leaves 60.
TEST_F(SimModule, PasswordAndExpertModeRaiseTheAccessCode) {
  Run({
      {"ACODE", "60"},
      {"PASSWORD", "PASSWORD ?"},
      {"PASSWORD wrong", "WRONG PASSWORD"},
      {"ACODE", "60"},
      {"PASSWORD kv20pass", "OK"},
      {"ACODE", "252"},  // + X.A.VO. and Password
      {"MODE EXPERT", ""},
      {"ACODE", "764"},  // + Special
  });
}

// PasswordRefusal replaces the text sent for a refused password; the right password still answers
// "OK" and raises the code as before.
TEST_F(SimModule, WrongPasswordAnswerIsAnOption) {
  Begin(test::Options([](TSimOptions& O) { O.PasswordRefusal = "wrong"; }));
  Run({
      {"PASSWORD OKAY", "wrong"},
      {"ACODE", "60"},
      {"PASSWORD kv20pass", "OK"},
      {"ACODE", "252"},
  });
}

// A listed name holding blanks is one command word; "RAMP" beside "RAMP UP" stays its own.
TEST_F(SimModule, NamesWithBlanksAreOneCommandWord) {
  // Type "blanks" lists names such as "RAMP UP" beside "RAMP"; writes to one must never change the
  // other.
  Begin(test::Options([](TSimOptions& O) { O.ModuleType = "blanks"; }));
  Run({
      {"RAMP UP", "150"},
      {"RAMP", "77"},
      {"ramp up 1234", ""},
      {"RAMP UP", "1234"},
      {"RAMP", "77"},
      {"RAMP 5", ""},
      {"RAMP", "5"},
      {"RAMP UP", "1234"},
      {"RAMP UPX", "command error"},  // "RAMP" with the value "UPX"
      {"OUT DIR INVERS", ""},
      {"OUT DIR", "INVERS"},
      {"LIN CURVE:3 10 20 ", ""},
      {"LIN CURVE:3", "10 20"},
      {"ACT VAL", "4321"},
      {"ACT VAL 5", "command error"},
  });
  // Only bit 0 of the status number is checked; atoi takes the leading digits of the answer.
  EXPECT_EQ(std::atoi(Ask("ST READY").c_str()) & 1, 1);
  // Reading a name with blanks is no write.
  Sim->SetFault(TSimFault::RefuseWrites);
  // While writes are refused, reading a name with blanks still answers, but a value after it is
  // taken as a write and refused, so 1234 stays.
  Run({{"RAMP UP", "1234"}, {"RAMP UP 7", "command error"}, {"LIN CURVE:3", "10 20"}});
}

// SAVE keeps a copy, and Loadback restores it regardless of the case of the word. DEFAULT sets RA
// back to 100 and leaves the saved copy alone, so a later LOADBACK still gives 300.
TEST_F(SimModule, SaveDefaultAndLoadback) {
  Run({
      {"RA 300", ""},
      {"SAVE", ""},
      {"RA 400", ""},
      {"Loadback", ""},
      {"RA", "300"},
      {"DEFAULT", ""},
      {"RA", "100"},
      {"LOADBACK", ""},
      {"RA", "300"},
  });
}

// Out-of-range numbers are handled by type: "rich" and "locked" refuse them and keep the old value
// (RA stays 100, or 150 for locked), while "basic" clamps them to the limits, e.g. RA 6000 becomes
// 5000 and RA -3 becomes 1.
TEST_F(SimModule, NumbersOutOfRangeAreRefusedOrClampedByType) {
  const struct {
    std::string Type;
    std::vector<TCase> Cases;
  } Types[] = {
      {"rich",
       {{"RA 5001", "command error"},
        {"RA", "100"},
        {"CC:3 -20000 0 ", "command error"},
        {"CC:3", "3000 3000"}}},
      {"locked", {{"RA 0", "command error"}, {"RA", "150"}}},
      {"basic",
       {{"RA 6000", ""},
        {"RA", "5000"},
        {"RA -3", ""},
        {"RA", "1"},
        {"OFFSET -2001", ""},
        {"OFFSET", "-2000"},
        {"AIN:W  20000      0 -20000 C", ""},
        {"AIN:W", "10000 0 -10000 C"},
        {"CC:3 -20000 20000 ", ""},
        {"CC:3", "-10000 10000"},
        // Clamping applies to numbers only: malformed values and texts off the list fail.
        {"RA 7x", "command error"},
        {"RA", "1"},
        {"DIR SIDEWAYS", "command error"}}},
  };
  // Begin builds a new simulator for each type, so no value carries over from the type before;
  // SCOPED_TRACE adds the type name to any failure.
  for (const auto& T : Types) {
    SCOPED_TRACE(T.Type);
    Begin(test::Options([&](TSimOptions& O) { O.ModuleType = T.Type; }));
    Run(T.Cases);
  }
}

// Each type gets the memory commands in the form the tool sends them: a listed one (type 5)
// as its name and a blank, an unlisted one as the bare word.
TEST_F(SimModule, MemoryCommandsAsSentForListedAndUnlistedEntries) {
  // For each type: the exact text sent for SAVE, DEFAULT and Loadback, and the RA value that
  // DEFAULT gives.
  const struct {
    std::string Type, Save, Default, Loadback, DefaultRa;
  } Types[] = {{"rich", "SAVE ", "DEFAULT ", "Loadback", "100"},
               {"basic", "SAVE", "DEFAULT", "Loadback", "200"}};
  for (const auto& T : Types) {
    SCOPED_TRACE(T.Type);
    Begin(test::Options([&](TSimOptions& O) { O.ModuleType = T.Type; }));
    // The last case shows that a memory command followed by a value is refused.
    Run({
        {"RA 300", ""},
        {T.Save, ""},
        {"RA 400", ""},
        {T.Default, ""},
        {"RA", T.DefaultRa},
        {T.Loadback, ""},
        {"RA", "300"},
        {T.Save + " 1", "command error"},
    });
  }
}

// The locked type lists SAVE read only: the module refuses it and its stored copy stays.
TEST_F(SimModule, LockedModuleRefusesSaveButLoadsBackAndDefaults) {
  // The process id in the folder name keeps concurrent test runs from sharing one NV file.
  const auto Folder =
      std::filesystem::temp_directory_path() / ("vdxsim-lock-" + std::to_string(getpid()));
  std::filesystem::create_directories(Folder);
  const std::string NvFile = (Folder / "lock.nv").string();
  // The NV file is written before Start, so the first read of RA already shows the loaded 444.
  const std::string Stored = "# KV20LOCK\nRA 444\n";
  std::ofstream(NvFile) << Stored;
  Begin(test::Options([&](TSimOptions& O) {
    O.ModuleType = "locked";
    O.NvFile = NvFile;
  }));
  Run({
      {"RA", "444"},
      {"RA 300", ""},
      {"SAVE ", "command error"},
      {"SAVE", "command error"},
      {"RA", "300"},
      {"DEFAULT ", ""},
      {"RA", "150"},
      {"LOADBACK ", ""},
      {"RA", "444"},
      {"RA 300", ""},
      {"Loadback", ""},
      {"RA", "444"},
  });
  // The file must still be byte for byte what was written before Start, which shows that neither
  // refused SAVE rewrote it.
  std::ifstream File(NvFile);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(File), {}), Stored);
  std::filesystem::remove_all(Folder);
}

// Without remote mode every RC write is refused and RC:M takes only 0 or 1; once RC:M is 1, RC:S
// accepts 5 but not 256, and RC:910 can be written.
TEST_F(SimModule, RemoteInputsNeedTheRemoteMode) {
  Run({
      {"REMOTE", "command error"},
      {"RC:M", "0"},
      {"RC:S 5", "command error"},
      {"RC:910 2500", "command error"},
      {"RC:M 2", "command error"},
      {"RC:M 1", ""},
      {"RC:M", "1"},
      {"RC:S 5", ""},
      {"RC:S", "5"},
      {"RC:S 256", "command error"},
      {"RC:910 2500", ""},
      {"RC:910", "2500"},
      {"W", "2500"},  // the setpoint follows the remote input
      {"RC:6 -1", "command error"},
  });
  // The colon form "ST:READY" is read here, and the status bits are masked together.
  const int Status = std::atoi(Ask("ST:READY").c_str());
  EXPECT_EQ(Status & 0x25, 0x25) << Status;  // ready, enabled by digital input 0, remote
  // Leaving remote mode refuses further RC writes but keeps the last values readable.
  Run({
      {"RC:M 0", ""},
      {"RC:M", "0"},
      {"RC:S", "5"},  // reads keep working
      {"RC:910", "2500"},
      {"RC:S 1", "command error"},
      {"RC:910 0", "command error"},
      {"RC:910", "2500"},
  });
}

// Each remote analogue input with its inclusive limits.
TEST_F(SimModule, RemoteAnalogueInputsKeepToTheirRanges) {
  const struct {
    std::string Name;
    int Min, Max;
  } Inputs[] = {{"RC:910", -10000, 10000},
                {"RC:6", 0, 10000},
                {"RC:13", 0, 10000},
                {"RC:14", -10000, 10000},
                {"RC:29", 0, 10000}};
  // Builds a write command, e.g. Write("RC:6", -1) gives "RC:6 -1".
  auto Write = [](const std::string& Name, int Value) {
    return Name + " " + std::to_string(Value);
  };
  // Remote mode is switched on once before the loop; if that fails, every write below would be
  // refused, so the test stops here.
  ASSERT_EQ(Ask("RC:M 1"), "");
  // Each input reads 0 at first; one past either end is refused and leaves 0; both ends themselves
  // are accepted and read back exactly.
  for (const auto& In : Inputs) {
    Run({
        {In.Name, "0"},
        {Write(In.Name, In.Min - 1), "command error"},
        {Write(In.Name, In.Max + 1), "command error"},
        {In.Name, "0"},
        {Write(In.Name, In.Min), ""},
        {In.Name, std::to_string(In.Min)},
        {Write(In.Name, In.Max), ""},
        {In.Name, std::to_string(In.Max)},
    });
  }
}

// The RefuseWrites fault refuses every value write, but control commands, the access code and all
// remote commands still work.
TEST_F(SimModule, RefuseWritesFaultRefusesValuesButNotReadsOrRemoteControl) {
  Sim->SetFault(TSimFault::RefuseWrites);
  Run({
      {"RA", "100"},
      {"RA 200", "command error"},
      {"DIR INVERS", "command error"},
      {"AIN:W   1000   1000      0 V", "command error"},
      {"CC:1 5 6 ", "command error"},
      {"CC:1", "1000 1000"},
      {"RESET ", ""},
      {"ACODE", "60"},
      {"RC:M 1", ""},
      {"RC:S 3", ""},
      {"RC:910 100", ""},
      {"RC:910", "100"},
  });
  // After the fault is cleared, the refused writes have left no trace (RA 100, DIR NORMAL), and
  // writes are accepted again.
  Sim->SetFault(TSimFault::None);
  Run({{"RA", "100"}, {"DIR", "NORMAL"}, {"RA 200", ""}, {"RA", "200"}});
}

// Two reads of X taken 150 ms apart must differ, and the second must be a plain integer:
// converting it with atoi and back gives the same text. X takes no value.
TEST_F(SimModule, ProcessValuesMove) {
  const std::string First = Ask("X");
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  const std::string Second = Ask("X");
  EXPECT_NE(First, Second);
  EXPECT_EQ(std::to_string(std::atoi(Second.c_str())), Second);
  EXPECT_EQ(Ask("X 5"), "command error");
}

// ReadoutFails makes READOUT answer with a command error; AnswersRemote makes REMOTE answer with
// something other than one.
TEST_F(SimModule, OptionsForReadoutAndRemote) {
  Begin(test::Options([&](TSimOptions& O) {
    O.ReadoutFails = true;
    O.AnswersRemote = true;
  }));
  EXPECT_EQ(Ask("READOUT"), "command error");
  EXPECT_NE(Ask("REMOTE"), "command error");
}

// The whole raw reply is compared here: echo, CR LF, answer, CR LF, prompt. Readout is refused
// over the line, yet the simulator still holds readout lines.
TEST(SimTypes, NoReadoutTypeStillAnswersItsParameters) {
  TModuleSim Sim(test::Options([&](TSimOptions& O) { O.ModuleType = "noreadout"; }));
  std::string Error;
  ASSERT_TRUE(Sim.Start(Error)) << Error;
  TSimClient Client(Sim.SlavePath());
  EXPECT_EQ(Client.Exchange("ID"), "ID\r\nKV20NORD, V1.07, SN000815, 2025\r\n>");
  EXPECT_EQ(Client.Exchange("Readout"), "Readout\r\ncommand error\r\n>");
  EXPECT_EQ(Client.Exchange("RA"), "RA\r\n200\r\n>");
  EXPECT_FALSE(Sim.ReadoutLines().empty());
}

// A path to an .rdd file as ModuleType gives the type its ID text and its five readout lines; line
// index 1 is compared exactly.
TEST(SimTypes, RddFileGivesTheTypeItsNameAndLines) {
  const std::string Path = vdx::testing::TestDataDir() + "/KV20TEST.rdd";
  TModuleSim Sim(test::Options([&](TSimOptions& O) { O.ModuleType = Path; }));
  std::string Error;
  ASSERT_TRUE(Sim.Start(Error)) << Error;
  TSimClient Client(Sim.SlavePath());
  EXPECT_EQ(Client.Exchange("ID"), "ID\r\nKV20TEST, V1.00, SN000001, 2026\r\n>");
  ASSERT_EQ(Sim.ReadoutLines().size(), 5u);
  EXPECT_EQ(Sim.ReadoutLines()[1], R"(3\2\RA\\Ramp up time in ms\1\1\5000\36)");
  EXPECT_EQ(Client.Exchange("RA 4999"), "RA 4999\r\n>");
  EXPECT_EQ(Client.Exchange("CC:10"), "CC:10\r\n10000 10000\r\n>");

  // A type file that does not exist makes Start fail, and the error text names the file.
  TModuleSim Missing(
      test::Options([&](TSimOptions& O) { O.ModuleType = "/nonexistent/KV99.rdd"; }));
  EXPECT_FALSE(Missing.Start(Error));
  EXPECT_NE(Error.find("KV99.rdd"), std::string::npos) << Error;
}

// Each block's simulator is destroyed at its closing brace; the second simulator on the same NV
// file restores only what SAVE stored, so RA is 321 and not 999.
TEST(SimTypes, NvFileKeepsSavedValuesAcrossRuns) {
  const auto Folder =
      std::filesystem::temp_directory_path() / ("vdxsim-nv-" + std::to_string(getpid()));
  std::filesystem::create_directories(Folder);
  const std::string NvFile = (Folder / "kv20.nv").string();
  {
    TModuleSim Sim(test::Options([&](TSimOptions& O) { O.NvFile = NvFile; }));
    std::string Error;
    ASSERT_TRUE(Sim.Start(Error)) << Error;
    TSimClient Client(Sim.SlavePath());
    Client.Exchange("RA 321");
    Client.Exchange("SENS +/- 10 V");
    Client.Exchange("CC:1 5 6 ");
    Client.Exchange("SAVE");
    Client.Exchange("RA 999");  // not saved
  }
  {
    TModuleSim Sim(test::Options([&](TSimOptions& O) { O.NvFile = NvFile; }));
    std::string Error;
    ASSERT_TRUE(Sim.Start(Error)) << Error;
    EXPECT_EQ(Sim.ParameterValue("RA"), "321");
    EXPECT_EQ(Sim.ParameterValue("SENS"), "\"+/- 10 V\"");
    EXPECT_EQ(Sim.ParameterValue("CC:1"), "5 6");
  }
  // An NV file saved by the default type is refused by the "noreadout" type, and the error names
  // that type's ID.
  TModuleSim Other(test::Options([&](TSimOptions& O) {
    O.ModuleType = "noreadout";
    O.NvFile = NvFile;
  }));
  std::string Error;
  EXPECT_FALSE(Other.Start(Error));
  EXPECT_NE(Error.find("KV20NORD"), std::string::npos) << Error;
  std::filesystem::remove_all(Folder);
}

// A saved "RAMP UP" is restored under its full name, and "RAMP" keeps its own 77.
TEST(SimTypes, NamesWithBlanksAreStoredAndRestored) {
  const auto Folder =
      std::filesystem::temp_directory_path() / ("vdxsim-blank-" + std::to_string(getpid()));
  std::filesystem::create_directories(Folder);
  const std::string NvFile = (Folder / "blank.nv").string();
  const auto Blanks = test::Options([&](TSimOptions& O) {
    O.ModuleType = "blanks";
    O.NvFile = NvFile;
  });
  {
    TModuleSim Sim(Blanks);
    std::string Error;
    ASSERT_TRUE(Sim.Start(Error)) << Error;
    TSimClient Client(Sim.SlavePath());
    Client.Exchange("RAMP UP 321");
    Client.Exchange("LIN CURVE:-1 5 6 ");
    Client.Exchange("SAVE");
  }
  TModuleSim Sim(Blanks);
  std::string Error;
  ASSERT_TRUE(Sim.Start(Error)) << Error;
  EXPECT_EQ(Sim.ParameterValue("RAMP UP"), "321");
  EXPECT_EQ(Sim.ParameterValue("RAMP"), "77");
  EXPECT_EQ(Sim.ParameterValue("LIN CURVE:-1"), "5 6");
  // The simulator is stopped before its folder is removed.
  Sim.Stop();
  std::filesystem::remove_all(Folder);
}

}  // namespace
}  // namespace vdx::sim
