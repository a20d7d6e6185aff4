/*
 * Checks firmware text as S-records line by line, stopping at the first fault, and builds the
 * image only when every record passes. RecordFault runs TextFault, then checks length, type, hex
 * digits, the count byte and the checksum; CheckSRecordText also requires at least one data record
 * and a closing record at the end. CheckSRecordFile reads the file first and turns a read error
 * into a failed result. Message formats the outcome of either check.
 */
#include "comm/SRecordImage.h"

#include <cstdio>

#include "base/FileRead.h"

namespace vdx {

namespace {

int HexDigit(char C) {
  if (C >= '0' && C <= '9') return C - '0';
  if (C >= 'A' && C <= 'F') return C - 'A' + 10;
  if (C >= 'a' && C <= 'f') return C - 'a' + 10;
  return -1;
}

// Empty when every byte of Record is printable ASCII, otherwise the fault naming the byte.
std::string TextFault(const std::string& Record) {
  for (const char C : Record) {
    const auto U = static_cast<unsigned char>(C);
    if (U >= 0x20 && U < 0x7F) continue;
    char Text[80];
    std::snprintf(Text, sizeof Text, "byte 0x%02X is not plain ASCII text (another encoding?)", U);
    return Text;
  }
  return {};
}

// Empty when Record is sound, otherwise what is wrong with it.
std::string RecordFault(const std::string& Record, int& Type) {
  // The number of address bytes for each record type, indexed by its digit; a negative entry marks
  // a type that is refused.
  static const int AddressBytes[10] = {2, 2, 3, 4, -1, 2, 3, 4, 3, 2};
  if (std::string Fault = TextFault(Record); !Fault.empty()) return Fault;
  // The length is checked before any digit is parsed, so an overlong line never reaches the hex
  // checks.
  if (Record.size() > MaxSRecordLength)
    return "line longer than " + std::to_string(MaxSRecordLength) + " characters";
  if (Record.size() < 2 || Record[0] != 'S' || Record[1] < '0' || Record[1] > '9' ||
      AddressBytes[Record[1] - '0'] < 0)
    return "unknown record type";
  Type = Record[1] - '0';
  for (size_t I = 2; I < Record.size(); ++I)
    if (HexDigit(Record[I]) < 0) return "not a hex digit";
  // After "S" and the type digit the hex digits come in pairs, at least one pair for the count
  // byte.
  if (Record.size() % 2 != 0 || Record.size() < 4) return "odd or missing hex digits";
  unsigned Sum = 0;
  for (size_t I = 2; I < Record.size(); I += 2)
    Sum += static_cast<unsigned>(HexDigit(Record[I]) * 16 + HexDigit(Record[I + 1]));
  const size_t Bytes = (Record.size() - 2) / 2;
  const size_t Count = static_cast<size_t>(HexDigit(Record[2]) * 16 + HexDigit(Record[3]));
  // For example "S113" followed by 38 digits has 20 bytes after the type, and its count of 0x13 =
  // 19 matches 20 - 1; an S1 record also needs at least 2 address bytes plus the checksum.
  if (Count != Bytes - 1 || Count < static_cast<size_t>(AddressBytes[Type]) + 1)
    return "wrong record length";
  // Count, address, data and checksum together sum to 0xFF in their low byte.
  if ((Sum & 0xFF) != 0xFF) return "checksum error";
  return {};
}

TSRecordCheck Bad(int Line, std::string Reason) {
  TSRecordCheck Result;
  Result.Line = Line;
  Result.Reason = std::move(Reason);
  return Result;
}

}  // namespace

std::string TSRecordCheck::Message() const {
  if (Ok) return {};
  const std::string File = "The firmware file \"" + FFileName + "\"";
  const std::string Fault = Line > 0 ? " is damaged in line " + std::to_string(Line) + ": " + Reason
                                     : " cannot be read: " + Reason;
  return File + Fault + ". Nothing was sent to the module.";
}

TSRecordCheck CheckSRecordText(std::string Data, std::string FileName) {
  bool HaveData = false, Closed = false;
  int LineNo = 0;
  size_t Pos = 0;
  TSRecordCheck Result;
  while (Pos < Data.size() && Result.Reason.empty()) {
    size_t End = Data.find_first_of("\r\n", Pos);
    if (End == std::string::npos) End = Data.size();
    const std::string Record = Data.substr(Pos, End - Pos);
    ++LineNo;
    Pos = End;
    // A CR LF pair is taken as one line end, while a lone CR or a lone LF also ends a line.
    if (Pos < Data.size() && Data[Pos] == '\r') ++Pos;
    if (Pos < Data.size() && Data[Pos] == '\n') ++Pos;
    // Empty lines still advance the line count, so later faults report their real line.
    if (Record.empty()) continue;
    int Type = -1;
    if (Closed)
      Result = Bad(LineNo, "record after the closing record");
    else if (std::string Fault = RecordFault(Record, Type); !Fault.empty())
      Result = Bad(LineNo, std::move(Fault));
    HaveData = HaveData || (Type >= 1 && Type <= 3);
    // Only the last non-empty record decides Closed, and any record after a closing one fails the
    // check.
    Closed = Type >= 7;
  }
  // These faults belong to no record, so they are reported one line past the last line read.
  if (Result.Reason.empty() && !HaveData) Result = Bad(LineNo + 1, "no data record");
  if (Result.Reason.empty() && !Closed) Result = Bad(LineNo + 1, "closing record missing");
  if (Result.Reason.empty()) {
    Result.Ok = true;
    Result.Image = TFirmwareImage(FileName, std::move(Data));
  }
  // The file name is kept in every outcome so Message can name it.
  Result.FFileName = std::move(FileName);
  return Result;
}

TSRecordCheck CheckSRecordFile(const std::string& FileName) {
  std::string Data, Error;
  if (ReadRegularFile(FileName, MaxFirmwareFileSize, Data, Error))
    return CheckSRecordText(std::move(Data), FileName);
  TSRecordCheck Result = Bad(0, std::move(Error));
  Result.FFileName = FileName;
  return Result;
}

}  // namespace vdx
