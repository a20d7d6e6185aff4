// vdxctl remote: the module's remote-control mode, its digital input byte and its analogue
// inputs, each written and read back.
#include <cstdio>
#include <optional>

#include "base/IntegerText.h"
#include "base/TextUtil.h"
#include "cli/CliSession.h"
#include "cli/Commands.h"
#include "cli/Console.h"
#include "cli/Json.h"
#include "cli/RemoteInputs.h"
#include "cli/TextTable.h"

namespace vdx::cli {

namespace {

// RunRemote prints this line for an unknown subcommand or a wrong argument count, before any link
// is opened.
const char* const RemoteUsage =
    "usage: vdxctl remote status | on | off | din [BYTE] | ain PIN [VALUE]";

std::string ModeText(bool On) { return On ? "on" : "off"; }

// "5 (00000101)": decimal, then bit 7 down to bit 0.
std::string ByteText(uint8_t State) {
  // Bits run from bit 7 down to bit 0, so 200 gives "11001000" and the text "200 (11001000)".
  std::string Bits;
  for (int Bit = 7; Bit >= 0; --Bit) Bits += (State >> Bit) & 1 ? '1' : '0';
  return std::to_string(State) + " (" + Bits + ")";
}

void PrintJson(TJsonWriter& J) { std::fprintf(Out(), "%s\n", J.Text().c_str()); }

// The JSON shows the input's stored Min, Max and Val fields, not a local value variable of the
// caller.
void WriteInputJson(TJsonWriter& J, const TModRemoteCtrlCmd& In) {
  J.BeginObject().Key("pin").Value(In.PinCode()).Key("name").Value(In.Name);
  J.Key("pinName").Value(In.PinName());
  J.Key("min").Value(static_cast<int64_t>(In.Min)).Key("max").Value(static_cast<int64_t>(In.Max));
  J.Key("value").Value(static_cast<int64_t>(In.Val)).EndObject();
}

void PrintByte(const TCliOptions& Options, uint8_t State) {
  if (Options.Json) {
    TJsonWriter J;
    J.BeginObject().Key("digitalInputs").Value(static_cast<int>(State)).EndObject();
    PrintJson(J);
  } else {
    std::fprintf(Out(), "%s\n", ByteText(State).c_str());
  }
}

// Writes need the module's mode on; the mode is asked, not taken from the identification.
bool CheckModeOn(TVDXModCommProt& P) {
  if (P.RemoteCtrlEnabled()) return true;
  PrintError("remote control is off; use 'vdxctl remote on' first");
  return false;
}

int Status(const TCliOptions& Options, TVDXModCommProt& P) {
  // The mode is queried from the module here, separately from the digital and analogue reads that
  // follow.
  const bool On = P.RemoteCtrlEnabled();
  uint8_t State;
  if (!P.ReadDigitalInputs(State)) {
    PrintError("reading the digital inputs failed");
    return exLinkFailed;
  }
  TModRemoteCtrlCommandList& L = P.RemoteCtrlList();
  // Every non-null input is read before anything is printed, so the first failed read ends the
  // command with no partial output.
  for (int I = 0; I < L.Count(); ++I) {
    int32_t Value;
    if (auto* In = L.Items(I); In && !P.ReadRemoteCtrlValue(In->PinCode(), Value)) {
      PrintError("reading the remote input " + In->Name + " failed");
      return exLinkFailed;
    }
  }
  if (Options.Json) {
    TJsonWriter J;
    J.BeginObject().Key("remote").Value(On).Key("digitalInputs").Value(static_cast<int>(State));
    J.Key("analogInputs").BeginArray();
    for (int I = 0; I < L.Count(); ++I)
      if (auto* In = L.Items(I)) WriteInputJson(J, *In);
    J.EndArray().EndObject();
    PrintJson(J);
    return exDone;
  }
  std::fprintf(Out(), "Remote control: %s\n", ModeText(On).c_str());
  std::fprintf(Out(), "Digital inputs: %s\n", ByteText(State).c_str());
  std::fprintf(Out(), "\nAnalogue inputs\n");
  TTextTable Inputs({"CODE", "NAME", "PIN", "MIN", "MAX", "VALUE"});
  for (int I = 0; I < L.Count(); ++I)
    if (auto* In = L.Items(I))
      Inputs.AddRow({std::to_string(In->PinCode()), In->Name, In->PinName(),
                     std::to_string(In->Min), std::to_string(In->Max), std::to_string(In->Val)});
  Inputs.Print(Out());
  return exDone;
}

// Switching on also clears the digital inputs, so the module starts from a known state.
int Switch(const TCliOptions& Options, TVDXModCommProt& P, bool On) {
  P.SetRemoteCtrlEnabled(On);
  // The mode is read back after setting it; any difference from the request counts as the module
  // refusing.
  if (P.RemoteCtrlEnabled() != On) {
    PrintError("the module did not switch remote control " + ModeText(On));
    return exLinkFailed;
  }
  // A query that got no answer also reads as off; "off" is believed only from a live module.
  if (!On && !P.PingModule()) {
    PrintError("the module did not answer");
    return exLinkFailed;
  }
  uint8_t State = 0;
  // Only switching on clears the digital inputs; switching off leaves them as they are.
  if (On && !P.SetDigitalInputs(State)) {
    PrintError("clearing the digital inputs failed");
    return exLinkFailed;
  }
  if (Options.Json) {
    TJsonWriter J;
    J.BeginObject().Key("remote").Value(On);
    if (On) J.Key("digitalInputs").Value(static_cast<int>(State));
    PrintJson(J.EndObject());
  } else {
    std::fprintf(Out(), "Remote control: %s\n", ModeText(On).c_str());
    if (On) std::fprintf(Out(), "Digital inputs: %s\n", ByteText(State).c_str());
  }
  return exDone;
}

int DigitalInputs(const TCliOptions& Options, TVDXModCommProt& P, std::optional<uint8_t> Write) {
  // For a read, State starts at 0 and is filled in by ReadDigitalInputs.
  uint8_t State = Write.value_or(0);
  if (Write) {
    // The mode check runs only for a write, so a read also works with remote control off.
    if (!CheckModeOn(P)) return exLinkFailed;
    if (!P.SetDigitalInputs(State)) {
      PrintError("the module refused the digital inputs or did not answer");
      return exLinkFailed;
    }
  } else if (!P.ReadDigitalInputs(State)) {
    PrintError("reading the digital inputs failed");
    return exLinkFailed;
  }
  PrintByte(Options, State);
  // The byte is printed before this check, so output appears even when it differs from the
  // requested byte; a difference still fails the command.
  if (Write && State != *Write) {
    PrintError("the module did not take the digital inputs " + ByteText(*Write));
    return exLinkFailed;
  }
  return exDone;
}

int AnalogInput(const TCliOptions& Options, TVDXModCommProt& P, const std::string& Pin,
                std::optional<int32_t> Write) {
  // FindRemoteInput has already printed the error and the list of inputs, so only the exit code is
  // left to return.
  TModRemoteCtrlCmd* In = FindRemoteInput(P, Pin);
  if (!In) return exUsage;
  int32_t Value = Write.value_or(0);
  if (Write) {
    int32_t Min, Max;
    // The range check comes before the mode check, so a value of 1200 for a 0..1000 input is a
    // usage error even when remote control is off.
    P.RemoteCtrlList().GetPinRange(In->PinCode(), Min, Max);
    if (Value < Min || Value > Max) {
      PrintError("value " + std::to_string(Value) + " is outside the range " + std::to_string(Min) +
                 ".." + std::to_string(Max) + " of " + In->Name);
      return exUsage;
    }
    if (!CheckModeOn(P)) return exLinkFailed;
    if (!P.SetAnalogInput(In->PinCode(), Value)) {
      PrintError("the module refused " + In->Name + " or did not answer");
      return exLinkFailed;
    }
  } else if (!P.ReadRemoteCtrlValue(In->PinCode(), Value)) {
    PrintError("reading the remote input " + In->Name + " failed");
    return exLinkFailed;
  }
  // JSON mode prints the input's stored fields, while plain text prints Value as written or read.
  if (Options.Json) {
    TJsonWriter J;
    WriteInputJson(J, *In);
    PrintJson(J);
  } else {
    std::fprintf(Out(), "%d\n", Value);
  }
  // This is the same after-print comparison as for the digital byte: a value the module did not
  // take fails after the output.
  if (Write && Value != *Write) {
    PrintError("the module did not take the value " + std::to_string(*Write) + " for " + In->Name);
    return exLinkFailed;
  }
  return exDone;
}

}  // namespace

TModRemoteCtrlCmd* FindRemoteInput(TVDXModCommProt& P, const std::string& Pin) {
  TModRemoteCtrlCommandList& L = P.RemoteCtrlList();
  int32_t Code;
  // A text that parses as an integer is looked up only as a pin code, never as a name, so "3"
  // means pin 3; any other text goes through IndexOf by name.
  if (auto* In = TryStrToInt(Pin, Code) ? L.FindByPin(Code) : L.Items(L.IndexOf(Pin))) return In;
  std::string List;
  for (int I = 0; I < L.Count(); ++I)
    if (auto* In = L.Items(I))
      List += (List.empty() ? "" : ", ") + std::to_string(In->PinCode()) + " " + In->Name + " (" +
              In->PinName() + ")";
  PrintError("no remote input " + Pin + "; inputs: " + (List.empty() ? "none" : List));
  return nullptr;
}

int RunRemote(const TCliOptions& Options) {
  const std::vector<std::string>& A = Options.Args;
  // With no arguments, Sub is empty and matches no case, so the usage line is printed.
  const std::string Sub = A.empty() ? "" : A[0];
  // status, on and off take nothing more; din takes an optional byte; ain needs a pin and takes an
  // optional value.
  const bool Fits = ((Sub == "status" || Sub == "on" || Sub == "off") && A.size() == 1) ||
                    (Sub == "din" && A.size() <= 2) ||
                    (Sub == "ain" && (A.size() == 2 || A.size() == 3));
  if (!Fits) {
    PrintError(RemoteUsage);
    return exUsage;
  }
  // Numbers are checked before the module is asked anything.
  std::optional<uint8_t> Byte;
  std::optional<int32_t> Value;
  int32_t N;
  if (Sub == "din" && A.size() == 2) {
    // Only 0..255 fits the byte, so "300" or "-1" is refused here, before the module is contacted.
    if (!TryStrToInt(A[1], N) || N < 0 || N > 255) {
      PrintError("the digital input byte must be an integer 0..255, not '" + A[1] + "'");
      return exUsage;
    }
    Byte = static_cast<uint8_t>(N);
  }
  if (Sub == "ain" && A.size() == 3) {
    if (!TryStrToInt(A[2], N)) {
      PrintError("'" + A[2] + "' is not an integer");
      return exUsage;
    }
    Value = N;
  }

  TCliSession Session(Options);
  // The module is identified before RemoteCtrlSupported is consulted, and a failed identification
  // returns its own code.
  if (int Code = Session.Identify(); Code != exDone) return Code;
  TVDXModCommProt& P = Session.Prot();
  if (!P.RemoteCtrlSupported()) {
    std::string Name;
    P.GetModuleName(Name);
    PrintError("the module " + Name + " has no remote control");
    return exLinkFailed;
  }
  if (Sub == "status") return Status(Options, P);
  if (Sub == "on" || Sub == "off") return Switch(Options, P, Sub == "on");
  if (Sub == "din") return DigitalInputs(Options, P, Byte);
  // Only "ain" reaches this line, and Fits guarantees that A[1], the pin, exists.
  return AnalogInput(Options, P, A[1], Value);
}

}  // namespace vdx::cli
