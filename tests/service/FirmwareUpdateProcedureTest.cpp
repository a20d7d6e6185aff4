// The update procedure shared by the dialog and vdxctl, against the virtual module: no update
// without a backup unless that is chosen, nothing erased without a checked file, a module left
// waiting in its bootloader found and finished by a later run, and failures that say what
// happened and where the module is.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "SimLink.h"
#include "TestPaths.h"
#include "TestScopes.h"
#include "service/FirmwareUpdate.h"

namespace vdx {
namespace {

using testing::TSimLink;

std::string FirmwareFile() { return testing::TestDataDir() + "/KV20FW.s19"; }

bool HeardLine(const sim::TModuleSim& M, const std::string& Line) {
  for (const auto& L : M.ReceivedCommands())
    if (L == Line) return true;
  return false;
}

// A link as a new run of the tool has it: default settings (baud detection on), port open.
void Fresh(TSimLink& L) {
  L.Prot.SetAutoBaudDetection(true);
  L.Prot.SetAutoSetBaudrate(true);
  L.Prot.SetPortOpen(true);
}

TEST(FirmwareUpdate, NoUpdateWithoutABackupUnlessChosen) {
  testing::TTempFolder Settings;
  // A file where the backup folder must go: the backup cannot be written.
  std::ofstream(Settings / "backups") << "in the way";
  for (const bool GoOn : {false, true}) {
    SCOPED_TRACE(GoOn ? "going on without" : "stopping");
    TSimLink L;
    ASSERT_TRUE(L.Identify());
    std::vector<std::string> Asked, Notes;
    TFirmwareUpdate::THooks Hooks;
    Hooks.GoOnWithoutBackup = [&](const std::string& Reason) {
      Asked.push_back(Reason);
      return GoOn;
    };
    Hooks.OnNote = [&](const std::string& Text) { Notes.push_back(Text); };
    TFirmwareUpdate Update(L.Prot, Settings.Path().string(), Hooks);
    ASSERT_TRUE(Update.SelectFile(FirmwareFile()));
    L.Module.ClearReceivedCommands();
    EXPECT_EQ(Update.Start(), GoOn ? srEntered : srNoBackup);
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_TRUE(Asked[0].starts_with("No parameter backup: the folder \"")) << Asked[0];
    EXPECT_EQ(Notes, Asked);
    EXPECT_FALSE(Update.Backup().Saved);
    EXPECT_EQ(HeardLine(L.Module, "BOOTLOADER\r"), GoOn);
    if (GoOn) {
      EXPECT_TRUE(Update.Cancel());
      continue;
    }
    EXPECT_EQ(Update.Failure(), Asked[0] +
                                    "; the update did not start. The module runs its "
                                    "application.");
    EXPECT_EQ(Update.Where(), mwApplication);
    EXPECT_TRUE(L.Prot.ModuleDataValid());  // still identified: nothing was touched
  }
}

TEST(FirmwareUpdate, NothingIsErasedWithoutACheckedFile) {
  testing::TTempFolder Settings, Dir;
  TSimLink L;
  ASSERT_TRUE(L.Identify());
  TFirmwareUpdate Update(L.Prot, Settings.Path().string());
  std::ofstream(Dir / "bad.s19") << "S1131000A54DCA182530BB1D6D132CDED6237B2EAE\nS9031000EC\n";
  EXPECT_FALSE(Update.SelectFile(Dir / "bad.s19"));
  EXPECT_EQ(Update.FileError(), "The firmware file \"" + Dir / "bad.s19" +
                                    "\" is damaged in line 1: checksum error. Nothing was sent "
                                    "to the module.");
  EXPECT_FALSE(Update.FileReady());
  ASSERT_EQ(Update.Start(), srEntered);
  EXPECT_TRUE(Update.Backup().Saved);
  L.Module.ClearReceivedCommands();
  EXPECT_FALSE(Update.Erase());
  EXPECT_EQ(Update.Failure(), "No checked firmware file is selected; nothing was erased. " +
                                  ModuleWhereText(mwBootloader));
  EXPECT_FALSE(Update.Program());
  // Leaving the bootloader without a change asks nothing: the old firmware runs again.
  EXPECT_TRUE(Update.Cancel());
  EXPECT_EQ(Update.Where(), mwApplication);
  for (int I = 0; I < 100 && L.Module.ReceivedCommands().empty(); ++I)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(L.Module.ReceivedCommands(), std::vector<std::string>{"GID\r"});  // no "1", no "y"
}

// The tool was killed after erasing; a new run with the default settings finds the bootloader
// waiting and finishes the update.
TEST(FirmwareUpdate, AModuleLeftInItsBootloaderIsFoundAndProgrammed) {
  for (const bool Half : {false, true}) {
    SCOPED_TRACE(Half ? "half duplex" : "full duplex");
    testing::TTempFolder Settings;
    TSimLink L(TSimLink::OnLine(Half));
    ASSERT_TRUE(L.ConnectOnLine(Half));
    ASSERT_TRUE(L.Prot.BootloaderStep(bsStart));
    ASSERT_TRUE(L.Prot.BootloaderStep(bsErase));
    L.Prot.SetPortOpen(false);
    L.Prot.SetBaudRate(Half ? mb19200 : mb9600);
    L.Prot.SetFixBaudrate(mb9600);
    Fresh(L);

    std::vector<std::string> Notes, Statuses;
    TFirmwareUpdate::THooks Hooks;
    Hooks.OnNote = [&](const std::string& Text) { Notes.push_back(Text); };
    Hooks.OnStatus = [&](const std::string& Text) { Statuses.push_back(Text); };
    TFirmwareUpdate Update(L.Prot, Settings.Path().string(), Hooks);
    ASSERT_TRUE(Update.SelectFile(testing::TestDataDir() + "/srec/srec_cat-addr2.s19"));
    EXPECT_TRUE(Update.Run()) << Update.Failure();
    EXPECT_EQ(Update.StartResult(), srFoundWaiting);
    EXPECT_EQ(Notes, std::vector<std::string>{
                         "The module waits in its bootloader; no parameter backup is possible."});
    EXPECT_EQ(Statuses, (std::vector<std::string>{"erasing!", "programming!", "Ready!"}));
    EXPECT_EQ(Update.Where(), mwApplication);
    EXPECT_FALSE(Update.Backup().Saved);
    EXPECT_EQ(L.Module.CurrentBaudRate(), Half ? 19200 : 9600);
    // The update ends with an "ID" whose answer nobody awaits; a user identifies later.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    std::string Id;
    EXPECT_TRUE(L.Prot.Identify(Id));
  }
}

// A restore the new firmware does not take completely is a failure that names what is missing.
TEST(FirmwareUpdate, ARestoreTheModuleRefusesIsToldAsPartial) {
  testing::TTempFolder Settings;
  TSimLink L;
  ASSERT_TRUE(L.Identify());
  TFirmwareUpdate Update(L.Prot, Settings.Path().string(), {});
  ASSERT_TRUE(Update.SelectFile(FirmwareFile()));
  ASSERT_TRUE(Update.Run()) << Update.Failure();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the closing "ID" is answered
  L.Module.SetFault(sim::TSimFault::RefuseWrites);
  EXPECT_FALSE(Update.Restore());
  const std::string Text = Update.RestoreText();
  EXPECT_TRUE(Text.starts_with("Parameters restored only in part from \"" +
                               Update.Backup().FileName +
                               "\". The module refused or did not "
                               "answer: "))
      << Text;
}

TEST(FirmwareUpdate, FailuresSayWhatHappenedAndWhereTheModuleIs) {
  struct TCase {
    const char* Name;
    std::function<void(TSimLink&)> AtReady;  // when the file has gone out
    std::function<void(TSimLink&)> MidTransfer;
    const char* What;
    TModuleWhere Where;
  } Cases[] = {
      {"link lost while sending",
       {},
       [](TSimLink& L) { L.Module.Stop(); },
       "The link to the module was lost.",
       mwUnknown},
      {"silence after G",
       [](TSimLink& L) { L.Module.SetFault(sim::TSimFault::Silence); },
       {},
       "checksum error!",
       mwUnknown},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    testing::TTempFolder Settings;
    TSimLink L;
    ASSERT_TRUE(L.Identify());
    TFirmwareUpdate::THooks Hooks;
    Hooks.OnStatus = [&](const std::string& Text) {
      if (Text == "Ready!" && C.AtReady) C.AtReady(L);
    };
    Hooks.OnProgress = [&](size_t Done, size_t Total) {
      if (C.MidTransfer && Done == Total / 2) C.MidTransfer(L);
    };
    TFirmwareUpdate Update(L.Prot, Settings.Path().string(), Hooks);
    ASSERT_TRUE(Update.SelectFile(FirmwareFile()));
    EXPECT_FALSE(Update.Run());
    EXPECT_EQ(Update.Where(), C.Where);
    EXPECT_EQ(Update.Failure(), std::string(C.What) + " " + ModuleWhereText(C.Where));
  }
}

TEST(FirmwareUpdate, NoModuleAtAllIsSaidAndNothingIsSent) {
  testing::TTempFolder Settings;
  TSimLink L;
  L.Module.SetFault(sim::TSimFault::Silence);
  ASSERT_TRUE(L.ConnectAt(mb9600));
  TFirmwareUpdate Update(L.Prot, Settings.Path().string());
  ASSERT_TRUE(Update.SelectFile(FirmwareFile()));
  EXPECT_FALSE(Update.Run());
  EXPECT_EQ(Update.StartResult(), srNoModule);
  EXPECT_EQ(Update.Failure(), std::string(StartFailedText) +
                                  " No module answered on the port; nothing was sent to it. " +
                                  ModuleWhereText(mwUnknown));
  EXPECT_FALSE(HeardLine(L.Module, "BOOTLOADER\r"));
}

}  // namespace
}  // namespace vdx
