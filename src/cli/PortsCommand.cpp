#include <cstdio>

#include "cli/CliSession.h"
#include "cli/Commands.h"
#include "cli/Console.h"
#include "cli/Json.h"
#include "comm/SerialPortList.h"

namespace vdx::cli {

int RunPorts(const TCliOptions& Options) {
  if (!Options.Args.empty()) {
    PrintError("usage: vdxctl ports [--json]");
    return exUsage;
  }
  std::vector<TSerialPortInfo> Ports;
  const bool Stored = ListSerialPorts(Ports);
  if (!Stored) PrintError("the COM number map could not be written; numbers may change");
  if (Options.Json) {
    TJsonWriter J;
    J.BeginArray();
    for (const auto& P : Ports) {
      J.BeginObject().Key("name").Value(P.ComName).Key("device").Value(FileNameText(P.Device));
      J.Key("latencyWarning");
      if (auto W = CheckLatencyTimer(P.ComName))
        J.Value(*W);
      else
        J.Null();
      J.EndObject();
    }
    J.EndArray();
    std::fprintf(Out(), "%s\n", J.Text().c_str());
  } else {
    for (const auto& P : Ports) {
      std::fprintf(Out(), "%-6s %s", P.ComName.c_str(), P.Device.c_str());
      if (auto W = CheckLatencyTimer(P.ComName)) std::fprintf(Out(), "  %s", W->c_str());
      std::fprintf(Out(), "\n");
    }
    if (Ports.empty()) std::fprintf(Out(), "no serial ports found\n");
  }
  return exDone;
}

}  // namespace vdx::cli
