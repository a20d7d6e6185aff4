// A firmware file checked as Motorola S-records before any of it reaches the bootloader, so a
// damaged file is refused while the module still holds its working firmware. The check is the
// only maker of a TFirmwareImage, and the senders take nothing else: what is sent is exactly
// the bytes that were checked, even if the file changes on disk afterwards.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace vdx {

// Larger files are refused before they are read.
constexpr size_t MaxFirmwareFileSize = 16u << 20;
// The longest record: "S", type, and 255 bytes after the count byte, as hex digits.
constexpr size_t MaxSRecordLength = 4 + 2 * 255;

struct TSRecordCheck;

// The bytes of a firmware file that passed the check.
class TFirmwareImage {
 public:
  const std::string& FileName() const { return FFileName; }
  const std::string& Bytes() const { return FBytes; }

 private:
  friend TSRecordCheck CheckSRecordText(std::string Data, std::string FileName);
  TFirmwareImage(std::string FileName, std::string Bytes)
      : FFileName(std::move(FileName)), FBytes(std::move(Bytes)) {}

  std::string FFileName;
  std::string FBytes;
};

struct TSRecordCheck {
  bool Ok = false;
  int Line = 0;        // 1-based line of the first fault; 0 when Ok or when unreadable
  std::string Reason;  // what is wrong, in English, for the message to the user
  std::optional<TFirmwareImage> Image;  // set exactly when Ok
  // For the user: "The firmware file "F" is damaged in line 4: checksum error. Nothing was
  // sent to the module." (or "cannot be read: ..."); empty when Ok.
  std::string Message() const;

 private:
  friend TSRecordCheck CheckSRecordText(std::string Data, std::string FileName);
  friend TSRecordCheck CheckSRecordFile(const std::string& FileName);
  std::string FFileName;
};

// Checks every line of Data: plain ASCII, record type S0..S9 (not S4), an even number of hex
// digits, at most MaxSRecordLength characters, the count byte matching the record's length and
// covering at least the address and checksum, and the checksum. Line ends may be LF, CR LF or
// CR; empty lines are allowed. The file must hold at least one data record (S1, S2, S3) and end
// with a closing record (S7, S8, S9), followed by empty lines only.
TSRecordCheck CheckSRecordText(std::string Data, std::string FileName = {});

// The same for a file on disk, read once (a regular file of at most MaxFirmwareFileSize); a
// file that cannot be read is not Ok, with Line 0 and the reason.
TSRecordCheck CheckSRecordFile(const std::string& FileName);

}  // namespace vdx
