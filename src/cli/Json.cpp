/*
 * Builds JSON text in a string through chained calls. A stack of per-container flags decides where
 * commas go. A flag set by Key drops the comma before the value that follows it. Callers must
 * balance each Begin with its End and put a Key before every value inside an object.
 */
#include "cli/Json.h"

#include <cstdio>

#include "cli/TextOutput.h"

namespace vdx::cli {

// Example [1,2]: BeginArray pushes true, Value(1) finds true and only clears it, and Value(2)
// finds false and writes a comma first. At top level the stack is empty, so no comma is written.
void TJsonWriter::Separate() {
  if (FAfterKey) {
    FAfterKey = false;
    return;
  }
  if (!FFirst.empty()) {
    if (!FFirst.back()) FOut += ',';
    FFirst.back() = false;
  }
}

TJsonWriter& TJsonWriter::BeginObject() {
  Separate();
  FOut += '{';
  FFirst.push_back(true);
  return *this;
}

TJsonWriter& TJsonWriter::EndObject() {
  FOut += '}';
  FFirst.pop_back();
  return *this;
}

TJsonWriter& TJsonWriter::BeginArray() {
  Separate();
  FOut += '[';
  FFirst.push_back(true);
  return *this;
}

TJsonWriter& TJsonWriter::EndArray() {
  FOut += ']';
  FFirst.pop_back();
  return *this;
}

TJsonWriter& TJsonWriter::Key(const std::string& Name) {
  // The name goes through Value, so it gets the separator and escaping of any string.
  Value(Name);
  FOut += ':';
  FAfterKey = true;
  return *this;
}

TJsonWriter& TJsonWriter::Value(const std::string& Text) {
  Separate();
  FOut += '"';
  for (char C : Text) {
    switch (C) {
      case '"':
        FOut += "\\\"";
        break;
      case '\\':
        FOut += "\\\\";
        break;
      case '\n':
        FOut += "\\n";
        break;
      case '\r':
        FOut += "\\r";
        break;
      case '\t':
        FOut += "\\t";
        break;
      default: {
        // Control characters, and characters the locale cannot show, as \u escapes.
        const std::string Shown = ShownText(std::string(1, C));
        if (Shown.starts_with("\\x")) {
          char Buf[8];
          std::snprintf(Buf, sizeof Buf, "\\u%04x", static_cast<unsigned char>(C));
          FOut += Buf;
        } else {
          FOut += Shown;
        }
      }
    }
  }
  FOut += '"';
  return *this;
}

TJsonWriter& TJsonWriter::Value(int64_t Number) {
  Separate();
  FOut += std::to_string(Number);
  return *this;
}

TJsonWriter& TJsonWriter::Value(bool Flag) {
  Separate();
  FOut += Flag ? "true" : "false";
  return *this;
}

TJsonWriter& TJsonWriter::Raw(const std::string& Json) {
  Separate();
  FOut += Json;
  return *this;
}

TJsonWriter& TJsonWriter::Null() {
  Separate();
  FOut += "null";
  return *this;
}

TJsonWriter& TJsonWriter::StringArray(const std::vector<std::string>& Texts) {
  BeginArray();
  for (const auto& T : Texts) Value(T);
  return EndArray();
}

}  // namespace vdx::cli
