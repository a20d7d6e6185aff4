// The table of built-in module types.
#include "sim/ModuleSim.h"
#include "sim/ModuleTypes.h"

namespace vdx::sim {

namespace {

// Each entry pairs the name that picks a type with the function that builds it.
constexpr struct {
  const char* Name;
  TModuleType (*Make)();
} BuiltIns[] = {{"rich", RichModuleType},
                {"basic", BasicModuleType},
                {"locked", LockedModuleType},
                {"noreadout", NoReadoutModuleType},
                {"blanks", BlankNamesModuleType}};

}  // namespace

// Names are compared exactly, case included; Type is written only on a match, and an unknown name
// returns false.
bool BuiltInModuleType(const std::string& Name, TModuleType& Type) {
  for (const auto& B : BuiltIns) {
    if (Name == B.Name) {
      Type = B.Make();
      return true;
    }
  }
  return false;
}

// Lists the names in table order.
std::vector<std::string> BuiltInTypes() {
  std::vector<std::string> Names;
  for (const auto& B : BuiltIns) Names.push_back(B.Name);
  return Names;
}

}  // namespace vdx::sim
