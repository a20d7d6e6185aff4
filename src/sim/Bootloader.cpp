/*
 * Simulates the bootloader as a byte-driven state machine: Receive dispatches on FState to the
 * menu, the record intake or the restart question. Each call returns a TStep with output to send
 * now and output to send after a delay. Erasing clears FValid and sets FErased and FChanged; a
 * transfer after an erase with no bad record sets FValid. G starts the application only while
 * FValid holds. Enter must come first, because the state starts at stOff.
 */
#include "sim/Bootloader.h"

#include <cctype>

namespace vdx::sim {

namespace {

constexpr int EraseMs = 300;
constexpr int ProgramMs = 200;  // after the closing record
constexpr int StartMs = 300;    // from "G" to the application's first output
// S, the type digit and the count pair take 4 characters, plus at most 255 byte pairs: 514.
constexpr size_t MaxRecord = 4 + 2 * 255;

std::string MenuText() {
  return std::string(TBootloader::Banner) +
         " Bootloader 2.1\r\n"
         "1 : FLASH erase command\r\n"
         "2 : FLASH program command\r\n"
         "G : Start application\r\n"
         ">";
}

// Returns -1 for a non-hex character, so callers use it both to convert and to test.
int HexValue(char C) {
  if (C >= '0' && C <= '9') return C - '0';
  if (C >= 'A' && C <= 'F') return C - 'A' + 10;
  if (C >= 'a' && C <= 'f') return C - 'a' + 10;
  return -1;
}

}  // namespace

bool CheckSRecord(const std::string& Record, bool& IsEnd) {
  IsEnd = false;
  // An odd length is refused because everything after S and the type must be whole hex pairs.
  if (Record.size() < 4 || Record[0] != 'S' || Record.size() % 2 != 0) return false;
  // Address bytes per record type; S4 is undefined and is marked -1.
  static const int AddressBytes[10] = {2, 2, 3, 4, -1, 2, 3, 4, 3, 2};
  const int Type = Record[1] - '0';
  if (Type < 0 || Type > 9 || AddressBytes[Type] < 0) return false;
  unsigned Sum = 0;
  std::string::size_type Bytes = 0;
  for (std::string::size_type I = 2; I < Record.size(); I += 2) {
    const int Hi = HexValue(Record[I]), Lo = HexValue(Record[I + 1]);
    if (Hi < 0 || Lo < 0) return false;
    Sum += static_cast<unsigned>(Hi * 16 + Lo);
    ++Bytes;
  }
  const unsigned Count = static_cast<unsigned>(HexValue(Record[2]) * 16 + HexValue(Record[3]));
  // The count covers address, data and checksum; all bytes but the checksum sum to its
  // complement, so the sum of all of them ends in 0xFF.
  if (Count != Bytes - 1 || Count < static_cast<unsigned>(AddressBytes[Type]) + 1) return false;
  // Set before the checksum test, so a closing record with a bad checksum still ends the file.
  IsEnd = Type >= 7;
  // For S1030000FC, the pairs 03 00 00 FC sum to 0xFF and the count 3 equals 4 - 1, so the record
  // passes.
  return (Sum & 0xFF) == 0xFF;
}

std::string TBootloader::Enter() {
  // FValid and FErased carry over from earlier sessions.
  FState = stMenu;
  FChanged = false;
  return MenuText();
}

TBootloader::TStep TBootloader::Receive(char C) {
  switch (FState) {
    case stMenu:
      return MenuKey(C);
    case stRecords:
      return RecordByte(C);
    case stQuestion:
      return Question(C);
    case stOff:
      break;
  }
  return {};
}

TBootloader::TStep TBootloader::MenuKey(char C) {
  TStep Step;
  switch (C) {
    case '\r':
      Step.Now = "\r\n" + MenuText();
      break;
    case '1':
      Step.Now = "1\r\nErasing FLASH ...";
      Step.DelayMs = EraseMs;
      Step.Later = "\r\nFLASH erased\r\n>";
      // The application counts as invalid at once; the delay only paces the reply.
      FValid = false;
      FErased = FChanged = true;
      break;
    case '2':
      Step.Now = "2\r\nSend file to Program";
      FState = stRecords;
      FRecord.clear();
      FRecords = FBadRecord = 0;
      break;
    case 'G':
    case 'g':
      Step.Now = "G";
      Step.DelayMs = StartMs;
      if (!FValid) {
        Step.Later = "\r\nNo valid application!\r\n>";
        break;
      }
      Step.Later = StartUp();
      Step.Started = true;
      // After a change, the next bytes go to Question; otherwise the bootloader is left.
      FState = FChanged ? stQuestion : stOff;
      break;
    default:
      if (std::isprint(static_cast<unsigned char>(C))) Step.Now = std::string(1, C);
      break;
  }
  return Step;
}

TBootloader::TStep TBootloader::RecordByte(char C) {
  TStep Step;
  // A record ends at its CR; the line feed of a CR LF pair is ignored.
  if (C == '\r') {
    // A CR with nothing collected, such as a blank line, counts no record.
    if (!FRecord.empty()) EndRecord(Step);
    return Step;
  }
  if (C == '\n' || C == ' ') return Step;
  // Any character other than S or a hex digit, such as 'X', ends the transfer at once.
  if (C != 'S' && HexValue(C) < 0) return Abort("Transfer aborted");
  // The line buffer holds one record; a line without its CR overflows it.
  if (FRecord.size() >= MaxRecord) return Abort("Line too long, transfer aborted");
  FRecord += C;
  return Step;
}

TBootloader::TStep TBootloader::Abort(const char* Why) {
  // What came so far is no application.
  TStep Step;
  // FErased stays set, so a new '2' can program without another erase.
  FState = stMenu;
  FValid = false;
  Step.Now = std::string("\r\n") + Why + "\r\n>";
  return Step;
}

void TBootloader::EndRecord(TStep& Step) {
  ++FRecords;
  bool IsEnd = false;
  // Only the first bad record is kept: if records 3 and 5 are bad, FBadRecord is 3.
  if (!CheckSRecord(FRecord, IsEnd) && FBadRecord == 0) FBadRecord = FRecords;
  FRecord.clear();
  if (IsEnd) Step = Finish();
}

TBootloader::TStep TBootloader::Finish() {
  TStep Step;
  FState = stMenu;
  Step.DelayMs = ProgramMs;
  // A missing erase is reported ahead of any checksum error.
  if (!FErased) {
    Step.Later = "\r\nFLASH not erased! Erase it first\r\n>";
  } else if (FBadRecord != 0) {
    Step.Later = "\r\nChecksum error in record " + std::to_string(FBadRecord) +
                 "! FLASH not programmed\r\n>";
  } else {
    Step.Later = "\r\nProgramming OK, " + std::to_string(FRecords) + " records\r\n>";
    FValid = true;
  }
  // Cleared whatever the outcome, so each programming needs its own erase.
  FErased = false;
  return Step;
}

std::string TBootloader::StartUp() const {
  const std::string Text = FLineEnd + FIdText + FLineEnd;
  return FChanged ? Text + "Firmware changed! Load default parameters? (y/n)" : Text + FPrompt;
}

TBootloader::TStep TBootloader::Question(char C) {
  TStep Step;
  if (C == 'y' || C == 'Y') {
    Step.Now = std::string(1, C) + FLineEnd + "Default parameters loaded" + FLineEnd + FPrompt;
    Step.LoadDefaults = true;
    FState = stOff;
  } else if (C == 'n' || C == 'N') {
    Step.Now = std::string(1, C) + FLineEnd + FPrompt;
    FState = stOff;
  }
  // Any other key is ignored and the question stays open.
  return Step;
}

}  // namespace vdx::sim
