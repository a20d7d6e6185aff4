// Reading a whole input file safely: only a regular file is read (a FIFO, a device or a folder
// is refused without blocking), and only up to a size limit, so a hostile name can neither
// hang the tool nor fill its memory.
#pragma once

#include <cstddef>
#include <string>

namespace vdx {

// Reads FileName into Text. False with Error set when the file does not exist, is no regular
// file, is larger than MaxBytes or cannot be read, for example
// "/tmp/x.s19 is not a regular file" or "cannot read /tmp/x.s19: Permission denied".
bool ReadRegularFile(const std::string& FileName, size_t MaxBytes, std::string& Text,
                     std::string& Error);

}  // namespace vdx
