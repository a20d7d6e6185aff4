// Writing a whole file so that a crash or a full disk never leaves it half-written: the text
// goes to a temporary file in the same folder, is synced, and is renamed over the target.
#pragma once

#include <cstddef>
#include <limits>
#include <string>

namespace vdx {

// The file a write to Path replaces: the target of a symbolic link (so the link stays), else
// Path itself.
std::string ReplacedFile(const std::string& Path);

// Whether a write to Path may replace what is there: nothing yet, or (symbolic links followed)
// a regular file. False with Error "PATH is not a regular file" for a folder, a FIFO or a
// device, which a write must never turn into a file.
bool CanReplaceFile(const std::string& Path, std::string& Error);

// CanReplaceFile, and the folder Path names takes a new file: checked before long work whose
// result goes to Path. Error "cannot write PATH: reason" otherwise.
bool CanWriteFile(const std::string& Path, std::string& Error);

// False with Error set ("cannot write PATH: reason") when the file could not be written; the
// target is then unchanged. What CanReplaceFile refuses is not written. A text longer than MaxBytes
// (the limit of the file's reader) is not written: the reader would refuse the file.
bool WriteFileAtomically(const std::string& Path, const std::string& Text, std::string& Error,
                         size_t MaxBytes = std::numeric_limits<size_t>::max());

}  // namespace vdx
