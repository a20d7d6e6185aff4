// vdxctl diff: the module's parameters beside the ones a ".vdx" module or a ".par" file holds,
// as the desktop tool's compare dialog shows them. Exit code 0 when equal, 4 when they differ.
#include <cstdio>

#include "cli/CliSession.h"
#include "cli/Commands.h"
#include "cli/Console.h"
#include "cli/FileQuestions.h"
#include "cli/FileSteps.h"
#include "cli/Json.h"
#include "cli/PortGroup.h"
#include "cli/TextTable.h"
#include "params/ParameterComparison.h"

namespace vdx::cli {

namespace {

// A side's value text in JSON: null when the side lacks the parameter.
void SideValue(TJsonWriter& J, const char* Key, bool Present, const std::string& Text) {
  J.Key(Key);
  if (Present)
    J.Value(Text);
  else
    J.Null();
}

void PrintJson(const TVDXModCommProt& P, const TCompareFile& File, const TParameterComparison& C) {
  TJsonWriter J;
  J.BeginObject();
  // The file is the caller's own argument; its name is not repeated (the writer takes Latin-1
  // texts, a file name may be UTF-8).
  J.Key("module").Value(P.ModuleId()).Key("fileModule").Value(File.ModuleId());
  J.Key("equal").Value(C.Equal()).Key("differences").Value(C.DifferenceCount());
  J.Key("parameters").BeginArray();
  for (const TCompareRow& Row : C.Rows) {
    J.BeginObject().Key("name").Value(Row.Name).Key("state").Value(CompareStateText(Row.State));
    SideValue(J, "module", Row.State != csOnlyInFile && Row.State != csNotReadable, Row.ModuleText);
    SideValue(J, "file", Row.State != csOnlyInModule, Row.FileText);
    J.Key("details").BeginArray();
    for (const TCompareDetail& D : Row.Details)
      J.BeginObject()
          .Key("at")
          .Value(D.Where)
          .Key("module")
          .Value(D.ModuleText)
          .Key("file")
          .Value(D.FileText)
          .EndObject();
    J.EndArray().EndObject();
  }
  J.EndArray();
  J.Key("notReadable").Value(C.NotReadableCount()).EndObject();
  std::fprintf(Out(), "%s\n", J.Text().c_str());
}

void PrintReadable(const TVDXModCommProt& P, const TCompareFile& File,
                   const TParameterComparison& C) {
  PrintLine(Out(), "Module: " + P.ModuleId());
  PrintLine(Out(), "File:   " + FileNameText(File.FileName()) + " (" + File.ModuleId() + ")");
  TTextTable Table({"NAME", "MODULE", "FILE", "STATE", "WHERE"});
  for (const TCompareRow& Row : C.Rows)
    Table.AddRow(
        {Row.Name, Row.ModuleText, Row.FileText, CompareStateText(Row.State), Row.WhereText()});
  Table.Print(Out());
  const size_t Total = C.Rows.size();
  const int Unknown = C.NotReadableCount();
  const std::string NotRead = Unknown ? "; " + std::to_string(Unknown) + " not readable" : "";
  if (!C.Equal())
    std::fprintf(Out(), "%d of %zu parameters differ%s\n", C.DifferenceCount(), Total,
                 NotRead.c_str());
  else if (Unknown)
    std::fprintf(Out(), "equal: %zu of %zu parameters%s\n", Total - static_cast<size_t>(Unknown),
                 Total, NotRead.c_str());
  else
    std::fprintf(Out(), "equal: %zu parameters\n", Total);
}

}  // namespace

// A file that cannot be read is a file error (3) found before the port is opened; a module ID
// that names none of the file's modules is a usage error (2); a file without data for the
// module (no --module) or of another module type is refused as the import refuses it (1).
int RunDiff(const TCliOptions& Options) {
  std::string FileName;
  TFileKind Kind;
  if (!TakeModuleFileArgument(Options, "usage: vdxctl diff FILE [--module ID] [--json]", FileName,
                              Kind))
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
  TCompareFile File;
  const TCompareFile::TLoadResult Result = File.Load(P, FileName, Questions.EntryForEveryModule());
  if (TChoiceProblem Problem = Questions.ChoiceProblem(FileName); !Problem.Text.empty()) {
    PrintError(Problem.Text, Problem.Ids);
    return exUsage;
  }
  if (Result != TCompareFile::lrDone) PrintError(WithFileName(File.FileError(), FileName));
  switch (Result) {
    case TCompareFile::lrDone:
      break;
    case TCompareFile::lrNotInFile:
      if (Questions.OtherModuleDeclined() && !Options.Unattended)
        PrintError("name the file's module to compare with --module ID:", ModulesOfFile(FileName));
      return exLinkFailed;
    case TCompareFile::lrNotUsable:
      return exFileFailed;
    case TCompareFile::lrNoModule:
      return exLinkFailed;
  }
  const TParameterComparison C = CompareParameters(P.CmdList(), File.Parameters());
  if (Options.Json)
    PrintJson(P, File, C);
  else
    PrintReadable(P, File, C);
  if (C.Equal()) return exDone;
  ReportResult("differs");
  return exDiffer;
}

}  // namespace vdx::cli
