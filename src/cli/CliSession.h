// One vdxctl run's link to the module: port selection, line settings, connect, identify, with
// every failure told to the user in words.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "cli/CliOptions.h"
#include "cli/Console.h"
#include "cli/TextOutput.h"
#include "cli/WireTrace.h"
#include "comm/ModCommProt.h"
#include "params/ReadoutDescriptionFile.h"

namespace vdx::sim {
class TModuleSim;
}

namespace vdx::cli {

class TCliSession : private IParameterView {
 public:
  explicit TCliSession(const TCliOptions& Options);
  ~TCliSession() override;

  // Opens the port with the line settings of the options, without looking for the module;
  // prints the reason and returns the exit code on failure.
  int OpenLink();
  // Opens the port and finds the module; prints the reason and returns the exit code on failure.
  int Connect();
  // Connect, then identify the module (with the ".rdd" fallback).
  int Identify();
  // Identifies the module on the link Connect opened.
  int IdentifyConnected();

  TVDXModCommProt& Prot() { return FProt; }
  // The port OpenLink opened, as given (or the virtual module's device).
  const std::string& PortName() const { return FPortName; }
  // The access code the module gave at identification (0xFFFF when it gave none).
  uint16_t AccessCode() const { return FAccessCode; }

 private:
  bool LoadCommandList(TModCommandList* List, uint16_t AccessCode) override;
  void RefreshValues() override {}
  void ReadoutError(const std::string& ModID, std::vector<std::string>& ExtCmdList);
  std::vector<std::string> RddFolders() const;
  // Prints why the last connect (Connecting) or identify failed.
  void PrintFailure(bool Connecting) const;

  const TCliOptions& FOptions;
  std::unique_ptr<sim::TModuleSim> FDemo;
  TWireTrace FTrace{Err()};
  TVDXModCommProt FProt;
  uint16_t FAccessCode = 0;
  std::string FPortName;  // the port as given, or the virtual module's device
  // What the readout fallback of the last identify found, when it ran.
  std::optional<TReadoutFallback> FFallback;
};

}  // namespace vdx::cli
