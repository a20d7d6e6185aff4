/*
 * Byte-wise helpers for 8-bit texts. Case folding touches only 'a' to 'z', so Latin-1 letters stay
 * as they are. The no-case comparisons, UpperCase and AsSentence all share that one Fold.
 */
#include "base/TextUtil.h"

#include <cctype>

namespace vdx {

namespace {
unsigned char Fold(unsigned char C) { return (C >= 'a' && C <= 'z') ? C - 32 : C; }
// The space (32) counts too, so TrimControl strips blanks along with control codes.
bool IsControl(char C) { return static_cast<unsigned char>(C) <= 32; }
}  // namespace

std::string TrimControl(const std::string& S) {
  size_t B = 0, E = S.size();
  while (B < E && IsControl(S[B])) ++B;
  while (E > B && IsControl(S[E - 1])) --E;
  return S.substr(B, E - B);
}

bool HasControlCharacters(const std::string& S) {
  for (const char C : S)
    if (static_cast<unsigned char>(C) < 32 || C == 127) return true;
  return false;
}

std::string AsSentence(const std::string& S) {
  if (S.empty()) return S;
  std::string R = S;
  R[0] = static_cast<char>(Fold(static_cast<unsigned char>(R[0])));
  if (!EndsWith(R, ".") && !EndsWith(R, "!") && !EndsWith(R, "?")) R += '.';
  return R;
}

std::string UpperCase(const std::string& S) {
  std::string R = S;
  for (char& C : R) C = static_cast<char>(Fold(static_cast<unsigned char>(C)));
  return R;
}

bool SameTextNoCase(const std::string& A, const std::string& B) {
  if (A.size() != B.size()) return false;
  for (size_t I = 0; I < A.size(); ++I)
    if (Fold(static_cast<unsigned char>(A[I])) != Fold(static_cast<unsigned char>(B[I])))
      return false;
  return true;
}

bool EndsWithNoCase(const std::string& S, const std::string& Tail) {
  return S.size() >= Tail.size() && SameTextNoCase(S.substr(S.size() - Tail.size()), Tail);
}

bool StartsWithNoCase(const std::string& S, const std::string& Head) {
  return S.size() >= Head.size() && SameTextNoCase(S.substr(0, Head.size()), Head);
}

bool EndsWith(const std::string& S, const std::string& Tail) {
  return S.size() >= Tail.size() && S.compare(S.size() - Tail.size(), Tail.size(), Tail) == 0;
}

bool RemoveTail(std::string& S, const std::string& Tail) {
  if (!EndsWith(S, Tail)) return false;
  S.erase(S.size() - Tail.size());
  return true;
}

std::string ReplaceAll(const std::string& S, const std::string& From, const std::string& To) {
  if (From.empty()) return S;
  std::string R;
  size_t Pos = 0;
  // Scanning resumes after each match, so matches never overlap and To is never scanned again:
  // "aaa" with From "aa" becomes To + "a".
  for (size_t Hit; (Hit = S.find(From, Pos)) != std::string::npos; Pos = Hit + From.size())
    R.append(S, Pos, Hit - Pos).append(To);
  return R.append(S, Pos, std::string::npos);
}

std::vector<std::string> SplitLines(const std::string& S) {
  std::vector<std::string> Lines;
  std::string Line;
  for (size_t I = 0; I < S.size(); ++I) {
    if (S[I] == '\r' || S[I] == '\n') {
      // CR LF counts as one break, and a lone CR or LF each end a line, so empty lines between
      // breaks are kept.
      if (S[I] == '\r' && I + 1 < S.size() && S[I + 1] == '\n') ++I;
      Lines.push_back(Line);
      Line.clear();
    } else {
      Line += S[I];
    }
  }
  // A last line without a break is kept, but a trailing break adds no empty line: "a\nb\n" gives
  // {"a", "b"}.
  if (!Line.empty()) Lines.push_back(Line);
  return Lines;
}

std::string JoinTexts(const std::vector<std::string>& Parts, const std::string& Separator) {
  std::string R;
  for (size_t I = 0; I < Parts.size(); ++I) {
    if (I) R += Separator;
    R += Parts[I];
  }
  return R;
}

std::string Latin1ToUtf8(const std::string& S) {
  std::string R;
  R.reserve(S.size());
  for (char C : S) {
    const auto U = static_cast<unsigned char>(C);
    // Each byte from 0x80 to 0xFF becomes two UTF-8 bytes, since Latin-1 codes equal the Unicode
    // code points: 0xE9 gives 0xC3 0xA9.
    if (U < 0x80) {
      R += C;
    } else {
      R += static_cast<char>(0xC0 | (U >> 6));
      R += static_cast<char>(0x80 | (U & 0x3F));
    }
  }
  return R;
}

std::string FileNamePart(const std::string& S) {
  std::string Part = S.empty() ? "_" : S;
  for (char& C : Part) {
    const auto U = static_cast<unsigned char>(C);
    // Bytes at or above 0x80 are replaced before std::isalnum sees them, so the locale cannot let
    // accented letters through.
    if (U >= 0x80 || !(std::isalnum(U) || C == '.' || C == '-' || C == '_')) C = '_';
  }
  // Part is never empty here, since an empty S became "_", so Part[0] exists.
  if (Part[0] == '.') Part[0] = '_';
  return Part;
}

}  // namespace vdx
