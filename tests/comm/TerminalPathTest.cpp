// The terminal path end to end: typed keys reach the virtual module, its characters reach the
// terminal, and only in terminal mode.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "SimLink.h"
#include "TerminalTestView.h"

namespace vdx {
namespace {

using testing::TRecordingTerminal;
using testing::TSimLink;

TEST(TerminalPath, KeysGoOutAndTheModulesCharactersComeBack) {
  // On the two-wire line the line's copy of each key is dropped, so both show the same.
  for (const bool Half : {false, true}) {
    SCOPED_TRACE(Half ? "half duplex" : "full duplex");
    sim::TSimOptions O;
    O.HalfDuplex = Half;
    O.BaudRate = Half ? 19200 : 9600;
    TSimLink L(O);
    if (Half) {
      L.Prot.SetTransferMode(tmHalfDuplex);
      ASSERT_TRUE(L.Prot.Connect());
    } else {
      ASSERT_TRUE(L.ConnectAt(mb9600));
    }
    TRecordingTerminal T;
    L.Prot.SetTerminal(&T);
    L.Prot.SetOperatingMode(omTerminal);
    EXPECT_TRUE(L.Prot.TerminalPathLive());
    for (const char Key : std::string("ID")) {
      T.Type(std::string(1, Key));
      ASSERT_TRUE(T.ShowUntil(L.Prot, std::string(1, Key))) << T.Shown;
    }
    T.Type("\r");
    ASSERT_TRUE(T.ShowUntil(L.Prot, ">")) << T.Shown;
    EXPECT_EQ(T.Shown, "ID\r\n" + L.Module.IdText() + "\r\n>");
    EXPECT_EQ(L.Module.ReceivedCommands(), std::vector<std::string>{"ID\r"});
    L.Prot.SetTerminal(nullptr);
  }
}

// A module on a full-duplex line (9600 bit/s) or a half-duplex one (19200 bit/s), connected,
// with a recording terminal linked in omTerminal.
struct TTerminalOnLine {
  explicit TTerminalOnLine(bool Half) : L(TSimLink::OnLine(Half)) {
    Connected = L.ConnectOnLine(Half);
    L.Prot.SetTerminal(&T);
    L.Prot.SetOperatingMode(omTerminal);
  }
  ~TTerminalOnLine() { L.Prot.SetTerminal(nullptr); }

  TSimLink L;
  TRecordingTerminal T;
  bool Connected = false;
};

TEST(TerminalPath, KeysTypedFasterThanTheLineAnswersShowOnceOnATwoWireLine) {
  // The keys go out before anything is read, so the line's copies and the module's echoes of
  // several keys wait together; the half-duplex terminal must show what the full-duplex one does.
  struct TCase {
    const char* What;
    std::string Keys;
    std::string Echo;  // how the terminal shows the keys
  };
  const TCase Cases[] = {
      {"a command", "ID\r", "ID\r\n"},
      {"repeated letters (an unknown command)", "IIDD\r", "IIDD\r\n"},
      {"typing corrected with backspaces", "IX\b\bID\r", "IX\b\bID\r\n"},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.What);
    std::string Shown[2];
    for (const bool Half : {false, true}) {
      SCOPED_TRACE(Half ? "half duplex" : "full duplex");
      TTerminalOnLine Term(Half);
      ASSERT_TRUE(Term.Connected);
      Term.T.Type(C.Keys);
      ASSERT_TRUE(Term.T.ShowUntilQuiet(Term.L.Prot, ">")) << Term.T.Shown;
      EXPECT_EQ(Term.T.Shown.substr(0, C.Echo.size()), C.Echo);
      Shown[Half] = Term.T.Shown;
    }
    EXPECT_EQ(Shown[true], Shown[false]);
  }
}

TEST(TerminalPath, CopiesTakenByAnotherUseOfThePortAreNotAwaited) {
  // A key is sent and its copy left unread; then something else takes the line's bytes. The
  // terminal must not mistake later bytes for that copy.
  struct TCase {
    const char* What;
    std::function<void(TVDXModCommProt&)> Between;
  };
  const TCase Cases[] = {
      {"port reopened",
       [](TVDXModCommProt& P) {
         P.SetPortOpen(false);
         P.SetPortOpen(true);
       }},
      {"exchange outside terminal mode",
       [](TVDXModCommProt& P) {
         P.SetOperatingMode(omIdle);
         EXPECT_TRUE(P.PingModule());
         P.SetOperatingMode(omTerminal);
       }},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.What);
    TTerminalOnLine Term(true);
    ASSERT_TRUE(Term.Connected);
    TVDXModCommProt& P = Term.L.Prot;
    Term.T.Type("\r");  // an empty line: the module answers with its prompt
    int Waiting = -1;
    for (int I = 0; I < 300 && (Waiting == 0 || Waiting != P.ComPort().BytesWaiting()); ++I) {
      Waiting = P.ComPort().BytesWaiting();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_GT(Waiting, 0);
    C.Between(P);
    Term.T.Type("ID\r");
    ASSERT_TRUE(Term.T.ShowUntilQuiet(P, ">")) << Term.T.Shown;
    EXPECT_EQ(Term.T.Shown, "ID\r\n" + Term.L.Module.IdText() + "\r\n>");
  }
}

TEST(TerminalPath, OutsideTerminalModeKeysAreDroppedAndInputStaysForExchanges) {
  TSimLink L;
  ASSERT_TRUE(L.ConnectAt(mb9600));
  TRecordingTerminal T;
  L.Prot.SetTerminal(&T);
  EXPECT_FALSE(L.Prot.SendTerminalChar('\r'));
  T.Type("ID\r");
  EXPECT_FALSE(L.Prot.TerminalPathLive());

  // The module's answer waits in the port while the mode is not omTerminal.
  L.Prot.SetOperatingMode(omTerminal);
  T.Type("ID\r");
  L.Prot.SetOperatingMode(omIdle);
  for (int I = 0; I < 200 && L.Prot.ComPort().BytesWaiting() < 4; ++I)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  L.Prot.TerminalRxChar();
  EXPECT_EQ(T.Shown, "");
  EXPECT_GE(L.Prot.ComPort().BytesWaiting(), 4);
  EXPECT_EQ(L.Module.ReceivedCommands(), std::vector<std::string>{"ID\r"});

  // With the port closed a key is swallowed.
  L.Prot.SetOperatingMode(omTerminal);
  L.Prot.Disconnect();
  EXPECT_TRUE(L.Prot.SendTerminalChar('X'));
  EXPECT_FALSE(L.Prot.TerminalPathLive());
  L.Prot.SetTerminal(nullptr);
}

}  // namespace
}  // namespace vdx
