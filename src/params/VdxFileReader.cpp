#include "params/VdxFileReader.h"

#include <libxml/encoding.h>
#include <libxml/xmlreader.h>
#include <libxml/xmlsave.h>

#include <memory>

#include "base/FileRead.h"
#include "params/XmlFile.h"
#include "params/XmlNodes.h"

namespace vdx {

namespace {

#if LIBXML_VERSION >= 21200
using TErrorArg = const xmlError*;
#else
using TErrorArg = xmlErrorPtr;
#endif

const xmlChar* X(const char* S) { return reinterpret_cast<const xmlChar*>(S); }
const char* C(const xmlChar* S) { return reinterpret_cast<const char*>(S); }

struct TReaderFree {
  void operator()(xmlTextReaderPtr R) const { xmlFreeTextReader(R); }
};
using TReader = std::unique_ptr<xmlTextReader, TReaderFree>;

struct TDocFree {
  void operator()(xmlDocPtr D) const { xmlFreeDoc(D); }
};
using TDoc = std::unique_ptr<xmlDoc, TDocFree>;

// The text passed the whole check before any walk, so the walks report nothing of their own: a
// failed step only ends the walk as failed.
void Quiet(void*, TErrorArg) {}

// A reader over Text with the options of the check: no network, no DTD loading, no entity
// substitution, libxml2's depth limit.
TReader NewReader(const std::string& Text, const std::string& FileName) {
  TReader R(xmlReaderForMemory(Text.data(), static_cast<int>(Text.size()), FileName.c_str(),
                               nullptr, XML_PARSE_NONET | XML_PARSE_NOBLANKS));
  if (R) xmlTextReaderSetStructuredErrorHandler(R.get(), Quiet, nullptr);
  return R;
}

bool IsElement(xmlTextReaderPtr R) { return xmlTextReaderNodeType(R) == XML_READER_TYPE_ELEMENT; }

// The reader's element when it is a "Modul" below the root with the ID Stored; else nullptr.
xmlNodePtr MatchingModul(xmlTextReaderPtr R, const std::string& Stored) {
  if (!IsElement(R) || xmlTextReaderDepth(R) < 1) return nullptr;
  xmlNodePtr N = xmlTextReaderCurrentNode(R);
  return N && xmlStrEqual(N->name, X("Modul")) && xml::GetAttr(N, "ID") == Stored ? N : nullptr;
}

// The first "Modul" with the ID Stored: Node itself or below it.
xmlNodePtr FirstMatchIn(xmlNodePtr Node, const std::string& Stored) {
  if (Node->type == XML_ELEMENT_NODE && xmlStrEqual(Node->name, X("Modul")) &&
      xml::GetAttr(Node, "ID") == Stored)
    return Node;
  const auto Found = xml::DescendantsWithAttr(Node, "Modul", "ID", Stored);
  return Found.empty() ? nullptr : Found.front();
}

int AppendText(void* Ctx, const char* Buffer, int Len) {
  static_cast<std::string*>(Ctx)->append(Buffer, static_cast<size_t>(Len));
  return Len;
}

// The start tag of Element (attributes and namespace declarations), as UTF-8.
std::string StartTag(xmlDocPtr Scratch, xmlNodePtr Element) {
  xmlNodePtr Shallow = xmlDocCopyNode(Element, Scratch, 2);
  xmlBufferPtr Buffer = xmlBufferCreate();
  xmlNodeDump(Buffer, Scratch, Shallow, 0, 1);
  std::string Tag(C(xmlBufferContent(Buffer)), static_cast<size_t>(xmlBufferLength(Buffer)));
  xmlBufferFree(Buffer);
  xmlFreeNode(Shallow);
  // An element without children is written "<Name .../>".
  if (Tag.size() >= 2 && Tag.compare(Tag.size() - 2, 2, "/>") == 0)
    Tag.replace(Tag.size() - 2, 2, ">");
  return Tag;
}

}  // namespace

bool TVdxFileReader::Read(const std::string& FileName, const std::string& RootName,
                          std::string& Error, int Fd) {
  FFileName = FileName;
  FText.clear();
  std::string Text;
  const bool Got = Fd >= 0 ? ReadRegularFd(Fd, FileName, xml::MaxXmlFileSize, Text, Error)
                           : ReadRegularFile(FileName, xml::MaxXmlFileSize, Text, Error);
  if (!Got || !xml::CheckXmlText(Text, FileName, Error)) return false;

  TReader R = NewReader(Text, FileName);
  int Ret = R ? xmlTextReaderRead(R.get()) : -1;
  while (Ret == 1 && !IsElement(R.get())) Ret = xmlTextReaderRead(R.get());
  if (Ret != 1) {
    Error = FileName + ": not a well-formed XML document";
    return false;
  }
  xmlNodePtr Root = xmlTextReaderCurrentNode(R.get());
  const std::string Name = xml::ElementName(Root);
  const auto Version = xml::GetAttr(Root, "version");
  if (Name != RootName)
    Error = FileName + " is not a command list file: its root element is \"" + Name + "\"";
  else if (Version != "1.0")
    Error = FileName + " is not a command list file of version 1.0: " +
            (Version ? "its version is \"" + *Version + "\"" : "it has no version");
  else
    FText = std::move(Text);
  return !FText.empty();
}

void TVdxFileReader::StartEmpty(const std::string& FileName, const std::string& RootName) {
  FFileName = FileName;
  FText = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<" + RootName + " version=\"1.0\"/>\n";
}

std::vector<std::string> TVdxFileReader::ModuleIds() {
  std::vector<std::string> Ids;
  TReader R = NewReader(FText, FFileName);
  int Ret = R ? xmlTextReaderRead(R.get()) : -1;
  while (Ret == 1) {
    if (IsElement(R.get()) && xmlTextReaderDepth(R.get()) == 1) {
      xmlNodePtr N = xmlTextReaderCurrentNode(R.get());
      if (N && xmlStrEqual(N->name, X("Modul")))
        if (auto Id = xml::GetAttr(N, "ID")) Ids.push_back(*Id);
      Ret = xmlTextReaderNext(R.get());  // the module's contents are not needed
    } else {
      Ret = xmlTextReaderRead(R.get());
    }
  }
  return Ids;
}

xmlDocPtr TVdxFileReader::CopyModule(const std::string& Id, std::string& Error) {
  const std::string Stored = xml::StoredText(Id);
  TReader R = NewReader(FText, FFileName);
  TDoc Copy;
  int Found = 0;
  int Ret = R ? xmlTextReaderRead(R.get()) : -1;
  for (; Ret == 1; Ret = xmlTextReaderRead(R.get())) {
    if (!MatchingModul(R.get(), Stored) || ++Found > 1) continue;
    // Only this module becomes a tree; the walk goes on through it for a second match.
    xmlNodePtr Modul = xmlTextReaderExpand(R.get());
    if (!Modul) {
      Ret = -1;
      break;
    }
    Copy.reset(xmlNewDoc(X("1.0")));
    xmlDocSetRootElement(Copy.get(), xmlDocCopyNode(Modul, Copy.get(), 1));
  }
  if (Ret != 0)
    Error = FFileName + ": not a well-formed XML document";
  else if (Found != 1)
    Error = Found == 0
                ? FFileName + " holds no module \"" + Id + "\""
                : FFileName + " holds module \"" + Id + "\" " + std::to_string(Found) + " times";
  else
    return Copy.release();
  return nullptr;
}

bool TVdxFileReader::WriteWithModule(const std::string& Id, const TModuleFiller& Fill,
                                     std::string& Out, std::string& Error) {
  const std::string Stored = xml::StoredText(Id);
  TReader R = NewReader(FText, FFileName);
  int Ret = R ? xmlTextReaderRead(R.get()) : -1;
  if (Ret != 1) {
    Error = FFileName + ": not a well-formed XML document";
    return false;
  }
  // Written as a whole document would be: the declaration, then every node of the document
  // level and of the root's children indented, each on a line of its own.
  const xmlChar* Encoding = xmlTextReaderConstEncoding(R.get());
  xmlCharEncodingHandlerPtr Encoder = nullptr;
  if (Encoding && !(Encoder = xmlFindCharEncodingHandler(C(Encoding)))) {
    Error = "cannot write " + FFileName + ": unsupported encoding " + C(Encoding);
    return false;
  }
  Out.clear();
  Out.reserve(FText.size() + FText.size() / 8);
  xmlOutputBufferPtr Buf = xmlOutputBufferCreateIO(AppendText, nullptr, &Out, Encoder);
  TDoc Scratch(xmlNewDoc(X("1.0")));
  // Attribute texts are escaped by the document's encoding, as in the file's own tree.
  if (Encoding) Scratch->encoding = xmlStrdup(Encoding);
  auto Write = [&](const std::string& S) {
    xmlOutputBufferWrite(Buf, static_cast<int>(S.size()), S.c_str());
  };
  auto Dump = [&](xmlNodePtr Node, int Level) {
    xmlNodeDumpOutput(Buf, Node->doc, Node, Level, 1, C(Encoding));
  };
  bool Placed = false;
  auto AppendNew = [&] {
    xmlNodePtr Modul = xmlNewDocNode(Scratch.get(), nullptr, X("Modul"), nullptr);
    Fill(Modul);
    Write("  ");
    Dump(Modul, 1);
    Write("\n");
    xmlFreeNode(Modul);
    Placed = true;
  };

  const xmlChar* Version = xmlTextReaderConstXmlVersion(R.get());
  Write(std::string("<?xml version=\"") + (Version ? C(Version) : "1.0") + "\"");
  if (Encoding) Write(std::string(" encoding=\"") + C(Encoding) + "\"");
  const int Standalone = xmlTextReaderStandalone(R.get());
  if (Standalone >= 0) Write(Standalone ? " standalone=\"yes\"" : " standalone=\"no\"");
  Write("?>\n");

  std::string RootEnd;
  while (Ret == 1) {
    const int Type = xmlTextReaderNodeType(R.get());
    const int Depth = xmlTextReaderDepth(R.get());
    if (Type == XML_READER_TYPE_WHITESPACE || Type == XML_READER_TYPE_SIGNIFICANT_WHITESPACE) {
      Ret = xmlTextReaderRead(R.get());
    } else if (Depth == 0 && Type == XML_READER_TYPE_ELEMENT) {
      xmlNodePtr Root = xmlTextReaderCurrentNode(R.get());
      RootEnd = std::string("</") + C(xmlTextReaderConstName(R.get())) + ">\n";
      Write(StartTag(Scratch.get(), Root) + "\n");
      if (xmlTextReaderIsEmptyElement(R.get())) {
        AppendNew();
        Write(RootEnd);
      }
      Ret = xmlTextReaderRead(R.get());
    } else if (Depth == 0 && Type == XML_READER_TYPE_END_ELEMENT) {
      if (!Placed) AppendNew();
      Write(RootEnd);
      Ret = xmlTextReaderRead(R.get());
    } else if (Depth <= 1) {
      // A whole node of the document level or below the root: only it is a tree meanwhile.
      xmlNodePtr Node = xmlTextReaderExpand(R.get());
      if (!Node) {
        Ret = -1;
        break;
      }
      if (Depth == 1) Write("  ");
      if (!Placed && FirstMatchIn(Node, Stored)) {
        // The module goes into a copy, so that the reader's own tree stays as it parsed it.
        xmlNodePtr Copy = xmlDocCopyNode(Node, Scratch.get(), 1);
        Fill(FirstMatchIn(Copy, Stored));
        Dump(Copy, Depth);
        xmlFreeNode(Copy);
        Placed = true;
      } else {
        Dump(Node, Depth);
      }
      Write("\n");
      Ret = xmlTextReaderNext(R.get());
    } else {
      Ret = xmlTextReaderRead(R.get());
    }
  }
  const bool Encoded = xmlOutputBufferClose(Buf) >= 0;
  if (Ret == 0 && Encoded) return true;
  Error = Ret != 0 ? FFileName + ": not a well-formed XML document"
                   : "cannot write " + FFileName + ": the document cannot be encoded";
  Out.clear();
  return false;
}

bool TVdxFileReader::WriteWithModules(
    const std::vector<std::pair<std::string, TModuleFiller>>& Modules, std::string& Out,
    std::string& Error) {
  Out = FText;
  for (const auto& [Id, Fill] : Modules) {
    if (!WriteWithModule(Id, Fill, Out, Error)) return false;
    FText = Out;
  }
  return true;
}

}  // namespace vdx
