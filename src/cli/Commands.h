// vdxctl's commands. Each returns the exit code.
#pragma once

#include <cstddef>

#include "cli/CliOptions.h"

namespace vdx::cli {

int RunPorts(const TCliOptions& Options);
int RunIdentify(const TCliOptions& Options);
int RunPassword(const TCliOptions& Options);
int RunGet(const TCliOptions& Options);
int RunSet(const TCliOptions& Options);
int RunSave(const TCliOptions& Options);
int RunDefault(const TCliOptions& Options);
int RunLoadBack(const TCliOptions& Options);
int RunRemote(const TCliOptions& Options);
int RunExport(const TCliOptions& Options);
int RunImport(const TCliOptions& Options);
int RunDiff(const TCliOptions& Options);
int RunOffline(const TCliOptions& Options);
int RunMonitor(const TCliOptions& Options);
int RunFirmware(const TCliOptions& Options);
int RunTerminal(const TCliOptions& Options);
int RunRecord(const TCliOptions& Options);
int RunStep(const TCliOptions& Options);

// The firmware update's warning for Modules modules, asked on a terminal; --yes answers it.
// Says why and returns false when the update is not to start.
bool ConfirmFirmwareUpdate(const TCliOptions& Options, size_t Modules);

}  // namespace vdx::cli
