// TComPort on a real pseudo-terminal: the test holds the master side, the port opens the slave.
// Timing checks use lower bounds and generous upper bounds only.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "TestScopes.h"
#include "base/ExecutableDir.h"
#include "comm/ComPort.h"
#include "comm/SerialPortList.h"

namespace vdx {
namespace {

using Clock = std::chrono::steady_clock;

// Returns whole milliseconds since Start on the monotonic clock; duration_cast truncates, so a
// 604.9 ms wait counts as 604, which still meets a lower bound of 604.
int64_t MsSince(Clock::time_point Start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - Start).count();
}

// German port messages from the catalogue beside the executables.
void UseGermanPortMessages() {
  // VDX_BIN_DIR, when set, decides where the catalogue is looked for; otherwise the locale folder
  // beside the running test executable is used.
  const char* Bin = std::getenv("VDX_BIN_DIR");
  BindPortMessages((Bin ? std::string(Bin) : ExecutableDir()) + "/locale");
  // The final 1 overwrites any LANGUAGE the runner's environment set, so the German texts the
  // tests compare against are chosen whatever the machine's settings.
  setenv("LANGUAGE", "de", 1);
  // LANGUAGE is ignored in the plain "C" locale.
  const char* Current = setlocale(LC_ALL, "");
  // If the environment's locale cannot be set, or leaves LC_MESSAGES at "C", C.UTF-8 is taken
  // instead so that LANGUAGE takes effect.
  if (!Current || std::string(setlocale(LC_MESSAGES, nullptr)) == "C") setlocale(LC_ALL, "C.UTF-8");
}

// Builds the text a TComPortError carries for a failed system call, e.g. Message("X", 5) gives "X
// (win error code: 5)".
std::string Message(const std::string& Text, int Code) {
  return Text + " (win error code: " + std::to_string(Code) + ")";
}

class ComPortTest : public ::testing::Test {
 protected:
  // Runs once before any test of the suite: the catalogue binding and the locale belong to the
  // whole process.
  static void SetUpTestSuite() { UseGermanPortMessages(); }

  void SetUp() override { NewLine(); }

  void TearDown() override {
    Port.ClosePort();
    if (!Transient.empty()) RemoveTransientPort(Transient);
    CloseLine();
  }

  // A fresh pseudo-terminal with the port open on its slave side. The test keeps the slave
  // open as well, as the virtual module does.
  void NewLine() {
    // Closing the port and the old pseudo-terminal first lets a test call NewLine again for each
    // case without leaking descriptors.
    Port.ClosePort();
    CloseLine();
    ASSERT_EQ(openpty(&Master, &Slave, nullptr, nullptr, nullptr), 0);
    // ptsname returns a static buffer; copying it into SlavePath keeps the name that the port
    // opens and that error texts quote.
    SlavePath = ptsname(Master);
    Port.SetPort(SlavePath);
    Port.OpenPort();
    // An ASSERT here only leaves NewLine; the failure is still recorded for the test.
    ASSERT_TRUE(Port.Connected());
  }

  void CloseLine() {
    if (Master >= 0) close(Master);
    if (Slave >= 0) close(Slave);
    // Reset to -1 so a later CloseLine, as in TearDown after a test closed Master itself, does not
    // close a descriptor number that may since have been reused.
    Master = Slave = -1;
  }

  void MasterWrite(const std::string& S) {
    ASSERT_EQ(write(Master, S.data(), S.size()), static_cast<ssize_t>(S.size()));
  }

  // Polls in 50 ms slices so the deadline is checked even when nothing arrives; returns whatever
  // came in time, possibly fewer than N bytes. Each read asks for at most the missing count, so
  // later bytes stay in the pseudo-terminal.
  std::string MasterRead(size_t N, int TimeoutMs = 2000) {
    std::string S;
    const auto Deadline = Clock::now() + std::chrono::milliseconds(TimeoutMs);
    while (S.size() < N && Clock::now() < Deadline) {
      pollfd P{Master, POLLIN, 0};
      if (poll(&P, 1, 50) <= 0) continue;
      char Buf[256];
      const ssize_t R = read(Master, Buf, std::min(sizeof Buf, N - S.size()));
      if (R > 0) S.append(Buf, static_cast<size_t>(R));
    }
    return S;
  }

  // Waits until the port's input queue holds Count bytes (the pty hands them over shortly).
  void WaitForInput(int Count) {
    const auto Start = Clock::now();
    while (Port.BytesWaiting() < Count && MsSince(Start) < 2000)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // Also fails if more than Count bytes were queued, not only if too few arrived in 2 s.
    ASSERT_EQ(Port.BytesWaiting(), Count);
  }

  testing::TTempFolder Temp;
  // Declared after Temp, so Roots is built from an existing folder and destroyed before it; Port,
  // declared last, is destroyed first.
  testing::TPortRootsScope Roots{Temp};
  int Master = -1;
  int Slave = -1;
  std::string SlavePath;
  std::string Transient;  // device added as a transient port, forgotten again in TearDown
  TComPort Port;
};

TEST_F(ComPortTest, OpensRawEightNOneWithoutFlowControlAndChangesBaudRateAtOnce) {
  // Raw 8N1 as read back from the slave: no parity, one stop bit, no flow control, receiver on and
  // modem lines ignored, no CR translation, no echo or signals; VMIN and VTIME of 0 mean the
  // driver itself never blocks a read.
  termios T{};
  ASSERT_EQ(tcgetattr(Slave, &T), 0);
  EXPECT_EQ(T.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  EXPECT_EQ(T.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
  EXPECT_EQ(T.c_cflag & (CLOCAL | CREAD), static_cast<tcflag_t>(CLOCAL | CREAD));
  EXPECT_EQ(T.c_iflag & (IXON | IXOFF | ICRNL), 0u);
  EXPECT_EQ(T.c_lflag & (ICANON | ECHO | ISIG), 0u);
  EXPECT_EQ(T.c_cc[VMIN], 0);
  EXPECT_EQ(T.c_cc[VTIME], 0);
  EXPECT_EQ(cfgetospeed(&T), static_cast<speed_t>(B9600));

  Port.SetBaudRate(57600);
  ASSERT_EQ(tcgetattr(Slave, &T), 0);
  EXPECT_EQ(cfgetospeed(&T), static_cast<speed_t>(B57600));
  EXPECT_EQ(cfgetispeed(&T), static_cast<speed_t>(B57600));

  // A rejected rate throws with EINVAL and leaves the earlier 57600 in place, as the check after
  // the catch shows.
  try {
    Port.SetBaudRate(12345);
    FAIL() << "an unsupported rate was accepted";
  } catch (const TComPortError& E) {
    EXPECT_EQ(E.what(), Message("Funktion SetCommState fehlgeschlagen", EINVAL));
  }
  EXPECT_EQ(Port.BaudRate(), 57600);
}

TEST_F(ComPortTest, SilentLineReturnsNothingAfterTheTotalTime) {
  struct TCase {
    const char* Use;
    uint32_t Interval, Multiplier, Constant;
    int N;
    int64_t MinMs;
  };
  // MinMs is Constant plus Multiplier times N: 600 + 2×2 = 604 for the probe, 600 + 2×1 = 602 for
  // the drain; the interval never starts on a silent line.
  const TCase Cases[] = {
      {"per-character wait of an exchange", TComPort::NoLimit, 0, 250, 1, 250},
      {"baud-rate probe of two bytes", 5, 2, 600, 2, 604},
      {"draining after a probe", 5, 2, 600, 1, 602},
      {"draining after the module switched", TComPort::NoLimit, 0, 200, 1, 200},
      {"bootloader text, interval has no effect", 40, 0, 250, 1, 250},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Use);
    Port.SetReadTimeouts(C.Interval, C.Multiplier, C.Constant);
    // S starts non-empty to show that ReadText clears it even when nothing arrives.
    std::string S = "old";
    const auto Start = Clock::now();
    EXPECT_EQ(Port.ReadText(S, C.N), 0);
    const int64_t Ms = MsSince(Start);
    EXPECT_EQ(S, "");
    EXPECT_GE(Ms, C.MinMs);
    EXPECT_LT(Ms, C.MinMs + 1500);
    // Running out of time is no error: the port stays open.
    EXPECT_TRUE(Port.Connected());
  }
}

TEST_F(ComPortTest, ReadReturnsAsSoonAsAllBytesArrived) {
  // The byte comes after about 100 ms, so a return well under the 3000 ms total shows the read
  // ends with its third byte.
  Port.SetReadTimeouts(TComPort::NoLimit, 0, 3000);
  std::jthread Module([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    MasterWrite("ID\r");
  });
  std::string S;
  const auto Start = Clock::now();
  const int Got = Port.ReadText(S, 3);
  const int64_t Ms = MsSince(Start);
  EXPECT_EQ(Got, 3);
  EXPECT_EQ(S, "ID\r");
  EXPECT_LT(Ms, 2000);
}

TEST_F(ComPortTest, ProbeReadEndsWhenTheSecondByteIsLate) {
  Port.SetReadTimeouts(5, 2, 600);
  std::string S;
  // Both bytes are queued before the read starts, so the 5 ms interval never runs out between
  // them.
  MasterWrite("ID");
  EXPECT_EQ(Port.ReadText(S, 2), 2);
  EXPECT_EQ(S, "ID");

  // Second byte 300 ms after the first: far beyond the 5 ms interval, within the 604 ms total.
  MasterWrite("I");
  std::jthread Module([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    MasterWrite("D");
  });
  const auto Start = Clock::now();
  const int Got = Port.ReadText(S, 2);
  const int64_t Ms = MsSince(Start);
  EXPECT_EQ(Got, 1);
  EXPECT_EQ(S, "I");
  // "D" arrives only after 300 ms, so a shorter read proves that the interval limit ended it, not
  // the total.
  EXPECT_LT(Ms, 300);

  Port.SetReadTimeouts(TComPort::NoLimit, 0, 1000);
  // The late byte was kept in the queue, not lost with the read that gave up on it.
  EXPECT_EQ(Port.ReadText(S, 1), 1);
  EXPECT_EQ(S, "D");
}

TEST_F(ComPortTest, NoLimitWithZeroTotalsReturnsAtOnceWithWhatIsThere) {
  Port.SetReadTimeouts(TComPort::NoLimit, 0, 0);
  std::string S;
  {
    // A byte after 500 ms ends a read that wrongly waits, so the fault shows instead of a hang.
    std::jthread Module([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
      MasterWrite("z");
    });
    const auto Start = Clock::now();
    // A read that waited would take about 500 ms and return the "z".
    EXPECT_EQ(Port.ReadText(S, 1), 0);
    EXPECT_LT(MsSince(Start), 100);
  }
  // The end of the block joined the thread, so "z" is queued before "abc": four bytes, all
  // returned at once although ten were asked for.
  MasterWrite("abc");
  ASSERT_NO_FATAL_FAILURE(WaitForInput(4));
  EXPECT_EQ(Port.ReadText(S, 10), 4);
  EXPECT_EQ(S, "zabc");
}

TEST_F(ComPortTest, WriteReachesTheLineAndBothDirectionsAreTraced) {
  std::string Sent, Received;
  // Each direction is collected separately; Received must match only what the master wrote, Sent
  // only what WriteText passed on.
  Port.OnTrace = [&](TTraceDirection D, const std::string& Bytes) {
    (D == TTraceDirection::tdSent ? Sent : Received) += Bytes;
  };
  EXPECT_EQ(Port.WriteText("ID\r"), 3);
  EXPECT_EQ(MasterRead(3), "ID\r");

  MasterWrite("ID 7\r\n>");
  Port.SetReadTimeouts(TComPort::NoLimit, 0, 1000);
  std::string S;
  EXPECT_EQ(Port.ReadText(S, 7), 7);
  EXPECT_EQ(Sent, "ID\r");
  EXPECT_EQ(Received, "ID 7\r\n>");
}

TEST_F(ComPortTest, PurgeDropsOnlyTheChosenQueue) {
  MasterWrite("stale");
  ASSERT_NO_FATAL_FAILURE(WaitForInput(5));
  // The first flag is the input queue, the second the output queue: purging output leaves the five
  // input bytes.
  Port.PurgeBuffers(false, true);
  EXPECT_EQ(Port.BytesWaiting(), 5);

  Port.PurgeBuffers(true, false);
  EXPECT_EQ(Port.BytesWaiting(), 0);
  Port.SetReadTimeouts(TComPort::NoLimit, 0, 50);
  std::string S;
  // The purged bytes are gone from the line, not only from the count.
  EXPECT_EQ(Port.ReadText(S, 1), 0);
}

TEST_F(ComPortTest, LostLinkThrowsAndClosesThePort) {
  struct TCase {
    const char* Op;
    std::string Text;
    std::function<void(TComPort&)> Run;
  };
  const TCase Cases[] = {
      {"read", "Funktion ReadFile fehlgeschlagen",
       [](TComPort& P) {
         std::string S;
         P.SetReadTimeouts(TComPort::NoLimit, 0, 3000);
         P.ReadText(S, 1);
       }},
      {"read without waiting", "Funktion ReadFile fehlgeschlagen",
       [](TComPort& P) {
         std::string S;
         P.SetReadTimeouts(TComPort::NoLimit, 0, 0);
         P.ReadText(S, 1);
       }},
      {"write", "Funktion WriteFile fehlgeschlagen", [](TComPort& P) { P.WriteText("ID\r"); }},
      {"purge", "Funktion PurgeComm fehlgeschlagen",
       [](TComPort& P) { P.PurgeBuffers(true, true); }},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Op);
    NewLine();
    // The slave side of a pseudo-terminal without its master is hung up, so every operation on the
    // port meets an error.
    close(Master);  // the module side goes away
    Master = -1;
    const auto Start = Clock::now();
    try {
      C.Run(Port);
      ADD_FAILURE() << "no error on a lost link";
    } catch (const TComPortError& E) {
      // rfind at position 0 is a prefix test: the text must begin with the call and the code
      // marker, whatever error number follows.
      EXPECT_EQ(std::string(E.what()).rfind(C.Text + " (win error code: ", 0), 0u) << E.what();
      EXPECT_NE(E.Code(), 0);
    }
    // Well under the read's 3000 ms total: the error ends the wait.
    EXPECT_LT(MsSince(Start), 2000);
    EXPECT_FALSE(Port.Connected());
    EXPECT_EQ(Port.Handle(), -1);
    // Later calls on the closed port fail at once instead of touching a stale descriptor.
    EXPECT_THROW(C.Run(Port), TComPortError);
  }
}

TEST_F(ComPortTest, OpenFailsWithTheTranslatedMessageAndErrorNumber) {
  // An existing regular file, to show that ENOTTY is reported for files as for /dev/null.
  std::ofstream(Temp / "plain-file") << "not a terminal";
  struct TCase {
    std::string Name;
    int Code;
    std::string Text;
  };
  const TCase Cases[] = {
      {"/nonexistent/ttyUSB9", ENOENT, "/nonexistent/ttyUSB9 existiert nicht (ausgesteckt?)"},
      {"/dev/null", ENOTTY, "/dev/null ist keine serielle Schnittstelle"},
      {Temp / "plain-file", ENOTTY, Temp / "plain-file" + " ist keine serielle Schnittstelle"},
      // No such number in the port map.
      {"COM4711", ENOENT, "COM4711 existiert nicht (ausgesteckt?)"},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    TComPort P;
    bool Reopened = false;
    P.OnReopened = [&] { Reopened = true; };
    P.SetPort(C.Name);
    try {
      P.OpenPort();
      ADD_FAILURE() << "opened";
    } catch (const TComPortError& E) {
      EXPECT_EQ(E.what(), C.Text);
      EXPECT_EQ(E.Code(), C.Code);
    }
    EXPECT_FALSE(P.Connected());
    // A failed first open must not fire OnReopened.
    EXPECT_FALSE(Reopened);
  }
}

// What opening a device with a fresh port gave: the error number and text (0 and "" when it
// opened).
struct TOpenOutcome {
  int Code = 0;
  std::string Text;
};

TOpenOutcome OpenFreshPort(const std::string& Device) {
  TComPort P;
  P.SetPort(Device);
  try {
    P.OpenPort();
    return {};
  } catch (const TComPortError& E) {
    return {E.Code(), E.what()};
  }
}

// Opens Device as an ordinary user would. Root may open any device, even one held exclusively,
// so as root the open runs in a child process that has become "nobody" without groups;
// nullopt when that child cannot give up root's rights.
std::optional<TOpenOutcome> OpenAsOrdinaryUser(const std::string& Device) {
  // Without root the process already lacks the rights to get past an exclusive hold or file modes,
  // so it opens directly.
  if (geteuid() != 0) return OpenFreshPort(Device);
  int Pipe[2];
  if (pipe(Pipe) != 0) return std::nullopt;
  const pid_t Pid = fork();
  // The child drops its groups, then its group, then its user: once the user is changed, the
  // groups could no longer be changed.
  if (Pid == 0) {
    close(Pipe[0]);
    // "-" marks a child that kept root's rights; any other report is the code, a newline, then the
    // text.
    std::string Report = "-";
    if (setgroups(0, nullptr) == 0 && setgid(65534) == 0 && setuid(65534) == 0) {
      const TOpenOutcome O = OpenFreshPort(Device);
      Report = std::to_string(O.Code) + "\n" + O.Text;
    }
    const ssize_t Written = write(Pipe[1], Report.data(), Report.size());
    // _exit leaves without running the parent's exit handlers inherited by fork; exit 1 marks a
    // short write so the parent never parses a partial report.
    _exit(Written == static_cast<ssize_t>(Report.size()) ? 0 : 1);
  }
  close(Pipe[1]);
  std::string Report;
  char Buf[512];
  ssize_t R;
  // Reads to end of file, which comes when the child's write end closes as it exits; EINTR is
  // retried, and a failed fork skips the read.
  while (Pid > 0 && ((R = read(Pipe[0], Buf, sizeof Buf)) > 0 || (R < 0 && errno == EINTR)))
    if (R > 0) Report.append(Buf, static_cast<size_t>(R));
  close(Pipe[0]);
  int Status = 0;
  // A failed fork or wait, an abnormal or nonzero exit, or "-" all give nullopt, which the tests
  // turn into a skip.
  if (Pid < 0 || waitpid(Pid, &Status, 0) != Pid || !WIFEXITED(Status) ||
      WEXITSTATUS(Status) != 0 || Report == "-")
    return std::nullopt;
  const size_t Eol = Report.find('\n');
  // Splits at the first newline only, so "13\nText" gives code 13 and text "Text".
  return TOpenOutcome{std::atoi(Report.substr(0, Eol).c_str()), Report.substr(Eol + 1)};
}

TEST_F(ComPortTest, MissingAndBusyDevicesAreToldInWords) {
  // The fixture's port holds the pseudo-terminal exclusively; everyone may open it otherwise.
  ASSERT_EQ(chmod(SlavePath.c_str(), 0666), 0);
  struct TCase {
    const char* What;
    std::string Device;
    int Code;
    std::string Text;
  };
  const TCase Cases[] = {
      {"missing", "/dev/vdx-no-such-port", ENOENT,
       "/dev/vdx-no-such-port existiert nicht (ausgesteckt?)"},
      {"held by another program", SlavePath, EBUSY,
       SlavePath + " wird von einem anderen Programm benutzt"},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.What);
    const auto O = OpenAsOrdinaryUser(C.Device);
    if (!O)
      GTEST_SKIP() << "cannot open as an ordinary user: running as root without the "
                      "right to become \"nobody\"";
    EXPECT_EQ(O->Code, C.Code);
    EXPECT_EQ(O->Text, C.Text);
  }
}

TEST_F(ComPortTest, PermissionDeniedNamesTheGroupWhoseMembersMayOpenTheDevice) {
  if (geteuid() != 0)
    GTEST_SKIP() << "needs root: only root can hand the device to a group the opening user is "
                    "not in";
  std::string Group = "dialout";
  const group* G = getgrnam(Group.c_str());
  // Tries dialout, then tty; the name found goes into the expected message.
  if (!G) G = getgrnam((Group = "tty").c_str());
  ASSERT_NE(G, nullptr) << "neither group dialout nor tty exists";
  const gid_t Gid = G->gr_gid;
  // Group 0 would make the first case the same as the root case.
  ASSERT_NE(Gid, 0u);
  const std::string Join = "Keine Berechtigung für " + SlavePath +
                           ": das Gerät gehört der Gruppe „" + Group +
                           "“; nehmen Sie Ihren Benutzer in diese Gruppe auf (sudo " +
                           "usermod -aG " + Group + " $USER) und melden Sie sich neu an";
  const std::string AskAdmin =
      "Keine Berechtigung für " + SlavePath + "; bitten Sie die Systemverwaltung um Zugriff darauf";
  struct TCase {
    const char* What;
    mode_t Mode;
    gid_t Owner;
    std::string Text;
  };
  // Only a group other than root's that may read and write leads to the advice to join it;
  // otherwise the user is sent to the administrators.
  const TCase Cases[] = {
      {"group may read and write", 0660, Gid, Join},
      {"group may only read", 0640, Gid, AskAdmin},
      {"root's group is no remedy", 0660, 0, AskAdmin},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.What);
    ASSERT_EQ(chown(SlavePath.c_str(), 0, C.Owner), 0);
    ASSERT_EQ(chmod(SlavePath.c_str(), C.Mode), 0);
    const auto O = OpenAsOrdinaryUser(SlavePath);
    if (!O) GTEST_SKIP() << "cannot drop root's rights to \"nobody\" here";
    EXPECT_EQ(O->Code, EACCES);
    EXPECT_EQ(O->Text, C.Text);
  }
}

TEST_F(ComPortTest, SetPortReopensUnderTheNewNameOrStaysClosed) {
  int Reopened = 0;
  Port.OnReopened = [&] { ++Reopened; };
  // Set before AddTransientPort so that TearDown forgets the port even if a later assertion ends
  // the test.
  Transient = SlavePath;
  const std::string ComName = AddTransientPort(SlavePath);

  // Renaming an open port reopens it under the new name and fires OnReopened once.
  Port.SetPort(ComName);
  EXPECT_TRUE(Port.Connected());
  EXPECT_EQ(Reopened, 1);
  EXPECT_EQ(Port.WriteText("x"), 1);
  EXPECT_EQ(MasterRead(1), "x");

  try {
    Port.SetPort("/nonexistent/ttyUSB9");
    ADD_FAILURE() << "opened a missing port";
  } catch (const TComPortError& E) {
    EXPECT_EQ(E.what(), std::string("/nonexistent/ttyUSB9 existiert nicht (ausgesteckt?)"));
    EXPECT_EQ(E.Code(), ENOENT);
  }
  // A failed reopen keeps the new name but leaves the port closed, and the counter stays at 1.
  EXPECT_FALSE(Port.Connected());
  EXPECT_EQ(Port.Port(), "/nonexistent/ttyUSB9");
  EXPECT_EQ(Reopened, 1);

  EXPECT_THROW(Port.SetConnected(true), TComPortError);
  Port.SetPort(SlavePath);  // closed: only stored
  EXPECT_FALSE(Port.Connected());
  // Connecting later under a valid name counts as a reopen as well, giving 2.
  Port.SetConnected(true);
  EXPECT_TRUE(Port.Connected());
  EXPECT_EQ(Reopened, 2);
}

}  // namespace
}  // namespace vdx
