/*
 * Installs one shared handler for SIGINT, SIGTERM and SIGHUP, kept in static state across nested
 * scopes counted under a mutex. The handler records only the first signal. BreakOff counts modules
 * entering their bootloader; once any has, a signal additionally prints one notice through
 * write(), which may be called from a handler.
 */
#include "cli/UpdateSignals.h"

#include <unistd.h>

namespace vdx::cli {

TUpdateSignalsScope::TUpdateSignalsScope() {
  std::lock_guard Lock(FScopesMutex);
  if (FScopes++ > 0) return;
  FSignal = 0;
  FEntered = 0;
  struct sigaction A {};
  A.sa_handler = OnSignal;
  A.sa_flags = SA_RESTART;
  sigemptyset(&A.sa_mask);
  for (size_t I = 0; I < std::size(kSignals); ++I) sigaction(kSignals[I], &A, &FOld[I]);
}

TUpdateSignalsScope::~TUpdateSignalsScope() {
  std::lock_guard Lock(FScopesMutex);
  if (--FScopes > 0) return;
  for (size_t I = 0; I < std::size(kSignals); ++I) sigaction(kSignals[I], &FOld[I], nullptr);
}

bool TUpdateSignalsScope::BreakOff() {
  if (FSignal != 0) return true;
  ++FEntered;
  return false;
}

void TUpdateSignalsScope::OnSignal(int Number) {
  int None = 0;
  // The exchange succeeds only while FSignal is 0, so later signals never overwrite the first one.
  FSignal.compare_exchange_strong(None, Number);
  if (FEntered == 0) return;
  static const char Text[] =
      "vdxctl: the firmware update is not broken off; it ends by itself when the transfer is "
      "done\n";
  static volatile sig_atomic_t Told = 0;
  if (Told) return;
  Told = 1;
  [[maybe_unused]] const ssize_t Ignored = write(STDERR_FILENO, Text, sizeof Text - 1);
}

}  // namespace vdx::cli
