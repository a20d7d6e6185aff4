// Ctrl-C, SIGTERM and a closed terminal (SIGHUP) break a firmware update off only before the
// bootloader is entered, with nothing sent to it. Later they would leave the module in its
// bootloader: they do not break it off, and the user is told once instead.
#pragma once

#include <signal.h>

#include <atomic>
#include <iterator>
#include <mutex>

namespace vdx::cli {

// Scopes may nest (a run on several ports holds one around the modules' own): the outermost
// installs the handling and forgets earlier signals, and puts the previous handling back when
// it ends. A signal breaks off every module not yet in its bootloader.
class TUpdateSignalsScope {
 public:
  TUpdateSignalsScope();
  ~TUpdateSignalsScope();
  TUpdateSignalsScope(const TUpdateSignalsScope&) = delete;
  TUpdateSignalsScope& operator=(const TUpdateSignalsScope&) = delete;

  // Just before a module's bootloader is entered: true when a signal came before; otherwise
  // the module counts as entered, and signals no longer break its update off.
  static bool BreakOff();
  // The first signal that came; 0 when none did.
  static int Signal() { return FSignal; }

 private:
  static constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
  static void OnSignal(int Number);
  static inline std::atomic<int> FSignal{0};
  static inline std::atomic<int> FEntered{0};  // modules that entered their bootloader
  static inline std::mutex FScopesMutex;
  static inline int FScopes = 0;
  static inline struct sigaction FOld[std::size(kSignals)]{};
};

}  // namespace vdx::cli
