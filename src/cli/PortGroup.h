// vdxctl on several ports at once: the command runs on every module in a thread of its own,
// each with its own link and protocol component, so that one module's failure never stops the
// others; then a summary tells what each module got.
#pragma once

#include <string>

#include "cli/CliOptions.h"
#include "comm/ModCommProt.h"

namespace vdx::cli {

using TCommandRun = int (*)(const TCliOptions& Options);

// The commands that run on several ports.
bool RunsOnPorts(const std::string& Command);

// Runs Run on every port of Options (a run with PortGroup set) at the same time; prints each
// module's output prefixed with its port, then the summary table, or with --json one JSON
// object per module and one for the summary. Returns 0 when every module succeeded, otherwise
// the highest of their exit codes.
int RunOnPorts(const TCliOptions& Options, TCommandRun Run);

// For the summary, from a module's thread (nothing outside a run on several ports): the
// identified module's ID, and the result in words when "done" or "failed" would say too little.
void ReportModule(const std::string& Id);
void ReportResult(const std::string& Text);

// An export of several modules into one command list file: true in such a run.
bool JointExport();
// Hands the identified module to the joint export and waits until every module of the run has
// arrived or failed and the file is written once for all. Returns exDone when its data were
// saved; otherwise Refusal says why the module was left out (exLinkFailed: its data are not
// complete, or another module of the run has its ID; exFileFailed: the file holds the module
// and --yes was not given, or the file could not be written).
int SaveInJointExport(TVDXModCommProt& Prot, std::string& Refusal);

// Before a module's own export file is written in a run on several ports: false, with Refusal
// saying why, when another module of the run writes module Id into FileName already (Id empty:
// a file of one module, which another module writes already). Always true on one port.
bool ClaimExportFile(const std::string& FileName, const std::string& Id, std::string& Refusal);

}  // namespace vdx::cli
