// Finding a remote-controlled analogue input by what the user typed.
#pragma once

#include <string>

#include "comm/ModCommProt.h"

namespace vdx::cli {

// PIN is the pin code 1..5 or the input's name (without regard to case). Prints the module's
// inputs and returns nullptr when there is no such input.
TModRemoteCtrlCmd* FindRemoteInput(TVDXModCommProt& P, const std::string& Pin);

}  // namespace vdx::cli
