/*
 * Builds a column heading from a value's name, bracketing its unit when set.
 */
#include "live/ValueColumnTitle.h"

#include "comm/ModCommands.h"

namespace vdx {

std::string ValueColumnTitle(const TModProcCommand& Cmd) {
  return Cmd.PhysUnit.empty() ? Cmd.Name : Cmd.Name + " [" + Cmd.PhysUnit + "]";
}

}  // namespace vdx
