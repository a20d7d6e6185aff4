// Reading a whole input file safely: only a regular file is read (a FIFO, a device or a folder
// is refused without blocking), and only up to a size limit, so a hostile name can neither
// hang the tool nor fill its memory.
#pragma once

#include <cstddef>
#include <string>

namespace vdx {

// The largest files the readers take.
constexpr size_t MaxParFileSize = 1u << 20;        // legacy parameter files (".par")
constexpr size_t MaxRddFileSize = 1u << 20;        // readout descriptions (".rdd")
constexpr size_t MaxPortMapSize = 64u << 10;       // the port layer's COM number map
constexpr size_t MaxTerminalFileSize = 16u << 20;  // terminal files (".rtf")

// A limit in words: "64 MiB", "64 KiB" (whole units, rounded down).
std::string SizeText(size_t Bytes);

// Whether FileName could be read by ReadRegularFile, without reading it; Error as there.
bool CanReadRegularFile(const std::string& FileName, size_t MaxBytes, std::string& Error);

// Reads FileName into Text. False with Error set when the file does not exist, is no regular
// file, is larger than MaxBytes or cannot be read, for example
// "/tmp/x.s19 is not a regular file" or "cannot read /tmp/x.s19: Permission denied".
bool ReadRegularFile(const std::string& FileName, size_t MaxBytes, std::string& Text,
                     std::string& Error);
// The same through a descriptor already open for reading (a locked file, say), from its start;
// FileName is for the error texts. Fd stays open.
bool ReadRegularFd(int Fd, const std::string& FileName, size_t MaxBytes, std::string& Text,
                   std::string& Error);

}  // namespace vdx
