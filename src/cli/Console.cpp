/*
 * Routes output per thread. A TModuleOutput makes itself the thread's current output, and Out and
 * Err then return its cookie streams instead of stdout and stderr. Those streams gather bytes into
 * whole lines, prefix the label and pass each line to WriteLine. Under one mutex, WriteLine erases
 * the progress display, writes the line and draws the display again, so lines of several threads
 * never interleave. ShowStep updates a module's line of the display on a terminal and otherwise
 * writes a plain line when the step changes. TProgressDisplay sets the display up for a run and
 * removes it at the end.
 */
#include "cli/Console.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <iostream>
#include <mutex>
#include <vector>

#include "base/TextUtil.h"

namespace vdx::cli {

namespace {

// Each module's thread sees only its own output object; null means a run on one port, where the
// real streams are used.
thread_local TModuleOutput* Current = nullptr;

// The shared state of the real streams: who writes, and the progress lines drawn below the
// output on a terminal.
struct TConsole {
  std::mutex Mutex;
  bool Tty = false;                // standard error is a terminal: the progress display is drawn
  bool Active = false;             // a progress display exists
  std::vector<std::string> Lines;  // per module: "LABEL: step"
  size_t Drawn = 0;                // lines of the display now on the screen, the cursor below them
};

TConsole& Console() {
  static TConsole C;
  return C;
}

int TerminalSize(bool Rows) {
  winsize W{};
  // Falls back to 24 rows and 80 columns when the query fails or reports zero.
  if (ioctl(STDERR_FILENO, TIOCGWINSZ, &W) != 0) return Rows ? 24 : 80;
  const int N = Rows ? W.ws_row : W.ws_col;
  return N > 0 ? N : (Rows ? 24 : 80);
}

void EraseLocked(TConsole& C) {
  if (C.Drawn == 0) return;
  // Moves the cursor up over the drawn lines and clears to the end of the screen, e.g.
  // "\x1b[3A\x1b[J" for three lines.
  std::fprintf(stderr, "\x1b[%zuA\x1b[J", C.Drawn);
  C.Drawn = 0;
}

void DrawLocked(TConsole& C) {
  if (!C.Active || !C.Tty) return;
  std::vector<std::string> Shown = C.Lines;
  // More modules than the terminal has rows for: one line counting them.
  if (Shown.size() + 1 > static_cast<size_t>(TerminalSize(true))) {
    size_t Done = 0, Failed = 0;
    for (const auto& Line : C.Lines) {
      Done += Line.ends_with(": done");
      Failed += Line.ends_with(": failed");
    }
    Shown = {std::to_string(C.Lines.size()) + " modules: " + std::to_string(Done) + " done, " +
             std::to_string(Failed) + " failed, " + std::to_string(C.Lines.size() - Done - Failed) +
             " running"};
  }
  // Lines are cut to one column less than the width so none wraps, keeping Drawn equal to the rows
  // EraseLocked moves up over.
  const size_t Width = static_cast<size_t>(TerminalSize(false)) - 1;
  for (const auto& Line : Shown) std::fprintf(stderr, "%s\n", Line.substr(0, Width).c_str());
  std::fflush(stderr);
  C.Drawn = Shown.size();
}

// Writes one whole line to Real, above the progress display.
void WriteLine(std::FILE* Real, const std::string& Line) {
  TConsole& C = Console();
  std::lock_guard Lock(C.Mutex);
  EraseLocked(C);
  std::fprintf(Real, "%s\n", Line.c_str());
  std::fflush(Real);
  DrawLocked(C);
}

}  // namespace

struct TModuleOutput::TSink {
  TModuleOutput& Owner;
  std::FILE* Real;
  std::string* Capture;
  std::string Pending;

  void Line(const std::string& Text) {
    // Error lines are collected in FErrors in addition to being written.
    if (Real == stderr) Owner.FErrors += Text + "\n";
    // Only the stdout sink can have a Capture; captured lines are neither prefixed nor written.
    if (Capture)
      *Capture += Text + "\n";
    else
      WriteLine(Real, Owner.FLabel + ": " + Text);
  }
  // A partial line waits in Pending until its newline arrives, e.g. "a\nb" writes "a" and keeps
  // "b"; the whole Size is always reported as written.
  static ssize_t Write(void* Cookie, const char* Data, size_t Size) {
    auto* S = static_cast<TSink*>(Cookie);
    S->Pending.append(Data, Size);
    for (size_t End; (End = S->Pending.find('\n')) != std::string::npos;) {
      S->Line(S->Pending.substr(0, End));
      S->Pending.erase(0, End + 1);
    }
    return static_cast<ssize_t>(Size);
  }
  static int Close(void* Cookie) {
    auto* S = static_cast<TSink*>(Cookie);
    // An unterminated last line is still written; the sink is owned by its stream and freed here,
    // when fclose closes it.
    if (!S->Pending.empty()) S->Line(S->Pending);
    delete S;
    return 0;
  }
};

TModuleOutput::TSink* TModuleOutput::NewSink(TModuleOutput& Owner, std::FILE* Real,
                                             std::string* Capture) {
  return new TSink{Owner, Real, Capture, {}};
}

TModuleOutput::TModuleOutput(const std::string& Label, size_t Index, std::string* Capture)
    : FLabel(Label), FIndex(Index), FPrevious(Current) {
  const cookie_io_functions_t Functions{nullptr, TSink::Write, nullptr, TSink::Close};
  FOut = fopencookie(NewSink(*this, stdout, Capture), "w", Functions);
  FErr = fopencookie(NewSink(*this, stderr, nullptr), "w", Functions);
  // Line buffering hands each line to the sink as soon as its newline is written.
  if (FOut) setvbuf(FOut, nullptr, _IOLBF, 0);
  if (FErr) setvbuf(FErr, nullptr, _IOLBF, 0);
  Current = this;
}

TModuleOutput::~TModuleOutput() { Finish(); }

void TModuleOutput::Finish() {
  // Restores the previous output only if this one is still current; the nulled streams make a
  // second call, e.g. from the destructor, do nothing.
  if (Current == this) Current = FPrevious;
  if (FOut) std::fclose(FOut);
  if (FErr) std::fclose(FErr);
  FOut = FErr = nullptr;
}

// Falls back to the real streams when there is no module output or its stream could not be opened.
std::FILE* Out() { return Current && Current->FOut ? Current->FOut : stdout; }
std::FILE* Err() { return Current && Current->FErr ? Current->FErr : stderr; }

bool InPortGroup() { return Current != nullptr; }

bool AskYes(const std::string& Question) {
  std::fprintf(Err(), "%s [y/N] ", Question.c_str());
  std::fflush(Err());
  std::string Answer;
  std::getline(std::cin, Answer);
  Answer = UpperCase(TrimControl(Answer));
  // An empty answer, or one read at end of input, counts as no.
  return Answer == "Y" || Answer == "YES";
}

void ShowStep(const std::string& Step, int Percent) {
  TModuleOutput* M = Current;
  if (!M) return;
  // Percent counts as changed only when it crosses a tenth: 41 to 49 is no change, 49 to 50 is
  // one.
  const bool Changed = Step != M->FStep || Percent / 10 != M->FPercent / 10;
  M->FStep = Step;
  M->FPercent = Percent;
  const std::string Line =
      M->FLabel + ": " + Step + (Percent >= 0 ? " " + std::to_string(Percent) + " %" : "");
  TConsole& C = Console();
  {
    std::lock_guard Lock(C.Mutex);
    // On a terminal the line is replaced and the display redrawn on every call, whether or not
    // anything changed; an index beyond the display's lines is ignored.
    if (C.Active && C.Tty) {
      if (M->FIndex < C.Lines.size()) C.Lines[M->FIndex] = Line;
      EraseLocked(C);
      DrawLocked(C);
      return;
    }
  }
  if (Changed) WriteLine(stderr, Line);
}

TProgressDisplay::TProgressDisplay(const std::vector<std::string>& Labels) {
  TConsole& C = Console();
  std::lock_guard Lock(C.Mutex);
  // Whether stderr is a terminal is decided once, when the display is created.
  C.Tty = isatty(STDERR_FILENO) != 0;
  C.Active = true;
  C.Lines.clear();
  for (const auto& Label : Labels) C.Lines.push_back(Label + ": waiting");
}

TProgressDisplay::~TProgressDisplay() {
  TConsole& C = Console();
  std::lock_guard Lock(C.Mutex);
  // After this, ShowStep in module threads falls back to plain lines.
  EraseLocked(C);
  C.Active = false;
  C.Lines.clear();
}

}  // namespace vdx::cli
