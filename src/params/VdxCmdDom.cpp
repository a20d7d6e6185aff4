/*
 * Reads and writes command list files, XML documents handled with libxml2, for a module's four
 * command lists. TXMLBaseDOM owns one document, and a failed load puts an empty document in its
 * place. TVDXCmdDOM holds pointers to the lists it fills and saves, and reads files through
 * TVdxFileReader, which copies out one module's element by ID. LoadModule fills all four lists and
 * records the source file with the element's text, while ApplyModuleValues only sets the values of
 * existing parameters. Every save goes through SaveAll, which locks the file, rebuilds the wanted
 * module elements through fill callbacks and writes the whole text at once; SaveLoadedModule uses
 * the record to write back only the changed values.
 */
#include "params/VdxCmdDom.h"

#include <libxml/parser.h>

#include <memory>
#include <typeinfo>

#include "base/AtomicFile.h"
#include "base/FileLock.h"
#include "base/TextUtil.h"
#include "comm/ModCommandLists.h"
#include "params/VdxCmdElements.h"
#include "params/VdxFileReader.h"
#include "params/XmlFile.h"
#include "params/XmlNodes.h"

namespace vdx {

namespace {

const char* const NewEncoding = "ISO-8859-1";

// A document without a root element: what is left after a failed load.
xmlDocPtr EmptyDocument() {
  xmlDocPtr Doc = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
  Doc->encoding = xmlStrdup(reinterpret_cast<const xmlChar*>(NewEncoding));
  return Doc;
}

// This is the deleter for TDoc, which owns the module copies from CopyModule and the document
// parsed in SaveLoadedModule, so each is freed on every return path.
struct TDocFree {
  void operator()(xmlDocPtr D) const { xmlFreeDoc(D); }
};
using TDoc = std::unique_ptr<xmlDoc, TDocFree>;

// The element and its contents as XML text (UTF-8).
std::string NodeText(xmlNodePtr Node) {
  xmlBufferPtr Buffer = xmlBufferCreate();
  // With level 0 and format 0 the element is dumped without added indentation, and the buffer is
  // freed once its content has been copied.
  xmlNodeDump(Buffer, Node->doc, Node, 0, 0);
  std::string Text(reinterpret_cast<const char*>(xmlBufferContent(Buffer)),
                   static_cast<size_t>(xmlBufferLength(Buffer)));
  xmlBufferFree(Buffer);
  return Text;
}

}  // namespace

// --- TXMLBaseDOM

TXMLBaseDOM::TXMLBaseDOM(const std::string& RootName) : FRootName(RootName) {
  xmlInitParser();
  NewDocument();
}

TXMLBaseDOM::~TXMLBaseDOM() { xmlFreeDoc(FDocument); }

void TXMLBaseDOM::NewDocument() {
  xmlFreeDoc(FDocument);
  FDocument = EmptyDocument();
  // The root is named after FRootName, converted from Latin-1 for XML, and carries version "1.0",
  // the version TVDXCmdDOM::LoadFromFile demands.
  xmlNodePtr Root =
      xmlNewDocNode(FDocument, nullptr,
                    reinterpret_cast<const xmlChar*>(xml::Latin1ToXml(FRootName).c_str()), nullptr);
  xmlDocSetRootElement(FDocument, Root);
  xml::SetAttr(Root, "version", "1.0");
}

void TXMLBaseDOM::SetRootName(const std::string& Name) {
  FRootName = Name;
  // Changing the name discards the current document and starts a new, empty one.
  NewDocument();
}

bool TXMLBaseDOM::LoadFromFile(const std::string& FileName) {
  FFileError.clear();
  xmlFreeDoc(FDocument);
  FDocument = xml::ReadXmlFile(FileName, FFileError);
  if (FDocument) return true;
  // On failure FFileError keeps ReadXmlFile's reason, and an empty document takes the place of the
  // old one.
  FDocument = EmptyDocument();
  return false;
}

bool TXMLBaseDOM::SaveToFile(const std::string& FileName) {
  FFileError.clear();
  return xml::WriteXmlFile(FDocument, FileName, FFileError);
}

// --- TVDXCmdDOM

TVDXCmdDOM::TVDXCmdDOM(TModCommandList* CmdList, TModProcessData* ProcessData,
                       TModStatusInfoData* StatusInfo, TModRemoteCtrlCommandList* RemoteCtrlList)
    : TXMLBaseDOM("Xavo-ModulCmdList"),
      FCmdList(CmdList),
      FProcessData(ProcessData),
      FStatusInfo(StatusInfo),
      FRemoteCtrlList(RemoteCtrlList) {}

bool TVDXCmdDOM::LoadFromFile(const std::string& FileName) {
  if (!TXMLBaseDOM::LoadFromFile(FileName)) return false;
  xmlNodePtr Root = xmlDocGetRootElement(FDocument);
  const std::string Name = xml::ElementName(Root);
  const auto Version = xml::GetAttr(Root, "version");
  // A file that parses but has another root name, or a version other than "1.0", is refused with
  // the reason, and the document is reset as after a failed parse.
  if (Name != RootName())
    FFileError = FileName + " is not a command list file: its root element is \"" + Name + "\"";
  else if (Version != "1.0")
    FFileError = FileName + " is not a command list file of version 1.0: " +
                 (Version ? "its version is \"" + *Version + "\"" : "it has no version");
  else
    return true;
  xmlFreeDoc(FDocument);
  FDocument = EmptyDocument();
  return false;
}

bool TVDXCmdDOM::GetModuleIds(const std::string& FileName, std::vector<std::string>* IdList) {
  FFileError.clear();
  TVdxFileReader Reader;
  // The file is read before IdList is checked, so a read error wins. The IDs are appended to what
  // IdList already holds, and an empty result is a failure.
  if (!Reader.Read(FileName, RootName(), FFileError)) return false;
  if (!IdList) {
    FFileError = "no list for the module IDs";
    return false;
  }
  for (auto& Id : Reader.ModuleIds()) IdList->push_back(std::move(Id));
  if (IdList->empty()) FFileError = FileName + " holds no module";
  return !IdList->empty();
}

bool TVDXCmdDOM::ModuleIdExists(const std::string& FileName, const std::string& Id) {
  std::vector<std::string> Ids;
  // Failures are not told apart: an unreadable file simply holds no IDs. Id is compared in its
  // stored form, letter case aside.
  GetModuleIds(FileName, &Ids);
  for (const auto& Each : Ids)
    if (SameTextNoCase(Each, xml::StoredText(Id))) return true;
  return false;
}

bool TVDXCmdDOM::LoadModule(const std::string& FileName, const std::string& Id) {
  FFileError.clear();
  FLoadedModule.clear();
  if (!FCmdList || !FProcessData || !FStatusInfo || !FRemoteCtrlList) {
    FFileError = "a module needs all four command lists to be loaded";
    return false;
  }
  TVdxFileReader File;
  // The lists are cleared only once the file reads. A failure after that, a missing module or a
  // missing RemoteCtrl section, leaves them empty or partly filled.
  if (!File.Read(FileName, RootName(), FFileError)) return false;
  FCmdList->Clear();
  FProcessData->Clear();
  FStatusInfo->Clear();
  FRemoteCtrlList->Clear();
  const TDoc Copy(File.CopyModule(Id, FFileError));
  if (!Copy) return false;
  xmlNodePtr Modul = xmlDocGetRootElement(Copy.get());

  TVdxElementReader Reader;
  // The Commands, ProzessData and StatusInfo sections may be missing and then give empty lists;
  // only RemoteCtrl is required.
  if (xmlNodePtr Commands = xml::FirstDescendant(Modul, "Commands"))
    for (xmlNodePtr E : xml::ChildElements(Commands, "CCmd")) {
      auto Cmd = Reader.ReadParam(E);
      // Maker-only parameters are never offered offline.
      if (Cmd && !(Cmd->GCode & gbXAVO)) FCmdList->Add(std::move(Cmd));
    }
  if (xmlNodePtr Section = xml::FirstDescendant(Modul, "ProzessData"))
    for (xmlNodePtr E : xml::ChildElements(Section, "PCmd")) FProcessData->Add(Reader.ReadProc(E));
  if (xmlNodePtr Section = xml::FirstDescendant(Modul, "StatusInfo"))
    for (xmlNodePtr E : xml::ChildElements(Section, "SCmd")) FStatusInfo->Add(Reader.ReadStatus(E));
  xmlNodePtr Remote = xml::FirstDescendant(Modul, "RemoteCtrl");
  if (!Remote) {
    FFileError = "module \"" + Id + "\" in " + FileName + " has no remote control section";
    return false;
  }
  for (xmlNodePtr E : xml::ChildElements(Remote, "RCmd"))
    FRemoteCtrlList->Add(Reader.ReadRemote(E));
  // This is the record SaveLoadedModule splits: ReplacedFile(FileName), a NUL, then the element's
  // text.
  FLoadedModule = ReplacedFile(FileName) + '\0' + NodeText(Modul);
  return true;
}

bool TVDXCmdDOM::ApplyModuleValues(const std::string& FileName, const std::string& Id,
                                   std::vector<std::string>* ErrList) {
  FFileError.clear();
  // ErrList is cleared first. CCmd elements without a Name are passed over, and names the list
  // lacks, or that are not control commands, go into ErrList.
  if (ErrList) ErrList->clear();
  if (!FCmdList) {
    FFileError = "no parameter list to apply the values to";
    return false;
  }
  TVdxFileReader File;
  if (!File.Read(FileName, RootName(), FFileError)) return false;
  const TDoc Copy(File.CopyModule(Id, FFileError));
  if (!Copy) return false;
  xmlNodePtr Commands = xml::FirstDescendant(xmlDocGetRootElement(Copy.get()), "Commands");
  if (!Commands) {
    FFileError = "module \"" + Id + "\" in " + FileName + " has no parameter section";
    return false;
  }

  TVdxElementReader Reader;
  for (xmlNodePtr E : xml::ChildElements(Commands, "CCmd")) {
    const auto Name = xml::GetAttr(E, "Name");
    if (!Name) continue;
    auto* Cmd = dynamic_cast<TModCtrlCommand*>(FCmdList->Objects(FCmdList->IndexOf(*Name)));
    if (!Cmd) {
      if (ErrList) ErrList->push_back(*Name);
      continue;
    }
    // The list command's class decides how the values are read; no limits, no change events.
    if (xmlNodePtr Para = xml::FirstDescendant(E, "Para")) Reader.ReadValues(Para, *Cmd);
  }
  return true;
}

namespace {
const char* const FourListsNeededText = "a module needs all four command lists to be saved";
}  // namespace

bool TVDXCmdDOM::FillModule(xmlNodePtr Modul, const std::string& Id) {
  if (!FCmdList || !FProcessData || !FStatusInfo || !FRemoteCtrlList) {
    FFileError = FourListsNeededText;
    return false;
  }
  // The children are replaced and the other attributes kept; the four sections are written in the
  // order and under the names LoadModule reads.
  xml::RemoveChildren(Modul);
  xml::SetAttr(Modul, "ID", Id);
  xmlNodePtr Commands = xml::AppendElement(Modul, "Commands");
  for (int I = 0; I < FCmdList->Count(); ++I) WriteParamElement(Commands, FCmdList->Objects(I));
  xmlNodePtr Section = xml::AppendElement(Modul, "ProzessData");
  for (int I = 0; I < FProcessData->Count(); ++I)
    if (auto* Cmd = FProcessData->Items(I)) WriteProcElement(Section, *Cmd);
  Section = xml::AppendElement(Modul, "StatusInfo");
  for (int I = 0; I < FStatusInfo->Count(); ++I)
    if (auto* Cmd = FStatusInfo->Items(I)) WriteStatusElement(Section, *Cmd);
  Section = xml::AppendElement(Modul, "RemoteCtrl");
  for (int I = 0; I < FRemoteCtrlList->Count(); ++I)
    if (auto* Cmd = FRemoteCtrlList->Items(I)) WriteRemoteElement(Section, *Cmd);
  return true;
}

bool TVDXCmdDOM::SaveModule(const std::string& FileName, const std::string& Id) {
  FFileError.clear();
  // The lists are checked before the file is locked; FillModule checks them again for SaveModules,
  // which calls it directly.
  if (!FCmdList || !FProcessData || !FStatusInfo || !FRemoteCtrlList) {
    FFileError = FourListsNeededText;
    return false;
  }
  return SaveInto(FileName, Id, [&](xmlNodePtr Modul) { return FillModule(Modul, Id); });
}

bool TVDXCmdDOM::SaveLoadedModule(const std::string& FileName, const std::string& Id,
                                  const std::string& LoadedModule) {
  FFileError.clear();
  if (!FCmdList) {
    FFileError = "no parameter list to save the values of";
    return false;
  }
  const std::string NoMatch = "module \"" + Id +
                              "\" not saved: its parameters no longer match the module as "
                              "it was loaded";
  // The record: the file the module came from, a NUL, then its element.
  const size_t Split = LoadedModule.find('\0');
  // Without a NUL the whole record is taken as the element, and SameFile below is false.
  const std::string Element = LoadedModule.substr(Split == std::string::npos ? 0 : Split + 1);
  const TDoc Source(xmlReadMemory(Element.data(), static_cast<int>(Element.size()), nullptr,
                                  "UTF-8", XML_PARSE_NONET | XML_PARSE_NOBLANKS));
  xmlNodePtr Loaded = Source ? xmlDocGetRootElement(Source.get()) : nullptr;
  std::vector<TLoadedValues> Values;
  // The changes are first written into the parsed copy itself. This checks that the list still
  // pairs with the loaded element, and it gives the element that is copied when saving elsewhere.
  if (!Loaded || !PairWithList(Loaded, Values) || !WriteChangesInto(Loaded, Values)) {
    FFileError = NoMatch;
    return false;
  }
  // For example, a module loaded from a.vdx and saved to a.vdx updates the file's current element,
  // while saving it to any other file copies the loaded element whole.
  const bool SameFile =
      Split != std::string::npos && ReplacedFile(FileName) == LoadedModule.substr(0, Split);
  return SaveInto(FileName, Id, [&](xmlNodePtr Modul) {
    // Back into the file it came from, the module as the file holds it now (an existing element
    // has its ID) takes only the values changed here: what another save changed since stays.
    if (SameFile && Modul->properties) {
      if (WriteChangesInto(Modul, Values)) return true;
      FFileError = NoMatch;
      return false;
    }
    // Elsewhere the element as it was loaded, with every attribute and child, replaces the old
    // one.
    xml::RemoveChildren(Modul);
    xmlFreePropList(Modul->properties);
    Modul->properties = xmlCopyPropList(Modul, Loaded->properties);
    xmlAddChildList(Modul, xmlDocCopyNodeList(Modul->doc, Loaded->children));
    return true;
  });
}

// A list of five parameters pairs only if the element yields five non-maker CCmd entries whose
// names and classes match the list's, position by position; a mismatch anywhere or a different
// count fails.
bool TVDXCmdDOM::PairWithList(xmlNodePtr Modul, std::vector<TLoadedValues>& Values) const {
  // Read again as LoadModule read it, so that its entries pair up with the list's in order.
  TVdxElementReader Reader;
  Values.clear();
  if (xmlNodePtr Commands = xml::FirstDescendant(Modul, "Commands"))
    for (xmlNodePtr E : xml::ChildElements(Commands, "CCmd")) {
      auto Loaded = Reader.ReadParam(E);
      if (!Loaded || (Loaded->GCode & gbXAVO)) continue;
      const auto* Now =
          dynamic_cast<const TModCtrlCommand*>(FCmdList->Objects(static_cast<int>(Values.size())));
      if (!Now || Now->Name != Loaded->Name || typeid(*Now) != typeid(*Loaded)) return false;
      Values.push_back({std::move(Loaded), Now});
    }
  return static_cast<int>(Values.size()) == FCmdList->Count();
}

bool TVDXCmdDOM::WriteChangesInto(xmlNodePtr Modul, const std::vector<TLoadedValues>& Values) {
  // The "CCmd" elements are matched in order by name and class; others in between (maker-only
  // parameters, control commands) are passed over.
  TVdxElementReader Reader;
  // Next advances only on a match, so non-matching CCmd elements are skipped: values [A, B] over
  // elements A, X, B write A and B and pass over X. The result is true only when every value has
  // found its element.
  size_t Next = 0;
  if (xmlNodePtr Commands = xml::FirstDescendant(Modul, "Commands"))
    for (xmlNodePtr E : xml::ChildElements(Commands, "CCmd")) {
      if (Next == Values.size()) break;
      const TLoadedValues& V = Values[Next];
      const auto Cmd = Reader.ReadParam(E);
      if (!Cmd || Cmd->Name != V.Loaded->Name || typeid(*Cmd) != typeid(*V.Loaded)) continue;
      WriteChangedValues(E, *V.Loaded, *V.Now);
      ++Next;
    }
  return Next == Values.size();
}

bool TVDXCmdDOM::SaveInto(const std::string& FileName, const std::string& Id,
                          const std::function<bool(xmlNodePtr Modul)>& Fill) {
  return SaveAll(FileName, RootName(), {{Id, Fill}}, FFileError);
}

bool TVDXCmdDOM::SaveModules(const std::string& FileName,
                             const std::vector<std::pair<std::string, TVDXCmdDOM*>>& Modules,
                             std::string& Error) {
  Error.clear();
  // An empty list returns true without locking or touching the file.
  if (Modules.empty()) return true;
  std::vector<std::pair<std::string, TModuleFill>> Fills;
  for (const auto& [Id, Dom] : Modules)
    Fills.emplace_back(Id, [&Error, Id = Id, Dom = Dom](xmlNodePtr Modul) {
      if (Dom->FillModule(Modul, Id)) return true;
      Error = Dom->FileError();
      return false;
    });
  return SaveAll(FileName, Modules.front().second->RootName(), Fills, Error);
}

bool TVDXCmdDOM::SaveAll(const std::string& FileName, const std::string& Root,
                         const std::vector<std::pair<std::string, TModuleFill>>& Fills,
                         std::string& Error) {
  // Held from before the file is read until its new text is in place: an update running beside
  // this one waits, then reads what this one wrote.
  TFileLock Lock;
  if (!Lock.Lock(FileName, Error)) return false;
  TVdxFileReader File;
  // When the lock gives no descriptor, the document starts empty under Root.
  if (Lock.Fd() < 0) {
    File.StartEmpty(FileName, Root);
  } else if (!File.Read(FileName, Root, Error, Lock.Fd())) {
    // An existing file must be a command list file; anything else is left as it is.
    Error = "module not saved: " + Error;
    return false;
  }
  bool Filled = true;
  std::vector<std::pair<std::string, TVdxFileReader::TModuleFiller>> Fillers;
  // Fill runs before Filled is tested, so every module is filled even after one has failed; the
  // file is written only when all of them succeeded.
  for (const auto& [Id, Fill] : Fills)
    Fillers.emplace_back(
        Id, [&Filled, &Fill = Fill](xmlNodePtr Modul) { Filled = Fill(Modul) && Filled; });
  std::string Text;
  // The text is written atomically while Lock is still held, and the lock ends with the function.
  return File.WriteWithModules(Fillers, Text, Error) && Filled &&
         WriteFileAtomically(FileName, Text, Error, xml::MaxXmlFileSize);
}

}  // namespace vdx
