/*
 * Converts text between the core's ISO-8859-1 and the locale's multibyte character set, in both
 * directions. Outgoing text goes through Convert, which encodes each byte with wcrtomb and escapes
 * what the locale cannot show. Incoming arguments and file names are decoded with mbrtowc; each
 * decoded character must fit in one byte. The error paths quote the argument through TypedText,
 * which decodes the same way but keeps valid characters as the bytes the user typed. The print
 * functions at the end send everything through ShownText, so terminals never receive raw control
 * bytes.
 */
#include "cli/TextOutput.h"

#include <langinfo.h>

#include <climits>
#include <cwchar>

#include "base/TextUtil.h"
#include "cli/Console.h"

namespace vdx::cli {

namespace {

// The two failure results of mbrtowc and wcrtomb: an invalid sequence, and an incomplete one at
// the end of the input.
constexpr size_t NoCharacter = static_cast<size_t>(-1);
constexpr size_t Incomplete = static_cast<size_t>(-2);

// Known controls get their C escape; any other byte becomes uppercase hex, so 0x07 gives "\x07"
// and 0xE9 gives "\xE9".
std::string Escaped(unsigned char C) {
  switch (C) {
    case '\r':
      return "\\r";
    case '\n':
      return "\\n";
    case '\t':
      return "\\t";
    default: {
      char Buf[8];
      std::snprintf(Buf, sizeof Buf, "\\x%02X", C);
      return Buf;
    }
  }
}

// C0 controls, DEL and the C1 controls of ISO-8859-1.
bool IsControl(unsigned char C) { return C < 0x20 || (C >= 0x7F && C < 0xA0); }

// The locale's bytes for one ISO-8859-1 character; empty when the locale has no form for it.
std::string LocaleChar(unsigned char C) {
  // ASCII needs no conversion. Higher bytes are passed to wcrtomb as a wide character with the
  // same value, i.e. code point U+0080..U+00FF. In a locale without that character, for example
  // plain ASCII, wcrtomb fails and the result is empty.
  if (C < 0x80) return std::string(1, static_cast<char>(C));
  char Buf[MB_LEN_MAX];
  std::mbstate_t State{};
  const size_t N = std::wcrtomb(Buf, static_cast<wchar_t>(C), &State);
  return N == NoCharacter ? "" : std::string(Buf, N);
}

std::string Convert(const std::string& Latin1, bool EscapeControls) {
  std::string Out;
  for (char Ch : Latin1) {
    const auto C = static_cast<unsigned char>(Ch);
    // An empty Bytes stands for both an escaped control and a character the locale cannot encode;
    // either way Escaped supplies the text.
    const std::string Bytes = EscapeControls && IsControl(C) ? "" : LocaleChar(C);
    Out += Bytes.empty() ? Escaped(C) : Bytes;
  }
  return Out;
}

std::string CodePointText(wchar_t W) {
  char Buf[16];
  // For example, the euro sign 0x20AC gives "U+20AC".
  std::snprintf(Buf, sizeof Buf, "U+%04lX", static_cast<unsigned long>(W));
  return Buf;
}

// An argument as typed, for a message in the locale's character set: its characters as they
// are, control characters escaped, bytes that are no text in the locale as \xHH.
std::string TypedText(const std::string& Arg) {
  std::string Text;
  std::mbstate_t State{};
  for (size_t At = 0; At < Arg.size();) {
    wchar_t W = 0;
    size_t N = std::mbrtowc(&W, Arg.data() + At, Arg.size() - At, &State);
    const bool Valid = N != NoCharacter && N != Incomplete;
    // After an invalid or truncated sequence the shift state is undefined, so it is reset and only
    // the first byte is escaped and skipped. N == 0 means a decoded NUL, which still occupies one
    // byte.
    if (!Valid) State = {};
    if (!Valid || N == 0) N = 1;
    const auto Code = static_cast<unsigned long>(W);
    if (!Valid)
      Text += Escaped(static_cast<unsigned char>(Arg[At]));
    else if (Code <= 0xFF && IsControl(static_cast<unsigned char>(Code)))
      Text += Escaped(static_cast<unsigned char>(Code));
    else
      Text.append(Arg, At, N);
    At += N;
  }
  return Text;
}

}  // namespace

// On failure Latin1 keeps the characters converted before the bad one. Callers must use it only
// after a true result.
bool ArgumentToLatin1(const std::string& Arg, std::string& Latin1, std::string& Error) {
  Latin1.clear();
  std::mbstate_t State{};
  for (size_t At = 0; At < Arg.size();) {
    wchar_t W;
    const size_t N = std::mbrtowc(&W, Arg.data() + At, Arg.size() - At, &State);
    if (N == NoCharacter || N == Incomplete) {
      // The message quotes the whole argument, not just the bad byte, so the user can find the
      // spot.
      Error = "'" + TypedText(Arg) + "' is no text in the locale's character set " +
              nl_langinfo(CODESET);
      return false;
    }
    if (static_cast<unsigned long>(W) > 0xFF) {
      Error = "the character " + CodePointText(W) + " in '" + TypedText(Arg) +
              "' has no ISO-8859-1 form";
      return false;
    }
    Latin1 += static_cast<char>(W);
    // N == 0 means an embedded NUL was decoded; it still advances one byte so the loop ends.
    At += N == 0 ? 1 : N;
  }
  return true;
}

std::string LocaleText(const std::string& Latin1) { return Convert(Latin1, false); }

std::string ShownText(const std::string& Latin1) { return Convert(Latin1, true); }

// Unlike ArgumentToLatin1 this never fails. In a UTF-8 locale "é" (C3 A9) becomes the single byte
// 0xE9, while "€" (E2 82 AC) becomes "\xE2\x82\xAC", one escape per byte.
std::string FileNameText(const std::string& FileName) {
  std::string Text;
  std::mbstate_t State{};
  for (size_t At = 0; At < FileName.size();) {
    wchar_t W = 0;
    size_t N = std::mbrtowc(&W, FileName.data() + At, FileName.size() - At, &State);
    const bool Valid = N != NoCharacter && N != Incomplete;
    if (!Valid) State = {};
    if (!Valid || N == 0) N = 1;
    if (Valid && static_cast<unsigned long>(W) <= 0xFF) {
      Text += static_cast<char>(W);
    } else {
      for (size_t K = 0; K < N; ++K) {
        char Buf[8];
        std::snprintf(Buf, sizeof Buf, "\\x%02X", static_cast<unsigned char>(FileName[At + K]));
        Text += Buf;
      }
    }
    At += N;
  }
  return Text;
}

std::string WithFileName(const std::string& Text, const std::string& FileName) {
  const std::string Shown = FileNameText(FileName);
  // When FileNameText leaves the name unchanged (for example all ASCII), or the name is empty,
  // Text is returned as it is. Otherwise every occurrence of the raw name is replaced.
  return FileName.empty() || Shown == FileName ? Text : ReplaceAll(Text, FileName, Shown);
}

void PrintLine(std::FILE* Out, const std::string& Latin1) {
  std::fprintf(Out, "%s\n", ShownText(Latin1).c_str());
}

void PrintLocaleError(const std::string& Text) {
  std::fprintf(Err(), "vdxctl: %s\n", Text.c_str());
}

void PrintError(const std::string& Text, const std::vector<std::string>& Items) {
  // Text and each item are escaped through ShownText; each item line is indented two spaces.
  PrintLocaleError(ShownText(Text));
  for (const auto& Item : Items) PrintLine(Err(), "  " + Item);
}

}  // namespace vdx::cli
