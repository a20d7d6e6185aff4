// vdxctl firmware and terminal: the firmware update through the module's bootloader with the
// steps of the desktop tool's update dialog, and a raw terminal session with the module.
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/AppDataFolder.h"
#include "base/TextUtil.h"
#include "cli/CliSession.h"
#include "cli/Commands.h"
#include "cli/Console.h"
#include "cli/FileQuestions.h"
#include "cli/PortGroup.h"
#include "cli/UpdateSignals.h"
#include "service/FirmwareUpdate.h"

namespace vdx::cli {

namespace {

constexpr char SessionEndKey = 0x1D;  // Ctrl-]
// After Ctrl-] or the end of the input the module's last answer is awaited until it has been
// quiet this long.
constexpr int QuietEndMs = 500;

// A note from the core (the backup's file, say); it may name a file in the settings folder.
void Note(const std::string& Text) { PrintLine(Err(), WithFileName(Text, AppDataFolder())); }

// A step's text from the core: on several ports the module's progress step, else a note.
void Status(const std::string& Text) {
  if (InPortGroup())
    ShowStep(Text);
  else
    Note(Text);
}

// Percent of the transfer on standard error: one line per tenth, or one updated line on a
// terminal.
class TTransferProgress {
 public:
  void operator()(size_t Done, size_t Total) {
    const int Percent = Total == 0 ? 100 : static_cast<int>(Done * 100 / Total);
    if (InPortGroup()) return ShowStep("sent", Percent);
    if (Percent / 10 == FShown / 10 && !(FTty && Percent != FShown)) return;
    FShown = Percent;
    std::fprintf(Err(), FTty ? "\rsent %3d %%" : "sent %3d %%\n", Percent);
    if (FTty && Done == Total) std::fputc('\n', Err());
    std::fflush(Err());
  }

 private:
  const bool FTty = isatty(STDERR_FILENO) != 0;
  int FShown = -10;
};

// The module's characters, as they come, on standard output.
class TStdoutTerminal : public ITerminalView {
 public:
  void DisplayText(std::string_view Received) override {
    const std::string Text = LocaleText(std::string(Received));
    std::fwrite(Text.data(), 1, Text.size(), Out());
    std::fflush(Out());
  }
};

// Raw keys on a terminal for the scope of a session: no line editing, no local echo, no
// signals from the keyboard.
class TRawInputScope {
 public:
  TRawInputScope() {
    if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &FSaved) != 0) return;
    termios Raw = FSaved;
    cfmakeraw(&Raw);
    FActive = tcsetattr(STDIN_FILENO, TCSANOW, &Raw) == 0;
  }
  ~TRawInputScope() {
    if (FActive) tcsetattr(STDIN_FILENO, TCSANOW, &FSaved);
  }
  TRawInputScope(const TRawInputScope&) = delete;
  TRawInputScope& operator=(const TRawInputScope&) = delete;
  bool Active() const { return FActive; }

 private:
  termios FSaved{};
  bool FActive = false;
};

}  // namespace

bool ConfirmFirmwareUpdate(const TCliOptions& Options, size_t Modules) {
  if (Options.Yes) return true;
  if (!isatty(STDIN_FILENO)) {
    PrintError("a firmware update needs --yes when no terminal can be asked; nothing was sent");
    return false;
  }
  const std::string Several =
      Modules > 1 ? std::to_string(Modules) + " modules are updated at once.\n" : "";
  if (AskYes("Attention! You will start firmware update!!!\n" + Several +
             "Are you really sure that you want to continue?"))
    return true;
  PrintError("firmware update cancelled; nothing was sent");
  return false;
}

int RunFirmware(const TCliOptions& Options) {
  if (Options.Args.size() != 1) {
    PrintError("usage: vdxctl firmware FILE [--yes] [--restore] [--no-backup]");
    return exUsage;
  }
  if (Options.Restore && Options.NoBackup) {
    PrintError("--restore needs a parameter backup; it does not go with --no-backup");
    return exUsage;
  }
  TCliSession S(Options);
  TFirmwareUpdate::THooks Hooks;
  Hooks.Identify = [&S] { return S.IdentifyConnected() == exDone; };
  Hooks.GoOnWithoutBackup = [&Options](const std::string&) { return Options.NoBackup; };
  Hooks.BreakOff = TUpdateSignalsScope::BreakOff;
  Hooks.OnStatus = Status;
  Hooks.OnNote = Note;
  TTransferProgress Progress;
  Hooks.OnProgress = std::ref(Progress);
  TFirmwareUpdate Update(S.Prot(), AppDataFolder(), std::move(Hooks));
  // The file is checked before the module hears anything.
  if (!Update.SelectFile(Options.Args[0])) {
    PrintError(WithFileName(Update.FileError(), Options.Args[0]));
    return exFileFailed;
  }
  if (!ConfirmFirmwareUpdate(Options, 1)) return exUsage;
  if (int Code = S.OpenLink(); Code != exDone) return Code;

  TUpdateSignalsScope Signals;
  if (!Update.Run()) {
    if (Update.Where() == mwBootloader) ReportResult("waits in its bootloader");
    if (Update.Where() == mwUnknown) ReportResult("failed, state unknown");
    if (Update.StartResult() == srBrokenOff) {
      ReportResult("broken off, runs its application");
      PrintError(Update.Failure());
      return exBrokenOff + TUpdateSignalsScope::Signal();
    }
    if (Update.StartResult() != srNoBackup) {
      PrintError(WithFileName(Update.Failure(), AppDataFolder()));
      return exLinkFailed;
    }
    PrintError("the update did not start; --no-backup updates without a parameter backup");
    // An identified module whose backup could not be written: the file failed.
    return S.Prot().ModuleDataValid() ? exFileFailed : exLinkFailed;
  }
  ReportResult("runs the new firmware");
  PrintLine(Out(),
            "Firmware " + FileNameText(Update.FileName()) + " programmed; the module runs it");
  std::fflush(Out());
  if (!Options.Restore) return exDone;
  TFileQuestions Questions(S.Prot(), Options);
  if (!Update.Restore()) {
    ReportResult("runs the new firmware; parameters not restored");
    PrintError(WithFileName(Update.RestoreText(), AppDataFolder()));
    return exLinkFailed;
  }
  PrintLine(Out(), WithFileName(Update.RestoreText(), AppDataFolder()));
  return exDone;
}

int RunTerminal(const TCliOptions& Options) {
  if (!Options.Args.empty()) {
    PrintError("usage: vdxctl terminal");
    return exUsage;
  }
  if (Options.Restore && Options.NoBackup) {
    PrintError("--restore needs a parameter backup; it does not go with --no-backup");
    return exUsage;
  }
  TCliSession S(Options);
  if (int Code = S.Connect(); Code != exDone) return Code;
  TVDXModCommProt& P = S.Prot();
  try {
    P.ComPort().PurgeBuffers(true, false);  // left over from before this session
  } catch (const TComPortError&) {
  }
  TStdoutTerminal View;
  P.SetTerminal(&View);
  P.SetOperatingMode(omTerminal);
  TRawInputScope Raw;
  if (Raw.Active()) std::fprintf(Err(), "Terminal session; Ctrl-] ends it.\r\n");

  bool InputOpen = true, Lost = false;
  char Previous = 0;
  // Output nobody reads any more (a closed pipe) ends the session.
  while (!Lost && !std::ferror(Out())) {
    pollfd Fds[2] = {{P.ComPort().Handle(), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
    const int N = poll(Fds, InputOpen ? 2 : 1, InputOpen ? -1 : QuietEndMs);
    if (N < 0 && errno == EINTR) continue;
    if (N <= 0) break;  // input ended and the module is quiet
    if (Fds[0].revents & POLLIN) P.TerminalRxChar();
    if ((Fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) || !P.PortOpen()) Lost = true;
    if (!InputOpen || !(Fds[1].revents & (POLLIN | POLLHUP))) continue;
    char Keys[256];
    const ssize_t Got = read(STDIN_FILENO, Keys, sizeof Keys);
    if (Got < 0 && errno == EINTR) continue;
    if (Got <= 0) {
      InputOpen = false;
      continue;
    }
    for (ssize_t I = 0; I < Got && InputOpen; ++I) {
      const char Typed = Keys[I];
      InputOpen = Typed != SessionEndKey;
      // Lines of a piped input end like typed lines: with one carriage return.
      const bool LineFeed = !Raw.Active() && Typed == '\n';
      if (InputOpen && !(LineFeed && Previous == '\r')) P.SendTerminalChar(LineFeed ? '\r' : Typed);
      Previous = Typed;
    }
  }
  P.SetOperatingMode(omIdle);
  P.SetTerminal(nullptr);
  if (Raw.Active()) std::fprintf(Err(), "\r\n");
  if (Lost) {
    PrintError("the link was lost");
    return exLinkFailed;
  }
  return exDone;
}

}  // namespace vdx::cli
