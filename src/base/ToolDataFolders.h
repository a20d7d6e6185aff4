// Where the tool's own files lie: the manual, the message catalogues and readout descriptions
// sit beside the executable in a build tree, and under "../share/vdxtool" once installed.
#pragma once

#include <string>
#include <vector>

namespace vdx {

// The folders, each with a trailing '/', searched in order for the tool's files: ToolFolder
// itself (the executable's folder) and ToolFolder's "../share/vdxtool/". Only {ToolFolder}
// when ToolFolder is empty (the executable's folder is unknown).
std::vector<std::string> ToolDataFolders(const std::string& ToolFolder);

// Path of the regular file Name in the first of Folders that has one; "" when none has it.
std::string FindToolFile(const std::vector<std::string>& Folders, const std::string& Name);

// The first "locale" folder of the running executable's data folders; the one beside the
// executable when none exists. Only a folder counts: an installed tool's executable folder
// holds the system's "locale" program.
std::string LocaleFolder();

}  // namespace vdx
