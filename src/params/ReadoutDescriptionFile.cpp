#include "params/ReadoutDescriptionFile.h"

#include "base/FileRead.h"
#include "base/TextUtil.h"

namespace vdx {

std::string ReadoutDescriptionPath(const std::string& Folder, const std::string& ModuleName) {
  std::string Path = Folder;
  if (!Path.empty() && Path.back() != '/') Path += '/';
  return Path + ModuleName + ".rdd";
}

bool LoadReadoutDescription(const std::string& Path, std::vector<std::string>& Lines,
                            std::string* Error) {
  std::string Text, Reason;
  if (!ReadRegularFile(Path, MaxRddFileSize, Text, Reason)) {
    if (Error) *Error = Reason;
    return false;
  }
  Lines = SplitLines(Text);
  return true;
}

}  // namespace vdx
