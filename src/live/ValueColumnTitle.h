// The heading of a process value's column in the tables of recorded and monitored values.
#pragma once

#include <string>

namespace vdx {

class TModProcCommand;

// The value's name, and its unit in brackets when it has one.
std::string ValueColumnTitle(const TModProcCommand& Cmd);

}  // namespace vdx
