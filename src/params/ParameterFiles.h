// The module's parameter set in files, on a protocol component: the legacy parameter file
// (".par") and the command list file (".vdx"), exported, imported and loaded offline. The
// questions of an import are the component's events, raised through it. FileError tells why the
// last operation failed ("" when it did not).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vdx {

class TVDXModCommProt;

// Results of the parameter file imports.
enum TImportResult : uint8_t {
  irDone = 0,         // done, also when nothing had to be done
  irNoModule = 2,     // no module identified and no offline list loaded
  irOtherModule = 3,  // the file does not match the identified module
  irNotUsable = 4,    // the file is not a usable parameter file
};

// What the last parameter file import did not bring into the module, beside its result code.
struct TImportReport {
  std::vector<std::string> NotInModule;  // names the file holds that the module lacks
  std::vector<std::string> NotWritten;   // writes the module refused or did not answer
  std::vector<std::string> NotTaken;     // answered writes the module reads back otherwise
  bool LinkLost = false;                 // the link was lost during the import
  bool ReadBackFailed = false;           // the values could not be read back afterwards

  // Every value the module has a parameter for is in the module.
  bool Complete() const {
    return NotWritten.empty() && NotTaken.empty() && !LinkLost && !ReadBackFailed;
  }
  // What the user is told about the values that did not reach the module, one line each;
  // empty when Complete. Names the module lacks are told by OnParaDownloadError.
  std::vector<std::string> ProblemLines() const;
};

// What the user is told of a file operation, the same in the window and in vdxctl.
extern const char* const NoModuleText;           // "It was no module identified!"
extern const char* const FileNotCompatibleText;  // a file of another module
// The message of an import's result; "" for irDone. ParFile: a legacy parameter file.
std::string ImportResultText(TImportResult Result, bool ParFile);
// 'Data saved in "FILE"', FileName as it is to be shown.
std::string DataSavedText(const std::string& FileName);
// The module's identification text of a ".par" file's first line: without every "CMD>" and
// "ID" in it, trimmed.
std::string ParIdText(const std::string& Line);

// Why a module of an export of several modules was left out.
enum TJointRefusal : uint8_t {
  jrNone,        // saved, or the file could not be written
  jrIncomplete,  // its data are not complete
  jrSameId,      // an earlier module of the export has its ID
  jrInFile,      // the file holds its ID and it was not to be replaced
};

// One module of an export of several modules into one command list file.
struct TJointExportEntry {
  TVDXModCommProt* Prot = nullptr;
  bool Saved = false;
  TJointRefusal Kind = jrNone;
  std::string Refusal{};  // why the module was left out, in words
};

// Stores the modules of Entries in the command list file FileName with one lock and one write,
// each under its own ID, the file's other modules kept. Left out, with Refusal saying why: a
// module whose data are incomplete, one whose ID an earlier entry has, and, unless Replace, one
// whose ID the file holds already. False with Error set when the file could not be written (no
// entry is then saved); true also when every entry was left out (the file is then untouched).
bool ExportVdxModules(const std::string& FileName, std::vector<TJointExportEntry>& Entries,
                      bool Replace, std::string& Error);

class TParameterFiles {
 public:
  explicit TParameterFiles(TVDXModCommProt& Prot) : FProt(Prot) {}
  TVDXModCommProt& Prot() const { return FProt; }

  // True when the lists hold a module's complete data, as both exports want them; otherwise
  // FileError says why (no module identified, or its identification failed or was broken off).
  bool DataComplete();
  // Writes the legacy parameter file (".par") of the identified module.
  bool ExportParFile(const std::string& FileName);
  // Reads a legacy parameter file and applies it; Force skips the module name test.
  TImportResult ImportParFile(const std::string& FileName, bool Force);
  // Stores the command lists and values as the module's data in a command list file (".vdx");
  // asks OnInfoMsg before overwriting the module's data already in the file. Lists loaded
  // offline are stored as the module's element was loaded, with only the values changed.
  bool ExportVdxFile(const std::string& FileName);
  // Writes the values a command list file holds for the module into the parameters and, when
  // connected, into the module. EntryId, when given, names the file's module to take instead
  // of the identified module's own (letter case aside); nothing is asked then.
  TImportResult ImportVdxFile(const std::string& FileName, const std::string& EntryId = {});
  // What the last ImportVdxFile or ImportParFile left undone.
  const TImportReport& ImportReport() const { return FImportReport; }
  // With the port closed: takes a module's command lists from a command list file.
  bool LoadOfflineCmdList(const std::string& FileName);
  const std::string& FileError() const { return FFileError; }

 private:
  TVDXModCommProt& FProt;
  std::string FFileError;
  TImportReport FImportReport;
};

}  // namespace vdx
