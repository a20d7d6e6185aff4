// The command list file (".vdx"): an XML document holding, per module, its four command lists
// with their definitions and values, on libxml2.
#pragma once

#include <libxml/tree.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vdx {

class TModCommandList;
class TModCtrlCommand;
class TModProcessData;
class TModStatusInfoData;
class TModRemoteCtrlCommandList;

// An XML document with a fixed root element name and a version attribute.
class TXMLBaseDOM {
 public:
  explicit TXMLBaseDOM(const std::string& RootName = "Default");
  virtual ~TXMLBaseDOM();
  TXMLBaseDOM(const TXMLBaseDOM&) = delete;
  TXMLBaseDOM& operator=(const TXMLBaseDOM&) = delete;

  // Clears the document and builds the empty one: declaration with ISO-8859-1, the root element
  // with version="1.0".
  void NewDocument();
  const std::string& RootName() const { return FRootName; }
  void SetRootName(const std::string& Name);

  // False when the file does not exist or cannot be parsed (the document is then empty).
  virtual bool LoadFromFile(const std::string& FileName);
  // Writes the document indented in its encoding, atomically; false when that fails.
  virtual bool SaveToFile(const std::string& FileName);

  // Why the last operation failed, in words for the user ("" after success).
  const std::string& FileError() const { return FFileError; }

 protected:
  xmlDocPtr FDocument = nullptr;
  std::string FFileError;

 private:
  std::string FRootName;
};

class TVDXCmdDOM : public TXMLBaseDOM {
 public:
  // The lists are not owned; pass only the parameter list when the others are not needed.
  explicit TVDXCmdDOM(TModCommandList* CmdList, TModProcessData* ProcessData = nullptr,
                      TModStatusInfoData* StatusInfo = nullptr,
                      TModRemoteCtrlCommandList* RemoteCtrlList = nullptr);

  // Also checks the root element name and version="1.0".
  bool LoadFromFile(const std::string& FileName) override;

  // Appends the ID of every module of the file; true when IdList then holds at least one.
  bool GetModuleIds(const std::string& FileName, std::vector<std::string>* IdList);
  // Whether the file holds module Id, compared without regard to case.
  bool ModuleIdExists(const std::string& FileName, const std::string& Id);
  // Replaces the four lists by module Id's command lists (X.A.VO. parameters are dropped).
  // True only when the module's remote-control section exists.
  bool LoadModule(const std::string& FileName, const std::string& Id);
  // What the last successful LoadModule read, for SaveLoadedModule: the file it came from (links
  // followed) and its "Modul" element as XML text; empty otherwise.
  const std::string& LoadedModule() const { return FLoadedModule; }
  // Writes module Id's stored values into the parameter list; names the list lacks go to
  // ErrList. No change events.
  bool ApplyModuleValues(const std::string& FileName, const std::string& Id,
                         std::vector<std::string>* ErrList);
  // Stores the four lists as module Id's data, keeping the file's other modules. An existing
  // file that is not a command list file is left untouched and the save fails.
  // Another update of the same file by another program or thread waits for this one (up to
  // FileLockTimeout, then the save fails saying the file is locked).
  bool SaveModule(const std::string& FileName, const std::string& Id);
  // Stores module Id as LoadedModule (text of LoadedModule()) holds it, with only the values of
  // the parameter list changed: the elements loading skipped (maker-only parameters, control
  // commands, empty or unknown elements) stay as they are. Into the file it came from, the
  // changed values go into the module as the file holds it at the time of the save, so that a
  // change another program saved meanwhile stays. Needs the parameter list that was loaded with
  // it; fails when the list no longer pairs up with the element. Otherwise as SaveModule.
  bool SaveLoadedModule(const std::string& FileName, const std::string& Id,
                        const std::string& LoadedModule);
  // Stores several modules, each with the four lists of its own DOM under its ID, in one
  // locked read and one write of FileName, keeping the file's other modules. The IDs must
  // differ. False with Error set when the file stays as it was.
  static bool SaveModules(const std::string& FileName,
                          const std::vector<std::pair<std::string, TVDXCmdDOM*>>& Modules,
                          std::string& Error);

 private:
  // A parameter as the loaded element held it, and the list's command it became.
  struct TLoadedValues {
    std::unique_ptr<TModCtrlCommand> Loaded;
    const TModCtrlCommand* Now;
  };
  // The "CCmd" elements of Modul paired in order with the parameter list; false when they do
  // not pair up.
  bool PairWithList(xmlNodePtr Modul, std::vector<TLoadedValues>& Values) const;
  // Writes each parameter's values that differ from the loaded ones into its "CCmd" element of
  // Modul; false when one has none there.
  static bool WriteChangesInto(xmlNodePtr Modul, const std::vector<TLoadedValues>& Values);
  // The locked read-modify-write of FileName with module Id filled by Fill; when Fill returns
  // false (with the reason in FileError), the file stays as it was.
  bool SaveInto(const std::string& FileName, const std::string& Id,
                const std::function<bool(xmlNodePtr Modul)>& Fill);
  // Fills Modul with the four lists as module Id's data; false when a list is missing.
  bool FillModule(xmlNodePtr Modul, const std::string& Id);
  // Fills a module's element; false (with the reason in the error) when it could not.
  using TModuleFill = std::function<bool(xmlNodePtr Modul)>;
  // The locked read-modify-write of FileName (root element Root) with each module of Fills
  // filled; when one fill fails, the file stays as it was.
  static bool SaveAll(const std::string& FileName, const std::string& Root,
                      const std::vector<std::pair<std::string, TModuleFill>>& Fills,
                      std::string& Error);

  std::string FLoadedModule;

  TModCommandList* FCmdList;
  TModProcessData* FProcessData;
  TModStatusInfoData* FStatusInfo;
  TModRemoteCtrlCommandList* FRemoteCtrlList;
};

}  // namespace vdx
