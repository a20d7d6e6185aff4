// How vdxctl shows one parameter: its value text, its points, its JSON object.
#pragma once

#include <string>

#include "cli/Json.h"
#include "comm/CmdValues.h"  // ValueLines: the value as get and set print it
#include "comm/ModCommands.h"

namespace vdx::cli {

std::string ValueText(const TModBaseCommand& Cmd);
// One entry of identify's "parameters" array.
void WriteParameterJson(TJsonWriter& J, const TModBaseCommand& Cmd);

}  // namespace vdx::cli
