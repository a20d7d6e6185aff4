/*
 * Lets the protocol component's questions during a file operation be answered from the command
 * line instead of by dialogs. The constructor installs handlers on the protocol object, and they
 * record what was asked and answered in the member fields. After the import or export,
 * OverwriteRefusal and ChoiceProblem turn those records into messages. So an object must exist
 * before the operation runs and be queried only after it. ModuleOptionProblem reads the file
 * itself and can be called before any import.
 */
#include "cli/FileQuestions.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "base/TextUtil.h"
#include "cli/CliSession.h"
#include "cli/Console.h"
#include "cli/FileSteps.h"
#include "params/XmlNodes.h"

namespace vdx::cli {

namespace {

// Values written to the Result of an info message: ResultOk accepts the question, ResultCancel
// declines it.
constexpr int ResultOk = 1;
constexpr int ResultCancel = 2;

}  // namespace

TFileQuestions::TFileQuestions(TVDXModCommProt& Prot, const TCliOptions& Options)
    : FProt(Prot), FYes(Options.Yes), FUnattended(Options.Unattended), FModule(Options.Module) {
  // The handlers capture this, so they must not be called after the object is gone; the destructor
  // clears them for that reason.
  Prot.OnInfoMsg = [this](TVDXModCommProt& Sender, TVDXCommProtMsgKind Kind, int& Result) {
    if (Kind == cpmkImpFktOverWriteQuestion) {
      Result = AskOverwrite(Sender.ModuleId()) ? ResultOk : ResultCancel;
    } else {
      // Another module's data are taken only when the command line names one.
      Result = FModule ? ResultOk : ResultCancel;
      // Every info message other than the overwrite question is answered here, and each such
      // answer resets FOtherModuleDeclined.
      FOtherModuleDeclined = !FModule;
    }
  };
  Prot.OnModIdSelRequest = [this](TVDXModCommProt&, const std::vector<std::string>& Ids,
                                  int& SelIdx) { SelIdx = ChooseModule(Ids); };
  // The desktop tool's message, its names on one line.
  Prot.OnParaDownloadError = [](TVDXModCommProt&, const std::vector<std::string>& Names) {
    PrintError("The commands " + JoinTexts(Names, ", ") + " are not valid!");
  };
}

// Leaving any handler set would let a later file operation call into a destroyed object.
TFileQuestions::~TFileQuestions() {
  FProt.OnInfoMsg = nullptr;
  FProt.OnModIdSelRequest = nullptr;
  FProt.OnParaDownloadError = nullptr;
}

// FOverwriteId and FOverwrite keep the question and its answer for OverwriteRefusal. --yes is
// checked first, so it wins even when unattended or without a terminal.
bool TFileQuestions::AskOverwrite(const std::string& ModuleId) {
  FOverwriteId = ModuleId;
  if (FYes) {
    FOverwrite = owYes;
    return true;
  }
  // With standard input redirected from a pipe or file, no prompt is shown and the existing data
  // are kept.
  if (FUnattended || !isatty(STDIN_FILENO)) {
    FOverwrite = owNoTerminal;
    return false;
  }
  FOverwrite =
      AskYes("Do you want to overwrite the existing data for the module: " + ShownText(ModuleId) +
             " ?")
          ? owYes
          : owDeclined;
  return FOverwrite == owYes;
}

// FIds is kept even when no index is chosen, so that ChoiceProblem can list the file's modules.
// Example: Ids {"A1", "a2"} and --module a2 picks index 1 in the exact pass; --module A2 finds
// nothing exact and picks index 1 in the case-insensitive pass. Without --module, -1 is returned
// and the choice counts as failed.
int TFileQuestions::ChooseModule(const std::vector<std::string>& Ids) {
  FIds = Ids;
  int Chosen = -1;
  if (FModule) {
    // The exact ID first, then one that differs only in letter case.
    for (size_t I = 0; I < Ids.size() && Chosen < 0; ++I)
      if (Ids[I] == *FModule) Chosen = static_cast<int>(I);
    for (size_t I = 0; I < Ids.size() && Chosen < 0; ++I)
      if (SameTextNoCase(Ids[I], *FModule)) Chosen = static_cast<int>(I);
  }
  FChoiceFailed = Chosen < 0;
  return Chosen;
}

// Empty for owNotAsked and owYes, so SaveModuleFile then falls back to the file error.
std::string TFileQuestions::OverwriteRefusal(const std::string& FileName) const {
  const std::string Held = FileNameText(FileName) + " already holds module " + FOverwriteId;
  switch (FOverwrite) {
    case owNoTerminal:
      return Held + "; use --yes to overwrite";
    case owDeclined:
      return Held + "; left unchanged";
    default:
      return "";
  }
}

// An empty FIds with no failed choice means no choice was asked. In that case only LoadedId is
// checked: LoadedId "M1" with --module m1 passes, and with --module M2 it gives a refusal listing
// M1.
TChoiceProblem TFileQuestions::ChoiceProblem(const std::string& FileName,
                                             const std::string& LoadedId) const {
  const std::string File = FileNameText(FileName);
  // A file with one module is taken without a choice; --module must still name it.
  if (!FChoiceFailed && FModule && !LoadedId.empty() && FIds.empty() &&
      !SameTextNoCase(LoadedId, *FModule))
    return {"no module " + *FModule + " in " + File + "; it holds:", {LoadedId}};
  if (!FChoiceFailed) return {};
  if (FModule) return {"no module " + *FModule + " in " + File + "; it holds:", FIds};
  return {File + " holds " + std::to_string(FIds.size()) + " modules; choose one with --module ID:",
          FIds};
}

TChoiceProblem TFileQuestions::ModuleOptionProblem(const std::string& FileName) const {
  // Returns no problem for a ".par" file or when --module is absent.
  if (!FModule || FileKindOf(FileName) != TFileKind::Vdx) return {};
  const std::vector<std::string> Ids = ModulesOfFile(FileName);
  const auto Holds = [&Ids](const std::string& Id) {
    return std::any_of(Ids.begin(), Ids.end(),
                       [&Id](const std::string& Each) { return SameTextNoCase(Each, Id); });
  };
  const std::string File = FileNameText(FileName);
  // IDs are compared without regard to letter case, as ChooseModule does in its second pass.
  if (!Holds(*FModule)) return {"no module " + *FModule + " in " + File + "; it holds:", Ids};
  // The identified ID goes through xml::StoredText before it is compared with the IDs read from
  // the file.
  const std::string Identified = xml::StoredText(FProt.ModuleId());
  // On several ports --module names the entry for every module.
  if (!FUnattended && Holds(Identified) && !SameTextNoCase(Identified, *FModule))
    return {File + " holds data for the identified module " + Identified +
                ", which are taken; --module chooses only in a file without them",
            {}};
  return {};
}

}  // namespace vdx::cli
