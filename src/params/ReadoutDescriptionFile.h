// Readout description files: "<module name>.rdd" beside the tool, in its shared data folder or in
// the user's settings folder, holding the readout lines of a module that cannot deliver its own.
#pragma once

#include <string>
#include <vector>

namespace vdx {

// Path of the description file of ModuleName in Folder.
std::string ReadoutDescriptionPath(const std::string& Folder, const std::string& ModuleName);

// The folders searched in order for description files: the tool's data folders
// (ToolDataFolders(ToolFolder)), then the settings folder, which the user can write to and
// which is named when no file is found.
std::vector<std::string> ReadoutDescriptionFolders(const std::string& ToolFolder);

// Reads the file's lines (CR LF, LF or CR separated); false when it cannot be read, with the
// reason in Error.
bool LoadReadoutDescription(const std::string& Path, std::vector<std::string>& Lines,
                            std::string& Error);

// What came of looking for a module's description file after its own readout failed.
struct TReadoutFallback {
  bool Loaded = false;       // the lines were read from Path
  bool FileMissing = false;  // the ID text names a module type, but no folder has its file
  std::string ModuleName;    // the type the ID text names ("" when it names none)
  std::string Path;          // the file found, or when missing, the one in the last folder
  std::string Folder;        // the folder of Path
  std::string Error;         // why nothing was read, in words ("" when Loaded)
};

// The readout fallback: reads into Lines the description file of the module whose ID text is
// ModID from the first of Folders that holds one.
TReadoutFallback LoadReadoutFallback(const std::vector<std::string>& Folders,
                                     const std::string& ModID, std::vector<std::string>& Lines);

}  // namespace vdx
