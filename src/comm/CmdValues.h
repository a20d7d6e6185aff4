// Taking value texts (from a module reply or a file) into a command.
#pragma once

#include <string>
#include <vector>

namespace vdx {

class TModBaseCommand;
class TModCtrlCommand;

// Takes the values as the command's type reads them: a text of the value list, an integer,
// a curve point "index x y", an analogue input scaling "A B C kind", an input value. Values that
// do not fit the type are ignored. No change event is raised.
void ApplyValueTexts(TModCtrlCommand& Cmd, const std::vector<std::string>& V);

// Puts value texts into a command as a module reply would (ApplyValueTexts for a parameter,
// nothing for other commands). False when Cmd or Values is missing.
bool SetCmdValues(TModBaseCommand* Cmd, const std::vector<std::string>* Values);

// The value as one text that tells values apart: the value text, or for a curve 21 lines
// "i x y" from point -10 to 10. Ends with a line end.
std::string ValueLines(const TModBaseCommand& Cmd);

// A value text read as a Boolean: an integer (non-zero is true) or True/False in any case.
bool ReadBooleanText(const std::string& Text, bool& Value);

}  // namespace vdx
