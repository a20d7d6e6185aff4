// Readout description files: "<module name>.rdd" beside the tool, holding the readout lines of a
// module that cannot deliver its own.
#pragma once

#include <string>
#include <vector>

namespace vdx {

// Path of the description file of ModuleName in Folder.
std::string ReadoutDescriptionPath(const std::string& Folder, const std::string& ModuleName);

// Reads the file's lines (CR LF, LF or CR separated); false when it cannot be read, with the
// reason in Error.
bool LoadReadoutDescription(const std::string& Path, std::vector<std::string>& Lines,
                            std::string& Error);

// What came of looking for a module's description file after its own readout failed.
struct TReadoutFallback {
  bool Loaded = false;       // the lines were read from Path
  bool FileMissing = false;  // the ID text names a module type, but Path is no regular file
  std::string ModuleName;    // the type the ID text names ("" when it names none)
  std::string Path;          // the description file looked for
  std::string Error;         // why nothing was read, in words ("" when Loaded)
};

// The readout fallback: reads into Lines the description file in Folder of the module whose ID
// text is ModID.
TReadoutFallback LoadReadoutFallback(const std::string& Folder, const std::string& ModID,
                                     std::vector<std::string>& Lines);

}  // namespace vdx
