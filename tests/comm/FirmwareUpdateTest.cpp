// The firmware update end to end: the bootloader steps, the S-record transfer and the classic
// update mode, on the real port layer against the virtual module's bootloader.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

#include "SimLink.h"
#include "TerminalTestView.h"
#include "TestPaths.h"
#include "TestScopes.h"

namespace vdx {
namespace {

// Polls Condition for up to three seconds: the module handles what it hears in its own thread,
// so it may still be at work when the tool's step returns.
bool Eventually(const std::function<bool()>& Condition) {
  const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (!Condition()) {
    if (std::chrono::steady_clock::now() >= Deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

using testing::TRecordingTerminal;
using testing::TSimLink;

std::string FirmwareFile() { return testing::TestDataDir() + "/KV20FW.s19"; }

// The checked image of a firmware file that must pass the check.
TFirmwareImage Image(const std::string& File) {
  TSRecordCheck Check = CheckSRecordFile(File);
  EXPECT_TRUE(Check.Ok) << Check.Message();
  return Check.Image ? std::move(*Check.Image) : *CheckSRecordFile(FirmwareFile()).Image;
}

// A link on the given line, connected as the desktop tool connects.
std::unique_ptr<TSimLink> Link(bool Half) {
  auto L = std::make_unique<TSimLink>(TSimLink::OnLine(Half));
  EXPECT_TRUE(L->ConnectOnLine(Half));
  return L;
}

// The module's received lines joined, once they are Expected or after three seconds: the
// last record may still be on its way through the line when the transfer returns.
std::string HeardText(const TSimLink& L, const std::string& Expected) {
  std::string Heard;
  Eventually([&] {
    Heard.clear();
    for (const auto& Line : L.Module.ReceivedCommands()) Heard += Line;
    return Heard == Expected;
  });
  return Heard;
}

// Start, erase and the program request, as the dialog's buttons run them.
void EnterAndPrepare(TSimLink& L) {
  ASSERT_TRUE(L.Prot.BootloaderStep(bsStart));
  ASSERT_TRUE(L.Prot.BootloaderStep(bsErase));
  ASSERT_TRUE(L.Prot.BootloaderStep(bsProgram));
}

TEST(BootloaderSteps, UpdateRunsThroughTheBootloaderAndBackToTheApplication) {
  const std::string File = testing::FileText(FirmwareFile());
  ASSERT_FALSE(File.empty());
  for (const bool Half : {false, true}) {
    SCOPED_TRACE(Half ? "half duplex" : "full duplex");
    auto L = Link(Half);
    const TModBaudrate AppRate = Half ? mb19200 : mb9600;
    L->Module.SetParameterValue("KP", "1234");  // defaults are loaded after the update
    ASSERT_EQ(L->Module.ParameterValue("KP"), "1234");

    ASSERT_TRUE(L->Prot.BootloaderStep(bsStart));
    // Full duplex the bootloader talks at 57600 bit/s; half duplex keeps the rate.
    EXPECT_EQ(L->Prot.BaudRate(), Half ? mb19200 : mb57600);
    EXPECT_EQ(L->Module.CurrentBaudRate(), Half ? 19200 : 57600);
    ASSERT_TRUE(L->Prot.BootloaderStep(bsErase));
    ASSERT_TRUE(L->Prot.BootloaderStep(bsProgram));

    L->Module.ClearReceivedCommands();
    std::vector<std::pair<size_t, size_t>> Progress;
    EXPECT_TRUE(L->Prot.SendFirmwareFile(Image(FirmwareFile()), [&](size_t Done, size_t Total) {
      Progress.emplace_back(Done, Total);
    }));
    ASSERT_EQ(Progress.size(), File.size() + 1);
    EXPECT_EQ(Progress.front(), std::make_pair(size_t{0}, File.size()));
    EXPECT_EQ(Progress.back(), std::make_pair(File.size(), File.size()));
    // The records went out in file order with CR line ends only.
    // The menu keys "1" and "2" carry no CR, so they begin the first line the module heard.
    std::string Expected = "12" + File;
    std::erase(Expected, '\n');
    EXPECT_EQ(HeardText(*L, Expected), Expected);

    EXPECT_TRUE(L->Prot.BootloaderStep(bsRunApplication));
    EXPECT_EQ(L->Prot.BaudRate(), AppRate);
    EXPECT_EQ(L->Module.CurrentBaudRate(), Half ? 19200 : 9600);
    // The question after the change was answered "y": the module took its defaults.
    EXPECT_TRUE(Eventually([&] { return L->Module.ParameterValue("KP") == "2500"; }));
    // The step ends with an "ID" whose answer nobody awaits; a user identifies later.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    std::string Id;
    EXPECT_TRUE(L->Prot.Identify(Id));
  }
}

TEST(BootloaderSteps, LfFilesGoOutWithCrLineEndsAndTheCheckedBytesAreSent) {
  auto L = Link(false);
  testing::TTempFolder Dir;
  const std::string Lf = testing::FileText(testing::TestDataDir() + "/srec/srec_cat-addr3.s19");
  ASSERT_EQ(Lf.find('\r'), std::string::npos);
  // The last record without its line end.
  std::ofstream(Dir / "lf.s19", std::ios::binary) << Lf.substr(0, Lf.size() - 1);
  const TFirmwareImage Checked = Image(Dir / "lf.s19");
  // Changed on disk after the check: the checked bytes are what goes out.
  std::ofstream(Dir / "lf.s19", std::ios::binary) << "garbage";
  TRecordingTerminal T;
  L->Prot.SetTerminal(&T);
  L->Prot.SetOperatingMode(omTerminal);

  EnterAndPrepare(*L);
  L->Module.ClearReceivedCommands();
  // The GUI's receive notifier may fire while the transfer processes events: the detached
  // handler takes nothing, so the bootloader's confirmation is still there to be read; and an
  // exchange or a key from there is refused, so nothing gets between the records.
  EXPECT_TRUE(L->Prot.SendFirmwareFile(Checked, [&](size_t, size_t) {
    EXPECT_FALSE(L->Prot.TerminalPathLive());
    L->Prot.TerminalRxChar();
    std::string Reply;
    EXPECT_FALSE(L->Prot.SendCommand("ID\r", "ID", ">", Reply, 200));
    L->Prot.SendTerminalChar('x');
  }));
  EXPECT_EQ(T.Shown, "");
  // The menu keys "1" and "2" carry no CR, so they begin the first line the module heard.
  std::string Expected = "12" + Lf;
  std::replace(Expected.begin(), Expected.end(), '\n', '\r');
  EXPECT_EQ(HeardText(*L, Expected), Expected);
  EXPECT_TRUE(L->Prot.TerminalPathLive());
  L->Prot.SetTerminal(nullptr);
  L->Prot.SetOperatingMode(omIdle);
  EXPECT_TRUE(L->Prot.BootloaderStep(bsRunApplication));
}

TEST(BootloaderSteps, EveryLineReachesTheBootloaderWithAPauseAfterIt) {
  // On a line paced at its rate the port holds what the tool wrote; the pause after each CR
  // must still fall between the lines as the module hears them.
  sim::TSimOptions O;
  O.Paced = true;
  TSimLink L(O);
  ASSERT_TRUE(L.ConnectAt(mb9600));
  EnterAndPrepare(L);
  L.Module.ClearReceivedCommands();
  ASSERT_TRUE(L.Prot.SendFirmwareFile(Image(FirmwareFile())));
  // The bootloader confirms at the last record's final digit; its CR may still be on the way.
  ASSERT_TRUE(Eventually([&] { return L.Module.ReceivedLines().size() == 7; }));
  const auto Lines = L.Module.ReceivedLines();
  std::vector<double> GapsMs;
  for (size_t I = 1; I < Lines.size(); ++I)
    GapsMs.push_back(
        std::chrono::duration<double, std::milli>(Lines[I].FirstByte - Lines[I - 1].End).count());
  std::sort(GapsMs.begin(), GapsMs.end());
  // Without the pause on the wire every gap is under 3 ms. A busy machine may let the module
  // take a line's bytes late, which shortens that gap (down to nothing), so the median is
  // what shows the pauses.
  EXPECT_GE(GapsMs[GapsMs.size() / 2], 7.0);
}

TEST(BootloaderSteps, TheApplicationIsAwaitedAtItsOwnRateThenAtTheFixedRate) {
  struct TCase {
    const char* Name;
    int ModuleBps;      // the application's own rate
    bool Detect;        // found by detection before the update
    TModBaudrate Fix;   // the fixed rate of the settings
    TModBaudrate Back;  // where the tool ends
  } Cases[] = {
      {"found at 9600, fixed 19200", 9600, true, mb19200, mb9600},
      {"found at 57600, fixed 9600", 57600, true, mb9600, mb57600},
      {"fixed 9600", 9600, false, mb9600, mb9600},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    sim::TSimOptions O;
    O.BaudRate = C.ModuleBps;
    TSimLink L(O);
    L.Prot.SetAutoSetBaudrate(false);
    L.Prot.SetAutoBaudDetection(C.Detect);
    ASSERT_TRUE(L.Prot.Connect());
    L.Prot.SetFixBaudrate(C.Fix);
    EnterAndPrepare(L);
    ASSERT_TRUE(L.Prot.SendFirmwareFile(Image(FirmwareFile())));
    EXPECT_TRUE(L.Prot.BootloaderStep(bsRunApplication));
    EXPECT_EQ(L.Prot.BaudRate(), C.Back);
    EXPECT_EQ(L.Prot.FixBaudrate(), C.Fix);  // the setting stays
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    std::string Id;
    EXPECT_TRUE(L.Prot.Identify(Id));
  }
}

TEST(BootloaderSteps, LeavingWithoutAChangeAnswersNoQuestion) {
  auto L = Link(false);
  ASSERT_TRUE(L->Prot.BootloaderStep(bsStart));
  L->Module.ClearReceivedCommands();
  EXPECT_TRUE(L->Prot.BootloaderStep(bsRunApplication));
  // "G", then the tool's "ID" and its CR: no "y" in front of it.
  ASSERT_TRUE(Eventually([&] { return !L->Module.ReceivedCommands().empty(); }));
  EXPECT_EQ(L->Module.ReceivedCommands().back(), "GID\r");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  std::string Id;
  EXPECT_TRUE(L->Prot.Identify(Id));
}

TEST(BootloaderSteps, AWaitingBootloaderIsFound) {
  for (const bool Half : {false, true}) {
    SCOPED_TRACE(Half ? "half duplex" : "full duplex");
    auto L = Link(Half);
    EXPECT_FALSE(L->Prot.ProbeBootloader());  // the application answers, not a bootloader
    EXPECT_EQ(L->Prot.BaudRate(), Half ? mb19200 : mb9600);
    ASSERT_TRUE(L->Prot.BootloaderStep(bsStart));
    ASSERT_TRUE(L->Prot.BootloaderStep(bsErase));
    // Another run of the tool, after the first was killed: closed port, the default rate.
    L->Prot.SetPortOpen(false);
    L->Prot.SetBaudRate(Half ? mb19200 : mb9600);
    EXPECT_TRUE(L->Prot.ProbeBootloader());
    EXPECT_EQ(L->Prot.BaudRate(), Half ? mb19200 : mb57600);
    TModBaudrate Rate;
    EXPECT_FALSE(L->Prot.ApplicationBaudrate(Rate));
    EXPECT_TRUE(L->Prot.BootloaderStep(bsErase));
  }
}

TEST(BootloaderSteps, SilentBootloaderFailsTheStartAndRestoresTheRate) {
  auto L = Link(false);
  L->Module.SetFault(sim::TSimFault::SilentBootloader);
  EXPECT_FALSE(L->Prot.BootloaderStep(bsStart));
  EXPECT_TRUE(L->Prot.PortOpen());
  EXPECT_EQ(L->Prot.BaudRate(), mb9600);
  EXPECT_EQ(L->Prot.ComPort().BaudRate(), 9600);
}

TEST(BootloaderSteps, StepsAndTransfersNeedAnOpenPort) {
  TSimLink L;
  for (const TBootloaderStep Step : {bsErase, bsProgram, bsRunApplication})
    EXPECT_FALSE(L.Prot.BootloaderStep(Step)) << Step;
  EXPECT_FALSE(L.Prot.SendFirmwareFile(Image(FirmwareFile())));  // no port
  EXPECT_FALSE(L.Prot.SendFirmwareClassic(Image(FirmwareFile())));
  EXPECT_TRUE(L.Module.ReceivedCommands().empty());
}

TEST(ClassicFirmwareUpdate, TechnicianDrivesTheMenuInTheTerminal) {
  auto L = Link(false);
  TRecordingTerminal T;
  L->Prot.SetTerminal(&T);
  L->Prot.SetFirmwareUpdateMode(true);
  EXPECT_TRUE(L->Prot.FirmwareUpdateMode());
  EXPECT_EQ(L->Prot.OperatingMode(), omTerminal);
  EXPECT_EQ(L->Prot.BaudRate(), mb57600);

  T.Type("\r");  // what the terminal page sends when it is shown
  ASSERT_TRUE(T.ShowUntil(L->Prot, ">")) << T.Shown;
  EXPECT_NE(T.Shown.find("FLASH erase command"), std::string::npos);
  T.Type("1");
  ASSERT_TRUE(T.ShowUntil(L->Prot, "erased\r\n>")) << T.Shown;
  T.Type("2");
  ASSERT_TRUE(T.ShowUntil(L->Prot, "Program")) << T.Shown;
  // The receive handler stays attached: the GUI processes its events after every byte. A file
  // with LF line ends goes out with a CR after each record, as the bootloader needs.
  EXPECT_TRUE(L->Prot.SendFirmwareClassic(Image(testing::TestDataDir() + "/srec/objcopy.s19"),
                                          [&](size_t, size_t) { L->Prot.TerminalRxChar(); }));
  ASSERT_TRUE(T.ShowUntil(L->Prot, ">")) << T.Shown;
  EXPECT_NE(T.Shown.find("Programming OK"), std::string::npos);

  L->Prot.SetFirmwareUpdateMode(false);
  EXPECT_FALSE(L->Prot.FirmwareUpdateMode());
  EXPECT_EQ(L->Prot.BaudRate(), mb9600);
  ASSERT_TRUE(T.ShowUntil(L->Prot, "(y/n)")) << T.Shown;
  T.Type("y");
  ASSERT_TRUE(T.ShowUntil(L->Prot, ">")) << T.Shown;
  L->Prot.SetOperatingMode(omIdle);
  std::string Id;
  EXPECT_TRUE(L->Prot.Identify(Id));
  L->Prot.SetTerminal(nullptr);
}

TEST(ClassicFirmwareUpdate, HalfDuplexShowsTheMenuWithoutTheEchoedCommand) {
  auto L = Link(true);
  TRecordingTerminal T;
  L->Prot.SetTerminal(&T);
  L->Prot.SetFirmwareUpdateMode(true);
  EXPECT_EQ(T.Shown.rfind("\r\nX.A.VO.", 0), 0u) << T.Shown;
  EXPECT_TRUE(EndsWith(T.Shown, "G : Start application\r\n>")) << T.Shown;
  L->Prot.SetFirmwareUpdateMode(false);
  EXPECT_FALSE(L->Prot.FirmwareUpdateMode());
  L->Prot.SetTerminal(nullptr);
}

TEST(ClassicFirmwareUpdate, ModeStaysOnWhileThePortIsClosed) {
  auto L = Link(false);
  L->Prot.SetFirmwareUpdateMode(true);
  L->Prot.SetPortOpen(false);
  L->Prot.SetFirmwareUpdateMode(false);
  EXPECT_TRUE(L->Prot.FirmwareUpdateMode());
}

}  // namespace
}  // namespace vdx
