// vdxctl export and import: a module's parameter set to and from a command list file (".vdx")
// or a legacy parameter file (".par"), with the desktop tool's messages.
#include <cstdio>

#include "cli/CliSession.h"
#include "cli/Commands.h"
#include "cli/FileQuestions.h"
#include "cli/FileSteps.h"
#include "cli/PortGroup.h"
#include "params/ParameterFiles.h"

namespace vdx::cli {

namespace {

// Tells the result of an import in the desktop tool's words; returns the exit code. Values the
// module refused or did not take, or a link lost on the way, make a done import a failure.
int ReportImport(const TParameterFiles& Files, const std::string& ModuleId,
                 const TFileQuestions& Questions, const std::string& FileName, TFileKind Kind,
                 TImportResult Result, bool OnSeveralPorts) {
  const std::string FileError = WithFileName(Files.FileError(), FileName);
  switch (Result) {
    case irDone: {
      const std::vector<std::string> Undone = Files.ImportReport().ProblemLines();
      for (const auto& Line : Undone) PrintError(Line);
      return Undone.empty() ? exDone : exLinkFailed;
    }
    case irNoModule:
      PrintError(ImportResultText(Result, Kind == TFileKind::Par));
      return exLinkFailed;
    case irOtherModule:
      if (Kind == TFileKind::Par) {
        PrintError(std::string(FileNotCompatibleText) + " Use --force to load it.");
      } else {
        PrintError(FileNotCompatibleText);
        // The module's data that could not be taken (held twice, say), as diff words it.
        if (!FileError.empty()) PrintError(FileError);
        // On several ports --module would load one entry into every module: no such advice.
        if (Questions.OtherModuleDeclined() && OnSeveralPorts)
          PrintError(FileNameText(FileName) + " holds no data for module " + ModuleId);
        else if (Questions.OtherModuleDeclined())
          PrintError(FileNameText(FileName) + " holds no data for module " + ModuleId +
                         "; name the module to load with --module ID:",
                     ModulesOfFile(FileName));
      }
      return exLinkFailed;
    default:
      PrintError(ImportResultText(Result, Kind == TFileKind::Par));
      if (!FileError.empty()) PrintError(FileError);
      return exLinkFailed;
  }
}

}  // namespace

int RunExport(const TCliOptions& Options) {
  std::string FileName;
  TFileKind Kind;
  if (!TakeFileArgument(Options, "usage: vdxctl export FILE", FileName, Kind)) return exUsage;
  // A name with fields is known once the module is; a joint export's file was checked before.
  const bool PerModule = HasFileNameFields(FileName);
  if (!PerModule && !JointExport())
    if (int Code = CheckExportTarget(FileName, Kind); Code != exDone) return Code;
  TCliSession Session(Options);
  if (int Code = Session.Identify(); Code != exDone) return Code;
  TVDXModCommProt& P = Session.Prot();
  if (JointExport()) {
    ShowStep("waiting for the other modules");
    std::string Refusal;
    const int Code = SaveInJointExport(P, Refusal);
    if (Code == exDone)
      PrintLine(Out(), DataSavedText(FileNameText(FileName)));
    else
      PrintError(WithFileName(Refusal, FileName));
    return Code;
  }
  if (PerModule) {
    FileName = FillFileNameFields(FileName, P, Session.PortName());
    if (int Code = CheckExportTarget(FileName, Kind); Code != exDone) return Code;
    std::string Refusal;
    if (!ClaimExportFile(FileName, Kind == TFileKind::Vdx ? P.ModuleId() : "", Refusal)) {
      PrintError(Refusal);
      return exLinkFailed;
    }
  }
  ShowStep("writing the file");
  TFileQuestions Questions(P, Options);
  return SaveModuleFile(P, Questions, FileName, Kind);
}

// A file that cannot be read at all is a file error (3) found before the port is opened; one
// that is read but does not fit the module, or that the module refuses, is told with the
// desktop tool's message and exit code 1.
int RunImport(const TCliOptions& Options) {
  std::string FileName;
  TFileKind Kind;
  if (!TakeModuleFileArgument(Options, "usage: vdxctl import FILE [--force] [--module ID]",
                              FileName, Kind))
    return exUsage;
  if (int Code = CheckReadable(FileName); Code != exDone) return Code;
  TCliSession Session(Options);
  if (int Code = Session.Identify(); Code != exDone) return Code;
  TVDXModCommProt& P = Session.Prot();
  TFileQuestions Questions(P, Options);
  if (TChoiceProblem Problem = Questions.ModuleOptionProblem(FileName); !Problem.Text.empty()) {
    PrintError(Problem.Text, Problem.Ids);
    return exUsage;
  }
  TParameterFiles Files(P);
  ShowStep("writing the values");
  const TImportResult Result = Kind == TFileKind::Vdx
                                   ? Files.ImportVdxFile(FileName, Questions.EntryForEveryModule())
                                   : Files.ImportParFile(FileName, Options.Force);
  if (TChoiceProblem Problem = Questions.ChoiceProblem(FileName); !Problem.Text.empty()) {
    PrintError(Problem.Text, Problem.Ids);
    return exUsage;
  }
  return ReportImport(Files, P.ModuleId(), Questions, FileName, Kind, Result, Options.Unattended);
}

}  // namespace vdx::cli
