// The firmware update as one procedure for the update dialog and vdxctl: the file check, the
// parameter backup (identifying the module first), entering the bootloader or finding it
// already waiting, erase, program with progress, back to the application, and the restore of
// the backup. Front-ends only ask their questions through the hooks and show the texts; every
// check that protects the module lives here.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "comm/ModCommProt.h"
#include "params/ParameterBackup.h"

namespace vdx {

// Where the module is after a step.
enum TModuleWhere { mwApplication, mwBootloader, mwUnknown };

// One sentence on where the module is left, added to every failure.
std::string ModuleWhereText(TModuleWhere Where);

// The text shown when a module is found waiting in its bootloader.
extern const char* const WaitingInBootloaderText;
// What a failed entry into the bootloader says (without the trailing blank of the dialog's
// label).
extern const char* const StartFailedText;

// How Start ended.
enum TStartResult {
  srEntered,       // the bootloader was entered from the application
  srFoundWaiting,  // no application answered; a bootloader was found waiting
  srNoBackup,      // the backup failed and the user did not go on without it
  srNotEntered,    // the bootloader did not answer "BOOTLOADER"
  srNoModule,      // neither an application nor a bootloader answered
  srBrokenOff,     // BreakOff asked to stop before the bootloader was entered
};

class TFirmwareUpdate {
 public:
  struct THooks {
    // Identifies the module on the open link as the front-end does (views, ".rdd" fallback);
    // true when identified. Default: the protocol component's own Identify.
    std::function<bool()> Identify;
    // Asked with the reason when no parameter backup could be made; true updates without one.
    // Default: false, the update does not start.
    std::function<bool(const std::string& Reason)> GoOnWithoutBackup;
    // Asked once, after the backup and just before the bootloader is entered: true stops the
    // update there, with nothing sent to the bootloader. From then on the update is not
    // stopped. Default: it goes on.
    std::function<bool()> BreakOff;
    // Step texts: "starting!", "erasing!", "programming!", "Ready!".
    std::function<void(const std::string& Text)> OnStatus;
    // What became of the parameter backup, or that the module was found in its bootloader.
    std::function<void(const std::string& Text)> OnNote;
    // The transfer's progress, after every byte of the file.
    TFirmwareProgress OnProgress;
  };

  TFirmwareUpdate(TVDXModCommProt& Prot, std::string SettingsFolder, THooks Hooks = {});

  // Reads and checks the file; only a file that passed is ever sent, as it was read then.
  // False with FileError() set otherwise (the selection is then empty).
  bool SelectFile(const std::string& FileName);
  void ClearFile();
  bool FileReady() const { return FImage.has_value(); }
  // The selected file, empty when none.
  std::string FileName() const { return FImage ? FImage->FileName() : std::string(); }
  // Why the last SelectFile refused its file.
  const std::string& FileError() const { return FFileError; }

  // Saves the module's parameters (identifying it first when needed; once per update) and
  // enters the bootloader, or finds a bootloader already waiting when no application answers.
  TStartResult Start();
  // Erases the FLASH; refused without a checked file at hand, so a module is never erased
  // without something to program.
  bool Erase();
  // The program request and the transfer of the checked file; stays in the bootloader.
  bool Program();
  // Leaves the bootloader ("G") and answers the application's question after a change.
  bool RunApplication();
  // The whole update in one go: Start, Erase, Program, and leaving the bootloader whatever
  // erase and program gave. True only when the file was programmed and the module runs it.
  bool Run();
  // Leaves the bootloader when this update entered or found it; true when there was nothing to
  // leave or the application came back.
  bool Cancel();
  // Identifies the updated module and writes the backup into it; false also when not every
  // value reached the module. RestoreText() says how it went.
  bool Restore();

  // How the last Start ended.
  TStartResult StartResult() const { return FStartResult; }
  bool InBootloader() const { return FInBootloader; }
  bool Erased() const { return FErased; }
  bool Programmed() const { return FProgrammed; }
  TModuleWhere Where() const { return FWhere; }
  const TParameterBackup& Backup() const { return FBackup; }
  // What went wrong in the last failed step, ending with where the module is; empty after
  // success.
  std::string Failure() const;
  // The outcome of Restore.
  const std::string& RestoreText() const { return FRestoreText; }

 private:
  bool IdentifyModule();
  // Makes the backup once; false when there is none and the user does not go on without it.
  bool BackUp();
  // Records the failure and where the module is; returns false.
  bool Fail(const std::string& What, TModuleWhere Where);
  // For a step in the bootloader: a lost link, or What, with where the module is.
  bool FailInBootloader(const std::string& What);
  void Status(const std::string& Text) const;
  void Note(const std::string& Text) const;
  TStartResult Started(TStartResult Result);

  TVDXModCommProt& FProt;
  const std::string FSettingsFolder;
  THooks FHooks;
  std::optional<TFirmwareImage> FImage;
  std::string FFileError;
  TParameterBackup FBackup;
  bool FBackupDone = false;  // saved, or going on without was chosen or unavoidable
  TStartResult FStartResult = srNotEntered;
  bool FInBootloader = false;
  bool FErased = false;
  bool FProgrammed = false;
  TModuleWhere FWhere = mwApplication;
  std::string FFailureWhat;  // what went wrong in the last failed step; empty after success
  std::string FRestoreText;
};

}  // namespace vdx
