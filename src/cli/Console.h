// Where vdxctl's output goes. A run on one port writes straight to standard output and error.
// A run on several ports gives each module's thread streams of its own: their lines reach the
// real streams whole, prefixed with the module's port, never cut into by another module's; and
// standard error shows one progress line per module while the run lasts.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace vdx::cli {

// The calling thread's standard output and standard error.
std::FILE* Out();
std::FILE* Err();

// The calling module's step (and its percent, -1 for none) on the progress display; nothing
// in a run on one port. On a terminal the module's progress line is updated in place; else a
// plain line is written when the step changes (or its percent passes a tenth).
void ShowStep(const std::string& Step, int Percent = -1);
// True in a module's thread of a run on several ports.
bool InPortGroup();

// Asks Question on standard error, followed by " [y/N] ", and reads the answer from standard
// input: true for y or yes (any letter case).
bool AskYes(const std::string& Question);

// One module's output in a run on several ports, for the scope of the object, on the thread
// that makes it. Lines of standard output are prefixed with Label and written at once, or,
// when Capture is given, collected there instead (the JSON Lines output); lines of standard
// error are prefixed and written, and also collected in Errors.
class TModuleOutput {
 public:
  TModuleOutput(const std::string& Label, size_t Index, std::string* Capture);
  ~TModuleOutput();
  TModuleOutput(const TModuleOutput&) = delete;
  TModuleOutput& operator=(const TModuleOutput&) = delete;

  // Ends the module's output: its last lines are written and collected.
  void Finish();
  const std::string& Errors() const { return FErrors; }

 private:
  friend void ShowStep(const std::string& Step, int Percent);
  friend std::FILE* Out();
  friend std::FILE* Err();
  struct TSink;
  static TSink* NewSink(TModuleOutput& Owner, std::FILE* Real, std::string* Capture);

  std::string FLabel;
  size_t FIndex;
  std::string FErrors;
  std::string FStep;
  int FPercent = -1;
  std::FILE* FOut = nullptr;
  std::FILE* FErr = nullptr;
  TModuleOutput* FPrevious;
};

// The progress display of a run on several ports: one line per module on standard error while
// they fit the terminal, else one line counting them; nothing when standard error is no
// terminal (the steps are then plain lines). Lines written meanwhile appear above it.
class TProgressDisplay {
 public:
  // One line per module, each starting with its label.
  explicit TProgressDisplay(const std::vector<std::string>& Labels);
  ~TProgressDisplay();  // removes the display
  TProgressDisplay(const TProgressDisplay&) = delete;
  TProgressDisplay& operator=(const TProgressDisplay&) = delete;
};

}  // namespace vdx::cli
