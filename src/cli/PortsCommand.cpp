/*
 * Lists the serial ports and, with --fix-latency, lowers each converter's latency timer to
 * FastLatencyMs. For every port either the fix result or a warning from CheckLatencyTimer is
 * shown, as one text line or one entry of a JSON array printed at the end. A timer that stays slow
 * makes the exit code exFileFailed.
 */
#include <cstdio>

#include "cli/CliSession.h"
#include "cli/Commands.h"
#include "cli/Console.h"
#include "cli/Json.h"
#include "comm/SerialPortList.h"

namespace vdx::cli {

namespace {

// Where the package puts the udev rule that sets the latency timer whenever a converter is
// plugged in.
constexpr const char* LatencyRule = "/usr/share/doc/vdxtool/60-vdxtool-latency.rules";

// What --fix-latency did to one port's latency timer.
struct TLatencyFix {
  int Ms = 0;         // the timer's value now
  int WasMs = 0;      // before
  std::string Error;  // why it was not set; empty when it is fast now
  // False when SetLatencyTimer reports that the change was not permitted; Error then holds a hint
  // for root instead.
  bool Permitted = true;
};

// Returns nullopt when the port has no latency timer. A timer already at or below FastLatencyMs is
// left alone with an empty Error. Ms only becomes FastLatencyMs when SetLatencyTimer returns no
// error.
std::optional<TLatencyFix> FixLatency(const std::string& ComName) {
  const auto Timer = FindLatencyTimer(ComName);
  if (!Timer) return std::nullopt;
  TLatencyFix Fix;
  Fix.Ms = Fix.WasMs = Timer->Ms;
  if (Timer->Ms <= FastLatencyMs) return Fix;
  Fix.Error = SetLatencyTimer(*Timer, Fix.Permitted);
  if (Fix.Error.empty()) Fix.Ms = FastLatencyMs;
  // The permission hint replaces whatever text SetLatencyTimer returned.
  if (!Fix.Permitted)
    Fix.Error = "not permitted to change it; as root: echo " + std::to_string(FastLatencyMs) +
                " > " + Timer->File;
  return Fix;
}

// Three forms: an error together with the old value, an unchanged value, or the new value followed
// by the old one.
std::string FixText(const TLatencyFix& Fix) {
  if (!Fix.Error.empty()) return "latency timer " + std::to_string(Fix.WasMs) + " ms; " + Fix.Error;
  if (Fix.Ms == Fix.WasMs) return "latency timer " + std::to_string(Fix.Ms) + " ms";
  return "latency timer set to " + std::to_string(Fix.Ms) + " ms (was " +
         std::to_string(Fix.WasMs) + " ms)";
}

}  // namespace

int RunPorts(const TCliOptions& Options) {
  if (!Options.Args.empty()) {
    PrintError("usage: vdxctl ports [--fix-latency] [--json]");
    return exUsage;
  }
  std::vector<TSerialPortInfo> Ports;
  const bool Stored = ListSerialPorts(Ports);
  if (!Stored) PrintError("the COM number map could not be written; numbers may change");
  // AllFast starts true, so ports without a timer, and runs without --fix-latency, never fail the
  // exit code.
  bool AllFast = true, Refused = false, AnyTimer = false;
  TJsonWriter J;
  J.BeginArray();
  for (const auto& P : Ports) {
    std::optional<TLatencyFix> Fix;
    // FixLatency is only called with --fix-latency, and Fix stays empty for a port that has no
    // timer.
    if (Options.FixLatency && (Fix = FixLatency(P.ComName))) {
      AnyTimer = true;
      AllFast &= Fix->Error.empty();
      Refused |= !Fix->Permitted;
    }
    // A port with a fix result shows that result and gets no separate latency warning.
    const auto Warning = Fix ? std::nullopt : CheckLatencyTimer(P.ComName);
    if (Options.Json) {
      J.BeginObject().Key("name").Value(P.ComName).Key("device").Value(FileNameText(P.Device));
      J.Key("latencyWarning");
      Warning ? J.Value(*Warning) : J.Null();
      if (Fix) {
        J.Key("latencyTimerMs").Value(Fix->Ms).Key("latencyError");
        Fix->Error.empty() ? J.Null() : J.Value(Fix->Error);
      }
      J.EndObject();
      // Text output is skipped in JSON mode; the whole array is printed once after the loop.
      continue;
    }
    std::fprintf(Out(), "%-6s %s", P.ComName.c_str(), P.Device.c_str());
    if (Fix) std::fprintf(Out(), "  %s", FixText(*Fix).c_str());
    if (Warning) std::fprintf(Out(), "  %s", Warning->c_str());
    std::fprintf(Out(), "\n");
  }
  J.EndArray();
  // With no ports, JSON mode prints an empty array, while text mode prints a message.
  if (Options.Json)
    std::fprintf(Out(), "%s\n", J.Text().c_str());
  else if (Ports.empty())
    std::fprintf(Out(), "no serial ports found\n");
  if (Options.FixLatency && !AnyTimer)
    PrintError("no USB serial converter with a latency timer (ftdi_sio); nothing was set");
  if (Refused)
    PrintError(std::string("to set the latency timer whenever a converter is plugged in, copy ") +
               LatencyRule + " to /etc/udev/rules.d/ as root");
  return AllFast ? exDone : exFileFailed;
}

}  // namespace vdx::cli
