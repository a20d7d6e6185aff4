// Identification end to end: the protocol component on the real port layer against the
// virtual module on a pseudo-terminal.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "SimLink.h"
#include "base/MainThreadSync.h"
#include "comm/ReadoutLine.h"
#include "comm/ReplyParser.h"

namespace vdx {
namespace {

using testing::TSimLink;
using Clock = std::chrono::steady_clock;

struct TRecordingGrid : IParameterView {
  void RefreshValues() override { ++Refreshes; }
  int Refreshes = 0;
  bool LoadCommandList(TModCommandList* List, uint16_t AccessCode) override {
    Loads.push_back({List ? List->Count() : -1, AccessCode});
    return true;
  }
  std::vector<std::pair<int, uint16_t>> Loads;
};

struct TRecordingViews : IMonitorView, IScopeView {
  void SetProcessData(const TModProcessData* List) override { ProcessCount += List->Count(); }
  void SetStatusInfo(const TModStatusInfoData* List) override { StatusCount = List->Count(); }
  int ProcessCount = 0, StatusCount = 0;
};

// Every parameter value the component read equals what the module holds.
void ExpectValuesMatchModule(TSimLink& L) {
  int Checked = 0;
  for (int I = 0; I < L.Prot.CmdList().Count(); ++I) {
    auto* Cmd = L.Prot.CmdList().Items(I);
    if (!Cmd->IsReadable() || Cmd->Type == ctNoPara) continue;
    if (auto* Num = dynamic_cast<TModNumParaCmd*>(Cmd)) {
      EXPECT_EQ(std::to_string(Num->Val), L.Module.ParameterValue(Cmd->Name)) << Cmd->Name;
      ++Checked;
    } else if (auto* Text = dynamic_cast<TModTextParaCmd*>(Cmd)) {
      std::string Module = L.Module.ParameterValue(Cmd->Name);
      if (Module.size() > 1 && Module.front() == '"') Module = Module.substr(1, Module.size() - 2);
      EXPECT_EQ(Text->Txt, Module) << Cmd->Name;
      ++Checked;
    }
  }
  EXPECT_GT(Checked, 5);
}

TEST(Identification, FullDuplexReadsEverything) {
  TSimLink L;
  TRecordingGrid Grid;
  TRecordingViews Views;
  L.Prot.SetParameterList(&Grid);
  L.Prot.SetMonitor(&Views);
  L.Prot.SetScope(&Views);
  L.Module.SetParameterValue("CURRENT", "1234");
  L.Module.SetParameterValue("MODE", "EXPERT");
  ASSERT_TRUE(L.ConnectAt(mb9600));

  std::string Id;
  ASSERT_TRUE(L.Prot.Identify(Id));
  EXPECT_EQ(Id, L.Module.IdText());
  EXPECT_EQ(L.Prot.ModuleId(), Id);
  EXPECT_TRUE(L.Prot.ModuleDataValid());
  std::string Name;
  L.Prot.GetModuleName(Name);
  EXPECT_EQ(Name, "KV20DEMO");

  // The grid was emptied by Connect and filled with the module's access code.
  ASSERT_GE(Grid.Loads.size(), 2u);
  EXPECT_EQ(Grid.Loads[Grid.Loads.size() - 2], std::make_pair(0, uint16_t{0}));
  EXPECT_GT(Grid.Loads.back().first, 20);
  uint16_t ACode;
  ASSERT_TRUE(L.Prot.ReadAccessCode(ACode));
  EXPECT_EQ(Grid.Loads.back().second, ACode);

  ExpectValuesMatchModule(L);
  auto* Current = dynamic_cast<TModNumParaCmd*>(L.Prot.CmdList().FindCtrl("current"));
  ASSERT_TRUE(Current);
  EXPECT_EQ(Current->Val, 1234);

  // Curve points come back although the reply to "NAME:i" carries no index of its own.
  auto* Curve = dynamic_cast<TModCCParaCmd*>(L.Prot.CmdList().FindCtrl("CC"));
  ASSERT_TRUE(Curve);
  for (int I = -10; I <= 10; ++I) {
    TCurvePoint Pt;
    Curve->GetPoint(I, Pt);
    EXPECT_EQ(std::to_string(Pt.X) + " " + std::to_string(Pt.Y),
              L.Module.ParameterValue("CC:" + std::to_string(I)))
        << I;
  }

  EXPECT_GT(Views.ProcessCount, 0);
  EXPECT_EQ(Views.ProcessCount, 2 * L.Prot.ProcessData().Count());  // monitor and scope
  EXPECT_EQ(Views.StatusCount, L.Prot.StatusInfo().Count());
  EXPECT_TRUE(L.Prot.RemoteCtrlSupported());
  EXPECT_FALSE(L.Prot.RemoteCtrlActive());
  EXPECT_EQ(L.Prot.RemoteCtrlList().Count(), 5);
  EXPECT_TRUE(L.Prot.CheckModuleId());

  L.Prot.Disconnect();
  EXPECT_FALSE(L.Prot.PortOpen());
  EXPECT_EQ(L.Prot.CmdList().Count(), 0);
  EXPECT_FALSE(L.Prot.ModuleDataValid());
  EXPECT_EQ(L.Prot.ModuleId(), Id);  // kept, as the status bar shows it
  L.Prot.SetParameterList(nullptr);
  L.Prot.SetMonitor(nullptr);
  L.Prot.SetScope(nullptr);
}

TEST(Identification, HalfDuplexAt19200) {
  sim::TSimOptions Options;
  Options.HalfDuplex = true;
  Options.BaudRate = 19200;
  TSimLink L(Options);
  L.Prot.SetTransferMode(tmHalfDuplex);
  ASSERT_TRUE(L.Prot.Connect());  // no probing on a half-duplex line
  EXPECT_EQ(L.Prot.BaudRate(), mb19200);
  std::string Id;
  ASSERT_TRUE(L.Prot.Identify(Id));
  EXPECT_EQ(Id, L.Module.IdText());
  ExpectValuesMatchModule(L);
}

TEST(Identification, ModuleVariantsOnTheWire) {
  struct Case {
    const char* What;
    std::string Prompt, LineEnd;
    sim::TSimFault Fault;
  };
  const Case Cases[] = {
      {"CMD> prompt and LF-only lines", "CMD>", "\n", sim::TSimFault::None},
      {"noise before every echo", ">", "\r\n", sim::TSimFault::NoiseBeforeEcho},
      {"stale prompt before every echo", ">", "\r\n", sim::TSimFault::StalePrompt},
  };
  for (const auto& C : Cases) {
    sim::TSimOptions Options;
    Options.Prompt = C.Prompt;
    Options.LineEnd = C.LineEnd;
    TSimLink L(Options);
    L.Module.SetFault(C.Fault);
    ASSERT_TRUE(L.ConnectAt(mb9600)) << C.What;
    std::string Id;
    ASSERT_TRUE(L.Prot.Identify(Id)) << C.What;
    EXPECT_EQ(Id, L.Module.IdText()) << C.What;
    EXPECT_GT(L.Prot.CmdList().Count(), 20) << C.What;
    ExpectValuesMatchModule(L);
  }
}

TEST(Identification, ModuleAnsweringRemoteGetsNoRemoteControl) {
  sim::TSimOptions Options;
  Options.AnswersRemote = true;
  TSimLink L(Options);
  ASSERT_TRUE(L.ConnectAt(mb9600));
  std::string Id;
  ASSERT_TRUE(L.Prot.Identify(Id));
  EXPECT_FALSE(L.Prot.RemoteCtrlSupported());
}

TEST(Identification, FailedReadoutIsTakenFromTheHandler) {
  sim::TSimOptions Options;
  Options.ModuleType = "noreadout";
  TSimLink L(Options);
  ASSERT_TRUE(L.ConnectAt(mb9600));

  std::string Id;
  EXPECT_FALSE(L.Prot.Identify(Id));  // no handler: failure
  EXPECT_EQ(L.Prot.LastFailure(), lfReadout);

  std::string SeenId;
  L.Prot.OnReadoutError = [&](TVDXModCommProt&, const std::string& ModID,
                              std::vector<std::string>& Lines) {
    SeenId = ModID;
    Lines = L.Module.ReadoutLines();
  };
  ASSERT_TRUE(L.Prot.Identify(Id));
  EXPECT_EQ(L.Prot.LastFailure(), lfNone);
  EXPECT_EQ(SeenId, L.Module.IdText());
  EXPECT_GT(L.Prot.CmdList().Count(), 0);
  ExpectValuesMatchModule(L);

  // A handler that finds nothing leaves the identification failed.
  L.Prot.OnReadoutError = [](TVDXModCommProt&, const std::string&, std::vector<std::string>&) {};
  EXPECT_FALSE(L.Prot.Identify(Id));
  EXPECT_FALSE(L.Prot.ModuleDataValid());

  // A line lost at the readout is told as lost; no readout description file is asked for.
  bool Asked = false;
  L.Prot.OnReadoutError = [&](TVDXModCommProt&, const std::string&, std::vector<std::string>&) {
    Asked = true;
  };
  L.Module.SetDropAt("Readout");
  EXPECT_FALSE(L.Prot.Identify(Id));
  EXPECT_FALSE(Asked);
  EXPECT_EQ(L.Prot.LastFailure(), lfLinkLost);
}

TEST(Identification, SilentModuleIsNoticedAfterOneTimeout) {
  TSimLink L;
  ASSERT_TRUE(L.ConnectAt(mb9600));
  L.Module.SetFault(sim::TSimFault::Silence);
  const auto Start = Clock::now();
  std::string Id;
  EXPECT_FALSE(L.Prot.Identify(Id));
  EXPECT_LT(Clock::now() - Start, std::chrono::milliseconds(800));  // one 200 ms wait
  EXPECT_TRUE(L.Prot.PortOpen());
  EXPECT_EQ(L.Prot.LastFailure(), lfNoAnswer);
}

TEST(Identification, DroppedLineEndsWithFailureAndAClosedPort) {
  TSimLink L;
  ASSERT_TRUE(L.ConnectAt(mb9600));
  L.Module.SetFault(sim::TSimFault::Drop);
  const auto Start = Clock::now();
  std::string Id;
  EXPECT_FALSE(L.Prot.Identify(Id));
  EXPECT_LT(Clock::now() - Start, std::chrono::seconds(3));
  EXPECT_FALSE(L.Prot.PortOpen());
  EXPECT_FALSE(L.Prot.ModuleDataValid());
  EXPECT_EQ(L.Prot.LastFailure(), lfLinkLost);
}

// A module that goes away while nothing is exchanged is noticed by the link check alone, which
// closes the port; a check during an exchange leaves the exchange to notice.
TEST(Identification, LinkCheckNoticesAHangUpWithoutAnExchange) {
  TSimLink L;
  ASSERT_TRUE(L.ConnectAt(mb9600));
  EXPECT_TRUE(L.Prot.CheckLink());
  const uint64_t Uses = L.Prot.ComPort().UseCount();
  EXPECT_TRUE(L.Prot.CheckLink());
  EXPECT_EQ(L.Prot.ComPort().UseCount(), Uses) << "the check neither reads nor writes";
  L.Module.Stop();
  EXPECT_FALSE(L.Prot.CheckLink());
  EXPECT_FALSE(L.Prot.PortOpen());
}

// Identify as a job of the component's own thread: the views are filled in the main thread.
TEST(Identification, IdentifyAsAJobHandsViewWorkToTheMainThread) {
  struct TThreadGrid : TRecordingGrid {
    bool LoadCommandList(TModCommandList* List, uint16_t AccessCode) override {
      Threads.push_back(std::this_thread::get_id());
      return TRecordingGrid::LoadCommandList(List, AccessCode);
    }
    std::vector<std::thread::id> Threads;
  };
  // The dispatcher outlives the link, whose end joins the job that wakes it.
  TMainThreadDispatcher Main;
  TSimLink L;
  ASSERT_TRUE(L.ConnectAt(mb9600));
  TThreadGrid Grid;
  L.Prot.SetParameterList(&Grid);
  SetMainThreadRunner(Main.Runner());
  std::atomic<bool> Done{false};
  bool Identified = false;
  ASSERT_TRUE(L.Prot.StartJob([&] {
    std::string Id;
    Identified = L.Prot.Identify(Id);
    Done = true;
    Main.Wake();
  }));
  EXPECT_FALSE(L.Prot.StartJob([] {})) << "one job at a time";
  Main.ProcessFor(10000, [&] { return Done.load(); });
  SetMainThreadRunner({});
  EXPECT_TRUE(Identified);
  ASSERT_FALSE(Grid.Threads.empty());
  for (const auto& Id : Grid.Threads) EXPECT_EQ(Id, std::this_thread::get_id());
  L.Prot.SetParameterList(nullptr);
}

TEST(Identification, PasswordsRaiseTheAccessCode) {
  TSimLink L;
  ASSERT_TRUE(L.ConnectAt(mb9600));
  EXPECT_TRUE(L.Prot.PasswordSupported());
  uint16_t Before, After;
  ASSERT_TRUE(L.Prot.ReadAccessCode(Before));
  EXPECT_FALSE(L.Prot.SendPassword("wrong"));
  EXPECT_TRUE(L.Prot.SendPassword("kv20pass"));
  ASSERT_TRUE(L.Prot.ReadAccessCode(After));
  EXPECT_NE(After, Before);
  EXPECT_EQ(After & Before, Before);

  L.Prot.Disconnect();
  EXPECT_FALSE(L.Prot.PasswordSupported());
  EXPECT_FALSE(L.Prot.SendPassword("kv20pass"));
}

// A module whose command names hold blanks: each name is sent, echoed and taken off whole,
// beside the plain name "RAMP" that begins like "RAMP UP".
TEST(Identification, NamesWithBlanksReadAndWriteTheirOwnValues) {
  sim::TSimOptions Options;
  Options.ModuleType = "blanks";
  TSimLink L(Options);
  L.Module.SetParameterValue("RAMP UP", "1234");
  L.Module.SetParameterValue("OUT DIR", "INVERS");
  L.Module.SetParameterValue("LIN CURVE:3", "300 -400");
  ASSERT_TRUE(L.Identify());

  auto* RampUp = dynamic_cast<TModNumParaCmd*>(L.Prot.CmdList().FindCtrl("RAMP UP"));
  auto* Ramp = dynamic_cast<TModNumParaCmd*>(L.Prot.CmdList().FindCtrl("RAMP"));
  auto* OutDir = dynamic_cast<TModTextParaCmd*>(L.Prot.CmdList().FindCtrl("OUT DIR"));
  auto* Curve = dynamic_cast<TModCCParaCmd*>(L.Prot.CmdList().FindCtrl("LIN CURVE"));
  ASSERT_TRUE(RampUp && Ramp && OutDir && Curve);
  EXPECT_EQ(RampUp->Val, 1234);
  EXPECT_EQ(Ramp->Val, 77);
  EXPECT_EQ(OutDir->Txt, "INVERS");
  TCurvePoint Pt;
  Curve->GetPoint(3, Pt);
  EXPECT_EQ(std::make_pair(Pt.X, Pt.Y), std::make_pair(300, -400));

  // A write reads the new value back from the module.
  RampUp->Val = 4321;
  ASSERT_TRUE(L.Prot.SendParameter(RampUp));
  EXPECT_EQ(L.Module.ParameterValue("RAMP UP"), "4321");
  EXPECT_EQ(L.Module.ParameterValue("RAMP"), "77");
  L.Module.SetParameterValue("RAMP UP", "2500");  // changed on the module's keypad
  ASSERT_TRUE(L.Prot.SendParameter(Ramp));
  ASSERT_TRUE(L.Prot.ReadParameter(RampUp));
  EXPECT_EQ(RampUp->Val, 2500);
  EXPECT_EQ(Ramp->Val, 77);

  Curve->SetPoint(-2, {111, -222});
  ASSERT_TRUE(L.Prot.SendParameter(Curve));
  EXPECT_EQ(L.Module.ParameterValue("LIN CURVE:-2"), "111 -222");
  Curve->GetPoint(3, Pt);
  EXPECT_EQ(std::make_pair(Pt.X, Pt.Y), std::make_pair(300, -400));
}

// The module echoes "PASSWORD " and the password before it answers; a password holding "OK" is
// not accepted by its own echo, on either kind of line.
TEST(Identification, PasswordIsJudgedByTheAnswerAfterTheEcho) {
  for (const bool HalfDuplex : {false, true}) {
    for (const char* Refusal : {"wrong", "WRONG PASSWORD"}) {
      SCOPED_TRACE(std::string(HalfDuplex ? "half duplex, " : "full duplex, ") + Refusal);
      sim::TSimOptions Options = TSimLink::OnLine(HalfDuplex);
      Options.PasswordRefusal = Refusal;
      TSimLink L(Options);
      ASSERT_TRUE(L.ConnectOnLine(HalfDuplex));
      EXPECT_FALSE(L.Prot.SendPassword("OKAY"));
      EXPECT_FALSE(L.Prot.SendPassword("NOT OK"));
      EXPECT_FALSE(L.Prot.SendPassword(""));
      EXPECT_TRUE(L.Prot.SendPassword("kv20pass"));
    }
  }
}

TEST(ModuleId, TypeNameOfAnIdText) {
  const std::pair<const char*, const char*> Cases[] = {
      {"KV20DEMO, V2.14, SN004711, 2026", "KV20DEMO"},
      {"  KV20 DEMO,V2,SN1,2026 ", "KV20"},  // a blank separates like a comma
      {"A,,B,C", "A"},                       // empty entries count
      {"A, B, C", ""},
      {"", ""},
  };
  for (const auto& [Id, Expected] : Cases) {
    std::string Name = "stale";
    EXPECT_EQ(ParseModuleId(Id, Name), *Expected != '\0') << Id;
    EXPECT_EQ(Name, Expected) << Id;
  }
}

}  // namespace
}  // namespace vdx
