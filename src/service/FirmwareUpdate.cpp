/*
 * Drives a firmware update of the module step by step. Start backs up the parameters and enters
 * the bootloader, Erase and Program send the checked S-record image, and RunApplication leaves the
 * bootloader. The flags FInBootloader, FErased, FProgrammed and FBackupDone record progress, so
 * each step refuses to run out of order, while FWhere holds where the module is believed to be. A
 * failing step stores its text in FFailureWhat through Fail, and Failure joins it with the
 * ModuleWhereText of FWhere. Run chains the steps, and Restore writes Start's backup back into the
 * module.
 */
#include "service/FirmwareUpdate.h"

#include "base/LocalTime.h"

namespace vdx {

namespace {

constexpr const char* LinkLostText = "The link to the module was lost.";
constexpr const char* ChecksumErrorText = "checksum error!";

}  // namespace

const char* const WaitingInBootloaderText = "The module waits in its bootloader";
const char* const StartFailedText =
    "Firmware update could not start! Check port settings or availability of the bootloader. "
    "Restart the module and try it again!";

// mwUnknown breaks out of the switch to the text after it, which also covers any value outside the
// listed cases.
std::string ModuleWhereText(TModuleWhere Where) {
  switch (Where) {
    case mwApplication:
      return "The module runs its application.";
    case mwBootloader:
      return "The module waits in its bootloader; run the update again to program it.";
    case mwUnknown:
      break;
  }
  return "The module's state is unknown; switch the module off and on, then try again.";
}

TFirmwareUpdate::TFirmwareUpdate(TVDXModCommProt& Prot, std::string SettingsFolder, THooks Hooks)
    : FProt(Prot), FSettingsFolder(std::move(SettingsFolder)), FHooks(std::move(Hooks)) {}

// The image is replaced even when the check fails. A failed check therefore leaves no image, and
// Erase and Program refuse to run.
bool TFirmwareUpdate::SelectFile(const std::string& FileName) {
  TSRecordCheck Check = CheckSRecordFile(FileName);
  FImage = std::move(Check.Image);
  FFileError = Check.Message();
  return FImage.has_value();
}

void TFirmwareUpdate::ClearFile() {
  FImage.reset();
  FFileError.clear();
}

void TFirmwareUpdate::Status(const std::string& Text) const {
  if (FHooks.OnStatus) FHooks.OnStatus(Text);
}

void TFirmwareUpdate::Note(const std::string& Text) const {
  if (FHooks.OnNote) FHooks.OnNote(Text);
}

// Keeps the result in FStartResult and returns it unchanged, so Start can end with return
// Started(...).
TStartResult TFirmwareUpdate::Started(TStartResult Result) {
  FStartResult = Result;
  return Result;
}

// Always returns false, so a step can end with return Fail(...).
bool TFirmwareUpdate::Fail(const std::string& What, TModuleWhere Where) {
  FWhere = Where;
  FFailureWhat = What;
  return false;
}

// A closed port means the link went down, and then where the module is becomes unknown rather than
// the bootloader.
bool TFirmwareUpdate::FailInBootloader(const std::string& What) {
  return FProt.PortOpen() ? Fail(What, mwBootloader) : Fail(LinkLostText, mwUnknown);
}

// An Identify hook replaces the protocol's own identification; without the hook the Id read is
// discarded and only success counts.
bool TFirmwareUpdate::IdentifyModule() {
  if (FHooks.Identify) return FHooks.Identify();
  std::string Id;
  return FProt.Identify(Id);
}

bool TFirmwareUpdate::BackUp() {
  // The backup is taken once; a second Start after a backup, or after a waiting bootloader was
  // found, skips it.
  if (FBackupDone) return true;
  FBackup = SaveParameterBackup(FProt, FSettingsFolder, LocalNow());
  Note(FBackup.Message);
  // A failed backup still lets the update go on when GoOnWithoutBackup agrees after seeing the
  // message; without that hook, the update stops.
  FBackupDone =
      FBackup.Saved || (FHooks.GoOnWithoutBackup && FHooks.GoOnWithoutBackup(FBackup.Message));
  if (!FBackupDone) Fail(FBackup.Message + "; the update did not start.", mwApplication);
  return FBackupDone;
}

TStartResult TFirmwareUpdate::Start() {
  FFailureWhat.clear();
  // Already in the bootloader, Start reports srEntered at once, with no backup and no start step.
  if (FInBootloader) return Started(srEntered);
  // The module is identified only before the backup, and only when it has no valid module data on
  // an open port.
  if (!FBackupDone && !(FProt.ModuleDataValid() && FProt.PortOpen())) {
    // The module is identified for its backup, unless no application answers at all: then
    // a bootloader may be waiting from an update that was broken off.
    std::string IdText;
    // Asks on the open port first, then after Connect; the bootloader is probed only when neither
    // attempt answers.
    bool Answers = FProt.PortOpen() && FProt.ReadModuleId(IdText);
    if (!Answers) Answers = FProt.Connect() && FProt.ReadModuleId(IdText);
    if (!Answers) {
      if (!FProt.ProbeBootloader()) {
        Fail(FProt.PortOpen() ? std::string(StartFailedText) +
                                    " No module answered on the port; nothing was sent to it."
                              : LinkLostText,
             mwUnknown);
        return Started(srNoModule);
      }
      // A waiting bootloader counts as backed up, so later steps do not try a backup that cannot
      // be taken.
      FInBootloader = true;
      FBackupDone = true;
      FWhere = mwBootloader;
      Note(std::string(WaitingInBootloaderText) + "; no parameter backup is possible.");
      return Started(srFoundWaiting);
    }
    // The result is ignored here; BackUp decides whether the update goes on.
    IdentifyModule();
  }
  if (!BackUp()) return Started(srNoBackup);
  // BreakOff is asked after the backup and before any bootloader step, so breaking off leaves the
  // module in its application.
  if (FHooks.BreakOff && FHooks.BreakOff()) {
    Fail("The firmware update was broken off; nothing was sent to the bootloader.", mwApplication);
    return Started(srBrokenOff);
  }
  Status("starting!");
  if (!FProt.BootloaderStep(bsStart)) {
    Fail(FProt.PortOpen() ? StartFailedText : LinkLostText, mwUnknown);
    return Started(srNotEntered);
  }
  FInBootloader = true;
  FWhere = mwBootloader;
  return Started(srEntered);
}

bool TFirmwareUpdate::Erase() {
  FFailureWhat.clear();
  if (!FInBootloader)
    return Fail("The bootloader has not been entered; nothing was erased.", FWhere);
  if (!FImage)
    return Fail("No checked firmware file is selected; nothing was erased.", mwBootloader);
  Status("erasing!");
  if (!FProt.BootloaderStep(bsErase))
    return FailInBootloader("The bootloader did not erase the module's FLASH.");
  // Erasing clears FProgrammed, so an earlier programming no longer counts.
  FErased = true;
  FProgrammed = false;
  return true;
}

bool TFirmwareUpdate::Program() {
  FFailureWhat.clear();
  if (!FInBootloader || !FErased || !FImage)
    return Fail("The FLASH has not been erased with a checked file at hand; nothing was sent.",
                FWhere);
  if (!FProt.BootloaderStep(bsProgram))
    return FailInBootloader("The bootloader did not accept the program command.");
  Status("programming!");
  // Cleared once the program command is accepted, so a failed transfer needs a new Erase before
  // Program runs again.
  FErased = false;
  if (!FProt.SendFirmwareFile(*FImage, FHooks.OnProgress))
    return FailInBootloader("The bootloader did not confirm the programming of \"" +
                            FImage->FileName() + "\".");
  FProgrammed = true;
  Status("Ready!");
  return true;
}

bool TFirmwareUpdate::RunApplication() {
  FFailureWhat.clear();
  // Outside the bootloader there is nothing to leave, so this counts as success with no failure
  // text.
  if (!FInBootloader) return true;
  if (FProt.BootloaderStep(bsRunApplication)) {
    FInBootloader = false;
    FWhere = mwApplication;
    return true;
  }
  // Without an answer after "G" the module may still be in its bootloader or have started at
  // a rate nobody listened at.
  return Fail(FProt.PortOpen() ? ChecksumErrorText : LinkLostText, mwUnknown);
}

bool TFirmwareUpdate::Run() {
  const TStartResult Started = Start();
  if (Started != srEntered && Started != srFoundWaiting) return false;
  // The && stops at a failed Erase, so Program is then skipped.
  const bool Done = Erase() && Program();
  // Kept because RunApplication clears FFailureWhat and may set its own text.
  const std::string StepFailure = FFailureWhat;
  // The bootloader is left even after a failed step, so the module is asked to start its
  // application in any case.
  const bool Back = RunApplication();
  if (Done && Back) return true;
  // The step that failed tells what went wrong, unless the link went; where the module is
  // comes from leaving the bootloader.
  if (FProt.PortOpen() && !StepFailure.empty()) FFailureWhat = StepFailure;
  return false;
}

// Cancelling is leaving the bootloader; outside it, Cancel returns true and does nothing.
bool TFirmwareUpdate::Cancel() { return RunApplication(); }

// Empty after a step that succeeded; after a refused erase, for example, it is the erase text
// followed by the bootloader sentence of ModuleWhereText.
std::string TFirmwareUpdate::Failure() const {
  return FFailureWhat.empty() ? std::string() : FFailureWhat + " " + ModuleWhereText(FWhere);
}

// Needs a backup that Start saved; the module is identified first, and the backup file is named
// when identification fails.
bool TFirmwareUpdate::Restore() {
  if (!FBackup.Saved) {
    FRestoreText = "There is no parameter backup to restore.";
    return false;
  }
  if (!IdentifyModule()) {
    FRestoreText =
        "The module could not be identified; nothing was restored. The backup stays in \"" +
        FBackup.FileName + "\".";
    return false;
  }
  const TParameterRestore Restore = RestoreParameterBackup(FProt, FBackup.FileName);
  FRestoreText = Restore.Message;
  return Restore.Restored;
}

}  // namespace vdx
