// vdxctl get and set: one parameter's value, read from the module or written and read back.
#include <cstdio>

#include "base/TextUtil.h"
#include "cli/CliSession.h"
#include "cli/Commands.h"
#include "cli/Console.h"
#include "cli/Json.h"
#include "cli/ParameterLookup.h"
#include "cli/ParameterOutput.h"

namespace vdx::cli {

namespace {

// With --json the parameter is one JSON object on a single line; otherwise ValueLines is split and
// each line goes out through PrintLine.
void PrintParameter(const TCliOptions& Options, const TModBaseCommand& Cmd) {
  if (Options.Json) {
    TJsonWriter J;
    WriteParameterJson(J, Cmd);
    std::fprintf(Out(), "%s\n", J.Text().c_str());
  } else {
    for (const auto& Line : SplitLines(ValueLines(Cmd))) PrintLine(Out(), Line);
  }
}

}  // namespace

// Identify runs before the lookup so that FindParameter searches the connected module's command
// lists; a null result ends the run with exUsage.
int RunGet(const TCliOptions& Options) {
  if (Options.Args.size() != 1) {
    PrintError("usage: vdxctl get NAME");
    return exUsage;
  }
  TCliSession Session(Options);
  if (int Code = Session.Identify(); Code != exDone) return Code;
  const TModCtrlCommand* Cmd = FindParameter(Session.Prot(), Options.Args[0]);
  if (!Cmd) return exUsage;
  // These four command types carry no value, so get refuses them before the readability check is
  // even reached.
  if (Cmd->Type == ctInPara || Cmd->Type == ctNoPara || Cmd->Type == ctAinSPara ||
      Cmd->Type == ctLPara) {
    PrintError(Cmd->Name + " is a control command and has no value");
    return exUsage;
  }
  if (!Cmd->IsReadable()) {
    PrintError(Cmd->Name + " cannot be read (write only)");
    return exUsage;
  }
  PrintParameter(Options, *Cmd);
  return exDone;
}

// The first argument names the parameter and the rest are its values; CheckWrite turns them into
// Writes and returns null when any of them does not fit.
int RunSet(const TCliOptions& Options) {
  if (Options.Args.empty()) {
    PrintError("usage: vdxctl set NAME [VALUE...]");
    return exUsage;
  }
  TCliSession Session(Options);
  if (int Code = Session.Identify(); Code != exDone) return Code;
  TVDXModCommProt& P = Session.Prot();
  std::vector<std::vector<std::string>> Writes;
  const std::vector<std::string> Args(Options.Args.begin() + 1, Options.Args.end());
  TModCtrlCommand* Cmd = CheckWrite(P, Options.Args[0], Args, Writes);
  if (!Cmd) return exUsage;

  // The values go into the local command object first, in CheckWrite's order; WriteParameter then
  // sends that object once, and the output below shows its state afterwards.
  for (const auto& Values : Writes) SetCmdValues(Cmd, &Values);
  const TParameterWrite Written = P.WriteParameter(Cmd);
  switch (Written.Outcome) {
    case woTaken:
      // A control command has no value to show; it was sent and answered.
      if (Writes.empty() && !Options.Json)
        PrintLine(Out(), Cmd->Name + " sent");
      else
        PrintParameter(Options, *Cmd);
      return exDone;
    // The module answered but changed the value, so the shown value is printed and the run still
    // ends with exLinkFailed.
    case woLimited:
      PrintParameter(Options, *Cmd);
      PrintError("the module did not take the value: it limited " + Cmd->Name +
                 " to the value shown");
      return exLinkFailed;
    case woRefused: {
      // The module's own value was read back; one that fits a line is named.
      const bool Named = Written.ValueRead && Cmd->Type != ctCCPara;
      PrintError("the module refused " + Cmd->Name + " (command error)" +
                 (Named ? "; it keeps " + ValueText(*Cmd) : ""));
      return exLinkFailed;
    }
    case woLinkLost:
      PrintError("the link was lost while writing " + Cmd->Name);
      return exLinkFailed;
    // Any outcome not named above is reported as the module not answering.
    default:
      PrintError("the module did not answer when " + Cmd->Name + " was written");
      return exLinkFailed;
  }
}

}  // namespace vdx::cli
