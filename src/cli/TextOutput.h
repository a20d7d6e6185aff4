// vdxctl's one text-encoding boundary. The core keeps module and file texts in ISO-8859-1;
// the user's arguments come in the locale's character set (after setlocale) and everything
// vdxctl prints goes out in it.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace vdx::cli {

// An argument in the locale's character set as ISO-8859-1. False with Error naming the
// character that has no ISO-8859-1 form, or saying that Arg is no text in the locale; Error is
// in the locale's character set (for PrintLocaleError) and quotes Arg as typed.
bool ArgumentToLatin1(const std::string& Arg, std::string& Latin1, std::string& Error);

// ISO-8859-1 text in the locale's character set, control characters kept (the terminal
// session); a character the locale cannot show becomes \xHH.
std::string LocaleText(const std::string& Latin1);

// ISO-8859-1 text as printed in tables, values and messages: as LocaleText, with control
// characters escaped visibly (\r, \n, \t, \xHH).
std::string ShownText(const std::string& Latin1);

// A file name or path as given (bytes in the locale's character set) as ISO-8859-1 text for a
// message; characters outside ISO-8859-1 and bytes that are no text stay as \xHH escapes.
std::string FileNameText(const std::string& FileName);

// A core message that may name FileName as given, with the name made FileNameText.
std::string WithFileName(const std::string& Text, const std::string& FileName);

// Writes ShownText(Latin1) and a line end to Out.
void PrintLine(std::FILE* Out, const std::string& Latin1);

// Prints "vdxctl: Text" on standard error for a Text already in the locale's character set.
void PrintLocaleError(const std::string& Text);

// Prints "vdxctl: Text" on standard error, then each of Items on an indented line.
void PrintError(const std::string& Text, const std::vector<std::string>& Items = {});

}  // namespace vdx::cli
