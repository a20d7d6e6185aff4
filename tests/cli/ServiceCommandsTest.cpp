// vdxctl firmware and terminal against the virtual module.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <csignal>
#include <thread>

#include "SimLink.h"
#include "VdxctlFixture.h"

namespace vdx::testing {
namespace {

using testing::TSimLink;

// Runs the vdxctl binary against a simulated module to test the firmware and terminal commands:
// the bootloader steps and progress lines, S-record files from Linux tools, refusals of bad files
// and arguments, a silent bootloader, an update left in the bootloader, Ctrl-C, a port held by
// another link, a lost link and output into a closed pipe. Each test checks the exit code and the
// text on stdout and stderr, and asks the module which command lines it received, mostly through
// Heard.
std::string FirmwareFile() { return TestDataDir() + "/KV20FW.s19"; }

// Exact match against each line the module received, so callers pass the line with its trailing
// "\r".
bool Heard(const sim::TModuleSim& M, const std::string& Line) {
  for (const auto& L : M.ReceivedCommands())
    if (L == Line) return true;
  return false;
}

TEST_F(VdxctlTest, FirmwareUpdateRunsTheBootloaderSteps) {
  sim::TModuleSim& M = Module();
  const TRun R = Run("firmware " + FirmwareFile() + " --yes" + At9600());
  EXPECT_EQ(R.Exit, 0) << R.Err;
  EXPECT_EQ(R.Out, "Firmware " + FirmwareFile() + " programmed; the module runs it\n");
  // The first stderr line with its newline; with no newline find gives npos, npos + 1 wraps to 0,
  // Backup is empty and the starts_with check fails.
  const std::string Backup = R.Err.substr(0, R.Err.find('\n') + 1);
  EXPECT_TRUE(Backup.starts_with("Parameter backup saved in \"")) << R.Err;
  EXPECT_EQ(R.Err.substr(Backup.size()),
            "starting!\nerasing!\nprogramming!\nsent   0 %\nsent  10 %\nsent  20 %\nsent  30 %\n"
            "sent  40 %\nsent  50 %\nsent  60 %\nsent  70 %\nsent  80 %\nsent  90 %\n"
            "sent 100 %\nReady!\n");
  EXPECT_TRUE(Heard(M, "BOOTLOADER\r"));
  EXPECT_TRUE(Heard(M, "S9031000EC\r"));
  // After programming, the module is back at the 9600 bit/s the run used.
  EXPECT_EQ(M.CurrentBaudRate(), 9600);
}

// Files made by Linux tools end their lines with LF and come in three address sizes; each is
// programmed, its records reaching the bootloader with CR line ends.
TEST_F(VdxctlTest, FirmwareFromLinuxToolsIsProgrammed) {
  // S9, S8 and S7 are the S-record closing records for 16-, 24- and 32-bit addresses; hearing the
  // expected one shows the whole file was sent.
  const struct {
    const char* File;
    const char* Closing;
  } Cases[] = {
      {"srec_cat-addr2.s19", "S9031000EC\r"},
      {"srec_cat-addr3.s19", "S804001000EB\r"},
      {"srec_cat-addr4.s19", "S70500001000EA\r"},
      {"objcopy.s19", "S9030000FC\r"},
  };
  sim::TModuleSim& M = Module();
  for (const auto& C : Cases) {
    // One module serves every case, so its log is cleared and Heard sees only this file's records.
    M.ClearReceivedCommands();
    const TRun R = Run("firmware " + TestDataDir() + "/srec/" + C.File + " --yes" + At9600());
    EXPECT_EQ(R.Exit, 0) << C.File << "\n" << R.Err;
    EXPECT_TRUE(Heard(M, C.Closing)) << C.File;
  }
}

// Every damaged file is refused before the port is opened: the module hears nothing.
TEST_F(VdxctlTest, FirmwareRefusesBeforeSendingAnything) {
  const std::string Good = FileText(FirmwareFile());
  // The first S1 record of the good file, cut at its CR LF, so it carries no line end.
  const std::string FirstData =
      Good.substr(Good.find("S1"), Good.find("\r\n", Good.find("S1")) - Good.find("S1"));
  std::string Utf16 = "\xFF\xFE";
  // A UTF-16LE BOM and a zero byte after each character; the leading 0xFF is the byte the refusal
  // names.
  for (char C : Good) Utf16 += std::string{C, '\0'};
  std::string BadSum = Good;
  BadSum[Good.find("S1") + 10] ^= 1;
  const struct {
    std::string Name, Text, Err;
  } Damaged[] = {
      {"checksum", BadSum, "is damaged in line 2: checksum error"},
      {"length", "S1141000" + FirstData.substr(8) + "\r\nS9031000EC\r\n",
       "is damaged in line 1: wrong record length"},
      {"garbage", "Hello, module!\n", "is damaged in line 1: unknown record type"},
      {"empty", "", "is damaged in line 1: no data record"},
      {"utf16", Utf16, "is damaged in line 1: byte 0xFF is not plain ASCII text"},
      {"longline", FirstData + std::string(500, '0') + "\nS9031000EC\n",
       "is damaged in line 1: line longer than 514 characters"},
      {"aftertheend", Good + FirstData + "\r\n",
       "is damaged in line 8: record after the closing record"},
  };
  struct TCase {
    std::string Args;
    int Exit;
    std::string Err;
  };
  // Argument errors exit with 2, file errors with 3.
  std::vector<TCase> Cases = {
      {"firmware " + FirmwareFile(), 2, "needs --yes"},  // no terminal to ask
      {"firmware --yes", 2, "usage: vdxctl firmware FILE"},
      {"firmware a.s19 b.s19 --yes", 2, "usage: vdxctl firmware FILE"},
      {"firmware " + FirmwareFile() + " --yes --restore --no-backup", 2,
       "--restore needs a parameter backup"},
      {"firmware " + TestDataDir() + "/missing.s19 --yes", 3, "does not exist"},
      {"firmware " + TestDataDir() + " --yes", 3, "is not a regular file"},
  };
  for (const auto& D : Damaged) {
    const std::string File = (FDir / (D.Name + ".s19")).string();
    // Binary mode writes the bytes as given, with no line-end translation.
    std::ofstream(File, std::ios::binary) << D.Text;
    Cases.push_back({"firmware " + File + " --yes", 3, "\"" + File + "\" " + D.Err});
  }
  sim::TModuleSim& M = Module();
  for (const auto& C : Cases) {
    const TRun R = Run(C.Args + At9600());
    EXPECT_EQ(R.Exit, C.Exit) << C.Args << "\n" << R.Err;
    EXPECT_NE(R.Err.find(C.Err), std::string::npos) << C.Args << "\n" << R.Err;
  }
  // Checked once after all cases, so no refused run sent the module anything.
  EXPECT_TRUE(M.ReceivedCommands().empty());
}

TEST_F(VdxctlTest, FirmwareWithASilentBootloaderFailsToStart) {
  Module().SetFault(sim::TSimFault::SilentBootloader);
  const TRun R = Run("firmware " + FirmwareFile() + " --yes" + At9600());
  EXPECT_EQ(R.Exit, 1);
  EXPECT_EQ(R.Out, "");
  EXPECT_NE(R.Err.find("vdxctl: Firmware update could not start! Check port settings or "
                       "availability of the bootloader. Restart the module and try it again! "
                       "The module's state is unknown; switch the module off and on, then try "
                       "again.\n"),
            std::string::npos)
      << R.Err;
}

// The tool was killed after erasing; another run with the default settings finds the waiting
// bootloader and finishes, on both kinds of line and with the application at any rate.
TEST_F(VdxctlTest, FirmwareFinishesAnUpdateLeftInTheBootloader) {
  const struct {
    bool Half;
    int Bps;
  } Cases[] = {{false, 9600}, {false, 57600}, {true, 19200}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(std::to_string(C.Bps) + (C.Half ? " half duplex" : " full duplex"));
    // The link owns its own simulated module and drives the protocol directly, without vdxctl.
    sim::TSimOptions O = TSimLink::OnLine(C.Half);
    O.BaudRate = C.Bps;
    TSimLink L(O);
    TModBaudrate Rate = mb9600;
    ASSERT_TRUE(BaudrateFromBps(C.Bps, Rate));
    if (C.Half) L.Prot.SetTransferMode(tmHalfDuplex);
    // Half duplex connects with Connect after switching the mode; full duplex connects at the
    // case's rate.
    ASSERT_TRUE(C.Half ? L.Prot.Connect() : L.ConnectAt(Rate));
    ASSERT_TRUE(L.Prot.BootloaderStep(bsStart));
    ASSERT_TRUE(L.Prot.BootloaderStep(bsErase));
    // Closing the port leaves the module waiting erased in its bootloader and frees the port;
    // APortInUseIsRefused shows that a port still held open is refused.
    L.Prot.SetPortOpen(false);

    // No --baud: vdxctl has to find the bootloader with its default settings.
    const std::string Line = " --port " + L.Module.SlavePath() + (C.Half ? " --half-duplex" : "");
    const TRun Identify = Run("identify" + Line);
    EXPECT_EQ(Identify.Exit, 1);
    EXPECT_EQ(Identify.Err,
              "vdxctl: The module waits in its bootloader: a firmware update was broken off; "
              "'vdxctl firmware FILE' programs it\n");
    const TRun R = Run("firmware " + FirmwareFile() + " --yes" + Line);
    EXPECT_EQ(R.Exit, 0) << R.Err;
    // rfind at position 0 is a starts-with test; no backup line comes first because none is
    // possible.
    EXPECT_EQ(R.Err.rfind("The module waits in its bootloader; no parameter backup is "
                          "possible.\nerasing!\n",
                          0),
              0u)
        << R.Err;
    // The module ends at the rate it ran at before, not at 9600.
    EXPECT_EQ(L.Module.CurrentBaudRate(), C.Bps);
    EXPECT_EQ(
        Run("identify --port " + L.Module.SlavePath() + (C.Half ? " --half-duplex" : "")).Exit, 0);
  }
}

// Ctrl-C while the module is identified and backed up breaks the update off before the
// bootloader hears anything; once the bootloader is entered, Ctrl-C does not break it off.
TEST_F(VdxctlTest, CtrlCBreaksOffAFirmwareUpdateOnlyBeforeTheBootloader) {
  // Exit 130 is 128 plus SIGINT; once the bootloader has been entered, the run ignores the signal
  // and exits with 0.
  const struct {
    const char* SignalAt;
    int Exit;
    bool Bootloader;
    std::string Said;
  } Cases[] = {
      {"ID\r", 130, false,
       "vdxctl: The firmware update was broken off; nothing was sent to the bootloader. The "
       "module runs its application.\n"},
      {"BOOTLOADER\r", 0, true,
       "vdxctl: the firmware update is not broken off; it ends by itself when the transfer is "
       "done\n"},
  };
  sim::TModuleSim& M = Module();
  const std::string Err = (FDir / "err").string();
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.SignalAt);
    M.ClearReceivedCommands();
    // Spawned directly instead of through Run so that SIGINT can be sent at the moment the trigger
    // line reaches the module.
    const std::string Vdxctl = BinDir() + "/vdxctl", Port = M.SlavePath(), Image = FirmwareFile();
    const char* const Argv[] = {Vdxctl.c_str(), "firmware", Image.c_str(), "--yes", "--baud",
                                "9600",         "--port",   Port.c_str(),  nullptr};
    posix_spawn_file_actions_t Files;
    posix_spawn_file_actions_init(&Files);
    // stdin from /dev/null gives the run no terminal, and stderr goes to a file that is read after
    // the exit.
    posix_spawn_file_actions_addopen(&Files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&Files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&Files, STDERR_FILENO, Err.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t Pid = 0;
    ASSERT_EQ(posix_spawn(&Pid, Argv[0], &Files, nullptr, const_cast<char* const*>(Argv), environ),
              0);
    posix_spawn_file_actions_destroy(&Files);
    // Polls for about two seconds; if the line never comes, the signal is still sent and the later
    // checks fail.
    for (int I = 0; I < 2000 && !Heard(M, C.SignalAt); ++I)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    kill(Pid, SIGINT);
    int Status = 0;
    ASSERT_EQ(waitpid(Pid, &Status, 0), Pid);
    // The run must exit on its own, not die of the signal.
    ASSERT_TRUE(WIFEXITED(Status));
    EXPECT_EQ(WEXITSTATUS(Status), C.Exit);
    EXPECT_NE(FileText(Err).find(C.Said), std::string::npos) << FileText(Err);
    EXPECT_EQ(Heard(M, "BOOTLOADER\r"), C.Bootloader);
    // Either way the module still answers afterwards.
    EXPECT_EQ(Run("identify" + At9600()).Exit, 0);
  }
}

// A port in use by another run is refused, also for root.
TEST_F(VdxctlTest, APortInUseIsRefused) {
  // L keeps the module's port open for the whole test.
  TSimLink L;
  ASSERT_TRUE(L.ConnectAt(mb9600));
  const TRun R = Run("identify --baud 9600 --port " + L.Module.SlavePath());
  EXPECT_EQ(R.Exit, 1);
  // In the tests' language, German, from the port layer's catalogue.
  EXPECT_EQ(R.Err,
            "vdxctl: " + L.Module.SlavePath() + " wird von einem anderen Programm benutzt\n");
  EXPECT_TRUE(L.Module.ReceivedCommands().empty());
}

// The line goes while the file is sent: the lost link is said, never "checksum error!".
TEST_F(VdxctlTest, FirmwareSaysALostLink) {
  // 300 records of 16 bytes take over three seconds with the pause after each.
  std::string Text;
  char Record[64];
  for (unsigned Address = 0x1000; Address < 0x1000 + 300 * 16; Address += 16) {
    // Count 0x13 = 19 bytes: 2 address, 16 data and 1 checksum; the checksum is the low byte of
    // the ones' complement of their sum.
    unsigned Sum = 0x13 + (Address >> 8) + (Address & 0xFF);
    std::snprintf(Record, sizeof Record, "S113%04X", Address);
    Text += Record;
    for (unsigned I = 0; I < 16; ++I) {
      std::snprintf(Record, sizeof Record, "%02X", I);
      Text += Record;
      Sum += I;
    }
    std::snprintf(Record, sizeof Record, "%02X\r\n", ~Sum & 0xFF);
    Text += Record;
  }
  const std::string File = (FDir / "big.s19").string();
  std::ofstream(File, std::ios::binary) << Text + "S9031000EC\r\n";
  sim::TModuleSim& M = Module();
  std::thread Cut([&M] {
    // The record at 0x1640, the 101st: 0x13 + 0x16 + 0x40 + 120 for the data gives 0xE1, and the
    // complement is 0x1E.
    for (int I = 0; I < 1000 && !Heard(M, "S1131640000102030405060708090A0B0C0D0E0F1E\r"); ++I)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Stopping the module mid-transfer cuts the link; after about ten seconds without the record
    // it is stopped anyway.
    M.Stop();
  });
  const TRun R = Run("firmware " + File + " --yes" + At9600());
  Cut.join();
  EXPECT_EQ(R.Exit, 1);
  EXPECT_NE(R.Err.find("vdxctl: The link to the module was lost. The module's state is unknown"),
            std::string::npos)
      << R.Err;
  // A lost link must not be reported as a checksum failure.
  EXPECT_EQ(R.Err.find("checksum error!"), std::string::npos) << R.Err;
}

// Output into a pipe nobody reads: no signal ends the run, the module step finishes and the
// module is back in its application, and the exit code says the output was lost.
TEST_F(VdxctlTest, AClosedOutputPipeEndsCleanly) {
  sim::TModuleSim& M = Module();
  for (const std::string& Args :
       {std::string("identify"), "firmware " + FirmwareFile() + " --yes"}) {
    // true exits without reading, so vdxctl writes into a pipe with no reader; PIPESTATUS[0] is
    // vdxctl's own status, not the status of the pipeline.
    const std::string Cmd = "bash -c '" + BinDir() + "/vdxctl " + Args + At9600() +
                            " 2>/dev/null | true; exit ${PIPESTATUS[0]}'";
    const int Status = std::system(Cmd.c_str());
    ASSERT_TRUE(WIFEXITED(Status)) << Args;
    EXPECT_EQ(WEXITSTATUS(Status), 3) << Args;
    // Even the firmware run leaves the module at 9600 bit/s.
    EXPECT_EQ(M.CurrentBaudRate(), 9600);
    EXPECT_EQ(Run("identify" + At9600()).Exit, 0) << Args;
  }
}

TEST_F(VdxctlTest, TerminalSendsKeysAndShowsTheModule) {
  sim::TModuleSim& M = Module();
  // Keys end lines with LF, and the module receives each line ending in CR; the empty last line
  // sends a bare CR.
  const TRun R = Run("terminal" + At9600(), "ID\nACODE\r\n\n");
  EXPECT_EQ(R.Exit, 0) << R.Err;
  // The module echoes each line, answers ID with its text and prompts with '>'.
  EXPECT_EQ(R.Out.rfind("ID\r\n" + M.IdText() + "\r\n>ACODE\r\n", 0), 0u) << R.Out;
  EXPECT_TRUE(R.Out.ends_with("\r\n>")) << R.Out;
  EXPECT_EQ(M.ReceivedCommands(), (std::vector<std::string>{"ID\r", "ACODE\r", "\r"}));

  // Ctrl-] ends the session once the module is quiet; nothing after it is sent.
  M.ClearReceivedCommands();
  // 0x1d is Ctrl-]; the literal is split because "\x1dACODE" would read the hex digits A, C and D
  // into the escape.
  const TRun Ended = Run("terminal" + At9600(),
                         "ID\n\x1d"
                         "ACODE\n");
  EXPECT_EQ(Ended.Exit, 0);
  EXPECT_EQ(Ended.Out, "ID\r\n" + M.IdText() + "\r\n>");
  EXPECT_EQ(M.ReceivedCommands(), std::vector<std::string>{"ID\r"});
}

}  // namespace
}  // namespace vdx::testing
