// vdxctl step: the step test. Drives a remote-controlled input from a start to an end value and
// back while sampling up to four process values, and prints each step's response figures: a
// table, or with --json one object. --csv FILE keeps the samples. The input and remote control
// are put back afterwards whatever happens; a test broken off by a signal ends with 128 plus
// its number.
#include <unistd.h>

#include <cstdio>

#include "base/AtomicFile.h"
#include "base/DecimalText.h"
#include "base/TextUtil.h"
#include "cli/CliSession.h"
#include "cli/Commands.h"
#include "cli/Console.h"
#include "cli/Json.h"
#include "cli/RemoteInputs.h"
#include "cli/TextTable.h"
#include "cli/UpdateSignals.h"
#include "live/StepTest.h"
#include "live/StepTestCsv.h"

namespace vdx::cli {

namespace {

const char* const StepUsage =
    "usage: vdxctl step --input PIN|NAME|D0..D7 --from A --to B --channel NAME [--channel ...] "
    "[--hold MS] [--steps N] [--interval MS] [--csv FILE] [--json] [--yes]";

// "D0" .. "D7" (any letter case): a bit of the digital input byte.
bool DigitalBit(const std::string& Input, int& Bit) {
  // Accepts exactly two characters, so "D8", "D10" or "DX" are not digital bits and the input is
  // then resolved as a pin or name.
  if (Input.size() != 2 || (Input[0] != 'D' && Input[0] != 'd') || Input[1] < '0' || Input[1] > '7')
    return false;
  Bit = Input[1] - '0';
  return true;
}

// A figure the test could not determine is written as JSON null instead of a number; a known one
// gets one decimal.
void JsonTime(TJsonWriter& J, const char* Key, const std::optional<double>& Ms) {
  J.Key(Key);
  if (Ms)
    J.Raw(DecimalText(*Ms, 1));
  else
    J.Null();
}

void PrintJson(const TStepTestResult& R) {
  TJsonWriter J;
  J.BeginObject().Key("input").Value(R.InputName).Key("intervalMs").Value(R.IntervalMs);
  J.Key("completed").Value(R.Outcome == soDone).Key("restored").Value(R.Restored);
  J.Key("steps").BeginArray();
  for (const TStepRecord& Step : R.Steps) {
    J.BeginObject().Key("from").Value(int64_t{Step.From}).Key("to").Value(int64_t{Step.To});
    J.Key("at").Raw(DecimalText(Step.AtMs, 1)).Key("channels").BeginObject();
    // Figures and R.Channels are parallel: the K-th figure belongs to the K-th channel, whose name
    // keys the object.
    for (size_t K = 0; K < Step.Figures.size(); ++K) {
      const TStepFigures& F = Step.Figures[K];
      const TStepChannel& C = R.Channels[K];
      J.Key(C.Name).BeginObject();
      JsonTime(J, "deadTimeMs", F.DeadTimeMs);
      JsonTime(J, "riseTimeMs", F.RiseTimeMs);
      J.Key("overshootPercent").Raw(DecimalText(F.OvershootPercent, 1));
      J.Key("overshootResolutionPercent").Raw(DecimalText(OvershootResolutionPercent(F), 3));
      JsonTime(J, "settlingTimeMs", F.SettlingTimeMs);
      J.Key("settled").Value(F.Settled);
      // The final value is converted to the channel's unit. The resolution on the next line is one
      // raw count converted the same way, with the same decimals.
      J.Key("finalValue").Raw(DecimalText(C.InUnit(F.FinalValue), ValueDecimals(C)));
      J.Key("finalValueResolution").Raw(DecimalText(C.InUnit(1), ValueDecimals(C)));
      J.Key("unit").Value(C.Unit).Key("resolutionMs").Raw(DecimalText(F.ResolutionMs, 1));
      J.EndObject();
    }
    J.EndObject().EndObject();
  }
  J.EndArray().EndObject();
  std::fprintf(Out(), "%s\n", J.Text().c_str());
}

void PrintTable(const TStepTestResult& R) {
  TTextTable Table({"STEP", "AT", "VALUE", "DEAD TIME", "RISE TIME 10-90 %", "OVERSHOOT",
                    "SETTLING TIME 5 %", "FINAL VALUE"});
  for (size_t S = 0; S < R.Steps.size(); ++S) {
    const TStepRecord& Step = R.Steps[S];
    // Steps are numbered from 1, so the first step from 0 to 100 is named "1: 0 -> 100".
    const std::string Name =
        std::to_string(S + 1) + ": " + std::to_string(Step.From) + " -> " + std::to_string(Step.To);
    const std::string At = DecimalText(Step.AtMs, 0) + " ms";
    // A step without figures still gets one row, so the table shows that the step happened but was
    // not held.
    if (Step.Figures.empty()) Table.AddRow({Name, At, "(not held to the end)", "", "", "", "", ""});
    for (size_t K = 0; K < Step.Figures.size(); ++K) {
      const TStepFigureTexts T = StepFigureTexts(R.Channels[K], Step.Figures[K]);
      Table.AddRow({Name, At, R.Channels[K].Name, T.DeadTime, T.RiseTime, T.Overshoot,
                    T.SettlingTime, T.FinalValue});
    }
  }
  Table.Print(Out());
}

}  // namespace

int RunStep(const TCliOptions& Options) {
  // Any positional argument is refused, as is a missing input, from, to or channel.
  if (!Options.Args.empty() || Options.Input.empty() || !Options.From || !Options.To ||
      Options.Channels.empty()) {
    PrintError(StepUsage);
    return exUsage;
  }
  TStepTestSettings Settings;
  Settings.Digital = DigitalBit(Options.Input, Settings.Bit);
  Settings.From = *Options.From;
  Settings.To = *Options.To;
  // Hold time and step count keep TStepTestSettings' defaults when not given, while the interval
  // falls back to 0.
  Settings.HoldMs = Options.HoldMs.value_or(Settings.HoldMs);
  Settings.Steps = Options.Steps.value_or(Settings.Steps);
  Settings.IntervalMs = Options.IntervalMs.value_or(0);
  Settings.Channels = Options.Channels;
  // All setting checks happen before any port is opened, so a usage error never touches the
  // module.
  if (const std::string Error = StepSettingsError(Settings); !Error.empty()) {
    PrintError(Error);
    return exUsage;
  }
  // Writability of the CSV file is checked up front so a test is not run only to lose its samples
  // at the end.
  if (std::string Error; !Options.CsvFile.empty() && !CanWriteFile(Options.CsvFile, Error)) {
    PrintError(WithFileName(Error, Options.CsvFile));
    return exFileFailed;
  }
  // Without --yes, the confirmation needs a terminal on standard input. Otherwise the command
  // stops here, before the session is opened.
  if (!Options.Yes && !isatty(STDIN_FILENO)) {
    PrintError("a step test needs --yes when no terminal can be asked; nothing was sent");
    return exUsage;
  }

  TCliSession Session(Options);
  if (int Code = Session.Identify(); Code != exDone) return Code;
  TVDXModCommProt& P = Session.Prot();
  // For an analogue input on a module with remote control, the name must resolve to one of its
  // remote inputs, whose pin code the test then uses. Without remote control support, PinCode
  // keeps its default.
  if (!Settings.Digital) {
    const TModRemoteCtrlCmd* In =
        P.RemoteCtrlSupported() ? FindRemoteInput(P, Options.Input) : nullptr;
    if (P.RemoteCtrlSupported() && !In) return exUsage;
    if (In) Settings.PinCode = In->PinCode();
  }

  TStepTest Test(P, Settings);
  // With --yes every question from the test is answered yes without being shown.
  Test.OnConfirm = [&](const std::string& Question) { return Options.Yes || AskYes(Question); };
  // The signal scope must exist before Run so a Ctrl-C during the test is recorded. OnProgress
  // then returns false, which is the test's cue to stop. The scope puts the old handlers back when
  // RunStep returns.
  TUpdateSignalsScope Signals;
  Test.OnProgress = [] { return TUpdateSignalsScope::Signal() == 0; };
  const TStepTestResult Result = Test.Run();

  // Refused and declined outcomes print no results; every other outcome, including a cancelled
  // one, prints what was measured.
  switch (Result.Outcome) {
    case soRefused:
      PrintError(Result.Failure);
      return Result.Check == scUsage ? exUsage : exLinkFailed;
    case soDeclined:
      PrintError("step test cancelled; nothing was sent");
      return exUsage;
    default:
      break;
  }
  if (Options.Json)
    PrintJson(Result);
  else
    PrintTable(Result);
  int Code = exDone;
  if (!Options.CsvFile.empty()) {
    std::string Error;
    // The CSV text is ISO-8859-1 and is stored as UTF-8 by an atomic write. A failure here only
    // changes the exit code to exFileFailed.
    if (!WriteFileAtomically(Options.CsvFile, Latin1ToUtf8(StepTestCsv(Result)), Error)) {
      PrintError(WithFileName(Error, Options.CsvFile));
      Code = exFileFailed;
    }
  }
  if (!Result.Failure.empty()) PrintError(Result.Failure);
  if (!Result.Restored) PrintError(Result.RestoreFailure);
  // Exit code precedence: a signal gives exBrokenOff plus its number, then an unfinished test or
  // failed restore gives exLinkFailed, and only then a file error.
  if (Result.Outcome == soCancelled && TUpdateSignalsScope::Signal())
    return exBrokenOff + TUpdateSignalsScope::Signal();
  if (Result.Outcome != soDone || !Result.Restored) return exLinkFailed;
  return Code;
}

}  // namespace vdx::cli
