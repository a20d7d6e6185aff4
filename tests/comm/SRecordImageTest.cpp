// The firmware file check that runs before the bootloader erases anything: sound files pass
// with any line end and become the image that is sent; the first fault is named by its line;
// only regular files of a bounded size are read.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "TestPaths.h"
#include "TestScopes.h"
#include "comm/SRecordImage.h"

namespace vdx {
namespace {

const std::string Header = "S00E00004B56323020465720332E367A";
const std::string Data1 = "S1131000A54DCA182530BB1D6D132CDED6237B2EAF";
const std::string Data2 = "S1131010D91E3F721FCB1971174494D6493C9D5C6D";
const std::string Close = "S9031000EC";

// Joins the records with the given line end after each one, the last included, so a file ending in
// a line end is the usual case and the text without one is built by hand.
std::string Lines(std::initializer_list<std::string> Records, const std::string& End) {
  std::string Text;
  for (const auto& R : Records) Text += R + End;
  return Text;
}

TEST(SRecordImage, SoundFilesPassAndTheImageHoldsTheirBytes) {
  // Each of the three line ends must pass on its own; the same four records are checked once per
  // ending.
  for (const char* End : {"\r\n", "\n", "\r"}) {
    const std::string Text = Lines({Header, Data1, Data2, Close}, End);
    const TSRecordCheck Check = CheckSRecordText(Text, "fw.s19");
    ASSERT_TRUE(Check.Ok) << Check.Line << " " << Check.Reason;
    ASSERT_TRUE(Check.Image);
    // The image holds the file's text byte for byte, line ends included, not a decoded form of the
    // records.
    EXPECT_EQ(Check.Image->Bytes(), Text);
    EXPECT_EQ(Check.Image->FileName(), "fw.s19");
    EXPECT_EQ(Check.Message(), "");
  }
  // Lower-case hex, S2/S3 data with S8/S7, S5 counts, an empty line, no line end at the end.
  EXPECT_TRUE(CheckSRecordText("S1041000ab40\n\nS9031000EC").Ok);
  EXPECT_TRUE(CheckSRecordText("S2050100001ADF\nS804010000FA").Ok);
  EXPECT_TRUE(CheckSRecordText("S306000010001ACF\nS5030001FB\nS70500001000EA\n\n").Ok);
  EXPECT_TRUE(CheckSRecordFile(testing::TestDataDir() + "/KV20FW.s19").Ok);
}

TEST(SRecordImage, FirstFaultIsNamedByItsLine) {
  struct TCase {
    const char* Name;
    std::string Text;
    int Line;
    const char* Reason;
  };
  std::string Flipped = Data2;
  // Changes one hex digit of the data while leaving the checksum as it was, so the record stays
  // well formed but its checksum no longer matches.
  Flipped[10] = Flipped[10] == 'F' ? 'E' : 'F';
  std::string Utf16 = "\xFF\xFE";
  // Little-endian UTF-16 with its byte-order mark: every ASCII character is followed by a zero
  // byte, so the first byte, 0xFF, is already refused.
  for (char C : Lines({Data1, Close}, "\r\n")) Utf16 += std::string{C, '\0'};
  const TCase Cases[] = {
      {"checksum", Lines({Header, Data1, Flipped, Close}, "\r\n"), 3, "checksum error"},
      {"type S4", Lines({Header, "S4031000EC", Close}, "\n"), 2, "unknown record type"},
      {"no S", Lines({Header, "X1131000", Close}, "\n"), 2, "unknown record type"},
      {"odd digits", Lines({Header, Data1.substr(0, 41), Close}, "\n"), 2,
       "odd or missing hex digits"},
      {"not hex", Lines({Header, "S1131000A54DCA182530BB1D6D132CDED6237B2EZF", Close}, "\n"), 2,
       "not a hex digit"},
      {"cut short", Lines({Header, Data1.substr(0, 40), Close}, "\n"), 2, "wrong record length"},
      {"count too small", Lines({"S1011000EE", Close}, "\n"), 1, "wrong record length"},
      {"over-long line", Lines({Header, Data1 + std::string(480, '0'), Close}, "\n"), 2,
       "line longer than 514 characters"},
      {"a trailing blank", Lines({Data1 + " ", Close}, "\n"), 1, "not a hex digit"},
      {"UTF-16", Utf16, 1, "byte 0xFF is not plain ASCII text (another encoding?)"},
      {"Latin-1 text", Lines({Data1, "S9031000EC\xE4"}, "\n"), 2,
       "byte 0xE4 is not plain ASCII text (another encoding?)"},
      {"backspace", Lines({Data1 + "\b", Close}, "\n"), 1,
       "byte 0x08 is not plain ASCII text (another encoding?)"},
      {"bad after empty lines", "\n\n" + Lines({Flipped}, "\n"), 3, "checksum error"},
      {"after the end", Lines({Data1, Close, Data2}, "\n"), 3, "record after the closing record"},
      {"no closing record", Lines({Header, Data1}, "\r\n"), 3, "closing record missing"},
      {"no data", Lines({Header, Close}, "\n"), 3, "no data record"},
      {"empty file", "", 1, "no data record"},
      {"plain text", "Hello\r\n", 1, "unknown record type"},
  };
  // Each case must fail without an image and name exactly the line and reason of its first fault;
  // the later cases show that empty lines still count toward the line number.
  for (const TCase& C : Cases) {
    const TSRecordCheck Check = CheckSRecordText(C.Text, "fw.s19");
    EXPECT_FALSE(Check.Ok) << C.Name;
    EXPECT_FALSE(Check.Image) << C.Name;
    EXPECT_EQ(Check.Line, C.Line) << C.Name;
    EXPECT_EQ(Check.Reason, C.Reason) << C.Name;
  }
  // Message builds the user-facing text from the file name, the line and the reason; for a sound
  // file it is empty.
  EXPECT_EQ(CheckSRecordText(Lines({Data1, Flipped, Close}, "\n"), "fw.s19").Message(),
            "The firmware file \"fw.s19\" is damaged in line 2: checksum error. Nothing was sent "
            "to the module.");
}

TEST(SRecordImage, OnlyRegularFilesOfBoundedSizeAreRead) {
  testing::TTempFolder Dir;
  const std::string Fifo = Dir / "fifo.s19";
  // A named pipe whose type alone must lead to its refusal, since opening it for reading with no
  // writer would block.
  ASSERT_EQ(mkfifo(Fifo.c_str(), 0600), 0);
  const struct {
    std::string File;
    std::string Reason;
  } Cases[] = {
      {"/nonexistent/firmware.s19", "/nonexistent/firmware.s19 does not exist"},
      {Fifo, Fifo + " is not a regular file"},  // without a writer: no hang
      {"/dev/zero", "/dev/zero is not a regular file"},
      {Dir.Path().string(), Dir.Path().string() + " is not a regular file"},
  };
  for (const auto& C : Cases) {
    const TSRecordCheck Check = CheckSRecordFile(C.File);
    EXPECT_FALSE(Check.Ok) << C.File;
    EXPECT_EQ(Check.Line, 0) << C.File;
    EXPECT_EQ(Check.Reason, C.Reason);
  }
  const std::string Big = Dir / "big.s19";
  {
    std::ofstream Out(Big, std::ios::binary);
    // Seeking to MaxFirmwareFileSize and writing one byte makes the file exactly one byte over the
    // limit without writing the bytes before it.
    Out.seekp(MaxFirmwareFileSize);
    Out.put('\n');
  }
  EXPECT_EQ(CheckSRecordFile(Big).Reason, Big + " is larger than 16 MiB; not read");
}

}  // namespace
}  // namespace vdx
