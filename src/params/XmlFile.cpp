#include "params/XmlFile.h"

#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include <algorithm>

#include "base/AtomicFile.h"
#include "base/FileRead.h"
#include "base/TextUtil.h"

namespace vdx::xml {

namespace {

#if LIBXML_VERSION >= 21200
using TErrorArg = const xmlError*;
#else
using TErrorArg = xmlErrorPtr;
#endif

// While it exists, libxml2's reports in this thread come here instead of going to stderr; the
// first error (warnings are dropped) is kept as text.
class TErrorCapture {
 public:
  explicit TErrorCapture(const std::string& FileName)
      : FFileName(FileName),
        FOldStructured(xmlStructuredError),
        FOldStructuredCtx(xmlStructuredErrorContext),
        FOldGeneric(xmlGenericError),
        FOldGenericCtx(xmlGenericErrorContext) {
    xmlSetStructuredErrorFunc(this, OnError);
    xmlSetGenericErrorFunc(this, OnGeneric);
  }
  ~TErrorCapture() {
    xmlSetStructuredErrorFunc(FOldStructuredCtx, FOldStructured);
    xmlSetGenericErrorFunc(FOldGenericCtx, FOldGeneric);
  }
  TErrorCapture(const TErrorCapture&) = delete;
  TErrorCapture& operator=(const TErrorCapture&) = delete;

  // Keeps Text as the error unless one came earlier.
  void Report(int Line, const std::string& Text) {
    if (!FFirst.empty()) return;
    FFirst = FFileName + (Line > 0 ? " line " + std::to_string(Line) : std::string()) + ": " + Text;
  }
  const std::string& First() const { return FFirst; }

  // Set by a parse without a tree when it meets the first element.
  bool SawElement = false;

 private:
  static void OnError(void* Ctx, TErrorArg E) {
    if (!E || E->level < XML_ERR_ERROR) return;
    // Messages end with a newline and some carry a second line ("Bytes: 0xE4 ...").
    std::string Text = TrimControl(E->message ? E->message : "unknown error");
    for (char& C : Text)
      if (C == '\n' || C == '\r') C = ' ';
    static_cast<TErrorCapture*>(Ctx)->Report(E->line,
                                             Text + " (XML error " + std::to_string(E->code) + ")");
  }
  // Unstructured messages arrive in pieces; the structured one of the same fault says it all.
  static void OnGeneric(void*, const char*, ...) {}

  std::string FFileName;
  std::string FFirst;
  xmlStructuredErrorFunc FOldStructured;
  void* FOldStructuredCtx;
  xmlGenericErrorFunc FOldGeneric;
  void* FOldGenericCtx;
};

// An entity declaration stops the parse before any entity can be used.
void RefuseEntity(void* Ctx, const xmlChar*, int, const xmlChar*, const xmlChar*, xmlChar*) {
  auto* Ctxt = static_cast<xmlParserCtxtPtr>(Ctx);
  static_cast<TErrorCapture*>(Ctxt->_private)
      ->Report(xmlSAX2GetLineNumber(Ctx), "entity declarations are not allowed");
  xmlStopParser(Ctxt);
}

void RefuseUnparsedEntity(void* Ctx, const xmlChar* Name, const xmlChar* PublicId,
                          const xmlChar* SystemId, const xmlChar*) {
  RefuseEntity(Ctx, Name, 0, PublicId, SystemId, nullptr);
}

void NoteElement(void* Ctx, const xmlChar*, const xmlChar*, const xmlChar*, int, const xmlChar**,
                 int, int, const xmlChar**) {
  static_cast<TErrorCapture*>(static_cast<xmlParserCtxtPtr>(Ctx)->_private)->SawElement = true;
}

// Texts up to this size are parsed in one go; larger ones are fed to the parser in pieces of
// it, so that a check without a tree holds no copy of the whole text (the parser keeps only
// what it has not consumed, converted to UTF-8 piece by piece).
constexpr size_t ParseChunk = 256u << 10;

// Parses Text with the refusals of ReadXmlFile. With Doc the tree is returned there; without,
// none is built (only the checks run). False with Error set when the text is refused.
bool Parse(const std::string& Text, const std::string& FileName, xmlDocPtr* Doc,
           std::string& Error) {
  xmlInitParser();
  TErrorCapture Capture(FileName);
  const bool InPieces = !Doc && Text.size() > ParseChunk;
  xmlParserCtxtPtr Ctxt =
      InPieces ? xmlCreatePushParserCtxt(nullptr, nullptr, nullptr, 0, FileName.c_str())
               : xmlNewParserCtxt();
  if (!Ctxt) {
    Error = "cannot read " + FileName + ": out of memory";
    return false;
  }
  Ctxt->_private = &Capture;
  Ctxt->sax->entityDecl = RefuseEntity;
  Ctxt->sax->unparsedEntityDecl = RefuseUnparsedEntity;
  if (!Doc) {
    // Nothing below the document is kept.
    Ctxt->sax->startElementNs = NoteElement;
    Ctxt->sax->endElementNs = nullptr;
    Ctxt->sax->characters = nullptr;
    Ctxt->sax->ignorableWhitespace = nullptr;
    Ctxt->sax->cdataBlock = nullptr;
    Ctxt->sax->comment = nullptr;
    Ctxt->sax->processingInstruction = nullptr;
    Ctxt->sax->reference = nullptr;
  }
  // No XML_PARSE_NOENT (entities would be substituted), no DTD loading, no XML_PARSE_HUGE (it
  // would lift the depth and size limits).
  const int Options = XML_PARSE_NONET | XML_PARSE_NOBLANKS;
  xmlDocPtr Parsed = nullptr;
  if (InPieces) {
    xmlCtxtUseOptions(Ctxt, Options);
    for (size_t Pos = 0; Pos < Text.size(); Pos += ParseChunk) {
      const size_t Size = std::min(ParseChunk, Text.size() - Pos);
      const bool Last = Pos + Size == Text.size();
      if (xmlParseChunk(Ctxt, Text.data() + Pos, static_cast<int>(Size), Last) != 0) break;
    }
    Parsed = Ctxt->myDoc;  // the document node alone
  } else {
    Parsed = xmlCtxtReadMemory(Ctxt, Text.data(), static_cast<int>(Text.size()), FileName.c_str(),
                               nullptr, Options);
  }
  const bool WellFormed = Ctxt->wellFormed != 0;
  xmlFreeParserCtxt(Ctxt);

  const bool Passed = Capture.First().empty() && WellFormed &&
                      (Doc ? Parsed && xmlDocGetRootElement(Parsed) : Capture.SawElement);
  if (Passed && Doc) {
    *Doc = Parsed;
    return true;
  }
  xmlFreeDoc(Parsed);
  if (Passed) return true;
  Error =
      !Capture.First().empty() ? Capture.First() : FileName + ": not a well-formed XML document";
  return false;
}

}  // namespace

xmlDocPtr ReadXmlFile(const std::string& FileName, std::string& Error) {
  std::string Text;
  if (!ReadRegularFile(FileName, MaxXmlFileSize, Text, Error)) return nullptr;
  xmlDocPtr Doc = nullptr;
  return Parse(Text, FileName, &Doc, Error) ? Doc : nullptr;
}

bool CheckXmlText(const std::string& Text, const std::string& FileName, std::string& Error) {
  return Parse(Text, FileName, nullptr, Error);
}

bool WriteXmlFile(xmlDocPtr Doc, const std::string& FileName, std::string& Error) {
  if (!Doc || !xmlDocGetRootElement(Doc)) {
    Error = "cannot write " + FileName + ": the document is empty";
    return false;
  }
  std::string Text;
  {
    TErrorCapture Capture(FileName);
    xmlChar* Mem = nullptr;
    int Size = 0;
    xmlDocDumpFormatMemoryEnc(Doc, &Mem, &Size, reinterpret_cast<const char*>(Doc->encoding), 1);
    if (!Mem || Size < 0) {
      xmlFree(Mem);
      Error = "cannot write " + FileName + ": " +
              (Capture.First().empty() ? std::string("the document cannot be encoded")
                                       : Capture.First());
      return false;
    }
    Text.assign(reinterpret_cast<const char*>(Mem), static_cast<size_t>(Size));
    xmlFree(Mem);
  }
  return WriteFileAtomically(FileName, Text, Error, MaxXmlFileSize);
}

}  // namespace vdx::xml
