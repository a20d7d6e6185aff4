#include <cstdio>

#include "cli/CliSession.h"
#include "cli/Commands.h"
#include "cli/Console.h"
#include "cli/Json.h"
#include "cli/TextOutput.h"
#include "comm/Exchange.h"

namespace vdx::cli {

int RunPassword(const TCliOptions& Options) {
  if (Options.Args.size() != 1) {
    PrintError("usage: vdxctl password TEXT");
    return exUsage;
  }
  // A CR or another control character would end the command line early and start another
  // command; the core would not send it either.
  if (!IsCommandLineText(Options.Args[0])) {
    PrintError("a password with control characters is not sent: '" + Options.Args[0] + "'");
    return exUsage;
  }
  TCliSession Session(Options);
  if (int Code = Session.Connect(); Code != exDone) return Code;
  const bool Accepted = Session.Prot().SendPassword(Options.Args[0]);
  if (Options.Json)
    std::fprintf(
        Out(), "%s\n",
        TJsonWriter().BeginObject().Key("accepted").Value(Accepted).EndObject().Text().c_str());
  else
    std::fprintf(Out(), "%s\n", Accepted ? "password accepted" : "password not accepted");
  return Accepted ? exDone : exLinkFailed;
}

}  // namespace vdx::cli
