// Texts of modules and ports as parts of file names: never a folder, a hidden file or nothing.
#include <gtest/gtest.h>

#include "base/TextUtil.h"

namespace vdx {
namespace {

TEST(FileNamePart, KeepsSafeCharactersAndNamesNoFolder) {
  const struct {
    std::string Text, Part;
  } Cases[] = {
      {"KV20DEMO", "KV20DEMO"},
      {"KV20DEMO, V2.14, SN004711, 2026", "KV20DEMO__V2.14__SN004711__2026"},
      {"a/b\\c", "a_b_c"},
      {"..", "_."},
      {".", "_"},
      {".hidden", "_hidden"},
      {"", "_"},
      {"M\xE4x", "M_x"},
  };
  for (const auto& C : Cases) EXPECT_EQ(FileNamePart(C.Text), C.Part) << C.Text;
}

}  // namespace
}  // namespace vdx
