// The firmware update through the module's bootloader: entering it, its menu steps (erase,
// program, run the application), streaming the S-record file, and the classic update mode in
// which the technician answers the bootloader's menu in the terminal.
#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "comm/Exchange.h"
#include "comm/ModCommProt.h"

namespace vdx {

const char* const BootloaderMenuText = "FLASH erase command";
const char* const BootloaderBannerText = "X.A.VO.";

namespace {

constexpr int BootTimeoutMs = 3000;
constexpr int EraseTimeoutMs = 6000;
constexpr int ProgrammedTimeoutMs = 2000;
constexpr int StartUpIntervalMs = 1000;
constexpr auto LinePause = std::chrono::milliseconds(10);
// A USB-serial converter may hold written bytes this long before they are on the line.
constexpr auto ConverterDelay = std::chrono::milliseconds(20);

// Keeps the terminal's receive handler detached for a scope, so no byte is taken away.
class TRxDetachScope {
 public:
  explicit TRxDetachScope(std::atomic<int>& Count) : FCount(Count) { ++FCount; }
  ~TRxDetachScope() { --FCount; }
  TRxDetachScope(const TRxDetachScope&) = delete;
  TRxDetachScope& operator=(const TRxDetachScope&) = delete;

 private:
  std::atomic<int>& FCount;
};

bool Contains(const std::string& Text, const char* Part) {
  return Text.find(Part) != std::string::npos;
}

// Rates with every repetition after its first place removed; returns the new end.
std::vector<TModBaudrate>::iterator Unique(std::vector<TModBaudrate>& Rates) {
  auto End = Rates.begin();
  for (const TModBaudrate Rate : Rates)
    if (std::find(Rates.begin(), End, Rate) == End) *End++ = Rate;
  return End;
}

// The application's start-up output ends with its prompt when it asks nothing.
bool EndsWithPrompt(const std::string& Text) {
  const size_t Last = Text.find_last_not_of(" \r\n");
  return Last != std::string::npos && Text[Last] == '>';
}

// Set for a scope; no other exchange may start meanwhile.
class TFlagScope {
 public:
  explicit TFlagScope(std::atomic<bool>& Flag) : FFlag(Flag) { FFlag = true; }
  ~TFlagScope() { FFlag = false; }
  TFlagScope(const TFlagScope&) = delete;
  TFlagScope& operator=(const TFlagScope&) = delete;

 private:
  std::atomic<bool>& FFlag;
};

}  // namespace

std::chrono::nanoseconds TVDXModCommProt::LineTime(size_t Bytes) const {
  return std::chrono::nanoseconds(10 * 1000000000LL * static_cast<int64_t>(Bytes) /
                                  FComPort.BaudRate());
}

void TVDXModCommProt::WriteBeforeRateChange(const std::string& Text) {
  const auto Start = std::chrono::steady_clock::now();
  FComPort.WriteText(Text);
  std::this_thread::sleep_until(Start + LineTime(Text.size()) + ConverterDelay);
}

void TVDXModCommProt::ReopenAt(TModBaudrate Baud) {
  FComPort.ClosePort();
  SetBaudRate(Baud);
  FComPort.OpenPort();
}

bool TVDXModCommProt::BootloaderStep(TBootloaderStep Step) {
  TRxDetachScope Detached(FTerminalRxDetached);
  if (Step == bsStart) return EnterBootloader();
  std::lock_guard Lock(FExchangeLock);
  const bool Half = FTransferMode == tmHalfDuplex;
  std::string Reply;
  try {
    if (!FComPort.Connected()) return false;
    FComPort.PurgeBuffers(true, true);
    switch (Step) {
      case bsErase:
        return SendCommand("1", Half ? "1" : "Erasing", ">", Reply, EraseTimeoutMs) &&
               Contains(Reply, "Erasing");
      case bsProgram:
        return SendCommand("2", Half ? "2" : "Send", "Program", Reply, BootTimeoutMs) &&
               Contains(Reply, "Send file");
      case bsRunApplication:
        if (!RunApplication()) return false;
        FComPort.WriteText("ID\r");
        return true;
      case bsStart:
        break;
    }
  } catch (const TComPortError&) {
  }
  return false;
}

bool TVDXModCommProt::EnterBootloader() {
  Disconnect();
  std::lock_guard Lock(FExchangeLock);
  std::string Reply;
  try {
    FComPort.OpenPort();
    if (FTransferMode == tmHalfDuplex)
      return SendCommand("BOOTLOADER\r", "BOOTLOADER", ">", Reply, BootTimeoutMs) &&
             Contains(Reply, BootloaderMenuText);
    WriteBeforeRateChange("BOOTLOADER\r");
  } catch (const TComPortError&) {
    return false;
  }
  // The bootloader talks at 57600 bit/s; its banner answers a carriage return.
  const TModBaudrate Previous = FCurrentBaudrate;
  try {
    ReopenAt(mb57600);
    if (SendCommand("\r", BootloaderBannerText, ">", Reply, BootTimeoutMs)) return true;
  } catch (const TComPortError&) {
  }
  try {
    ReopenAt(Previous);
  } catch (const TComPortError&) {
  }
  return false;
}

bool TVDXModCommProt::RunApplication() {
  std::string Reply;
  bool Ok = false;
  // Full duplex the application starts at its own rate: the one it answered at before the
  // update when that is known, else the fixed rate, else (with detection) any rate. Half
  // duplex keeps 19200 bit/s.
  std::vector<TModBaudrate> Rates;
  if (FTransferMode == tmHalfDuplex) {
    SendCommand("G", "G", "G", Reply, BootTimeoutMs);
    Ok = !Reply.empty();
    Rates.push_back(FCurrentBaudrate);
  } else {
    WriteBeforeRateChange("G");
    if (FApplicationBaudrateKnown) Rates.push_back(FApplicationBaudrate);
    Rates.push_back(FFixBaudrate);
    // With baud detection on, an application of unknown rate is looked for at every rate.
    if (FAutoBaudDetection)
      for (const TModBaudrate Rate : {mb9600, mb19200, mb38400, mb57600, mb115200})
        Rates.push_back(Rate);
    Rates.erase(Unique(Rates), Rates.end());
    ReopenAt(Rates.front());
  }
  // The application's start-up output; after a firmware change it asks a question, which is
  // answered "y" at the first rate the application hears. An output that ends with the
  // prompt asks nothing, and a "y" would only start a wrong command line.
  if (!WaitForText(&FComPort, "", "", StartUpIntervalMs, BootTimeoutMs, Reply)) return Ok;
  if (EndsWithPrompt(Reply)) return true;
  for (size_t I = 0; I < Rates.size(); ++I) {
    if (I > 0) ReopenAt(Rates[I]);
    if (SendCommand("y", "", ">", Reply, BootTimeoutMs)) return true;
  }
  return false;
}

void TVDXModCommProt::StreamFirmware(const std::string& Data, const TFirmwareProgress& Progress) {
  TFlagScope Streaming(FStreamingFirmware);
  if (Progress) Progress(0, Data.size());
  // The port takes bytes faster than the line carries them. The pause after each line is
  // counted from when the line's last byte has passed the wire, so the bootloader gets it even
  // while the port still holds earlier bytes.
  auto LineFreeAt = std::chrono::steady_clock::now();
  const auto ByteTime = LineTime(1);
  const auto Send = [&](char C) {
    LineFreeAt = std::max(LineFreeAt, std::chrono::steady_clock::now()) + ByteTime;
    FComPort.WriteText(std::string(1, C));
    if (C == '\r') {
      std::this_thread::sleep_until(LineFreeAt + LinePause);
      LineFreeAt = std::chrono::steady_clock::now();
    }
  };
  char Previous = '\r';
  for (size_t I = 0; I < Data.size(); ++I) {
    const char C = Data[I];
    // The bootloader ends a record at a CR; files from Linux tools end their lines with LF.
    if (C == '\n' && Previous != '\r') Send('\r');
    if (C != '\n' && C != '\b') Send(C);
    if (C != '\b') Previous = C;
    if (Progress) Progress(I + 1, Data.size());
  }
  if (Previous != '\r' && Previous != '\n') Send('\r');
  std::this_thread::sleep_until(LineFreeAt);
}

bool TVDXModCommProt::SendFirmwareFile(const TFirmwareImage& Image,
                                       const TFirmwareProgress& Progress) {
  TRxDetachScope Detached(FTerminalRxDetached);
  std::lock_guard Lock(FExchangeLock);
  try {
    if (!FComPort.Connected()) return false;
    StreamFirmware(Image.Bytes(), Progress);
    std::string Reply;
    return WaitForText(&FComPort, "Programming", ">", -1, ProgrammedTimeoutMs, Reply);
  } catch (const TComPortError&) {
    return false;
  }
}

bool TVDXModCommProt::SendFirmwareClassic(const TFirmwareImage& Image,
                                          const TFirmwareProgress& Progress) {
  std::lock_guard Lock(FExchangeLock);
  try {
    if (!FComPort.Connected()) return false;
    StreamFirmware(Image.Bytes(), Progress);
    return true;
  } catch (const TComPortError&) {
    return false;
  }
}

bool TVDXModCommProt::ApplicationBaudrate(TModBaudrate& Baud) const {
  Baud = FApplicationBaudrate;
  return FApplicationBaudrateKnown;
}

bool TVDXModCommProt::ProbeBootloader() {
  TRxDetachScope Detached(FTerminalRxDetached);
  std::lock_guard Lock(FExchangeLock);
  const TModBaudrate Previous = FCurrentBaudrate;
  const bool Half = FTransferMode == tmHalfDuplex;
  std::string Reply;
  try {
    if (FComPort.Connected())
      ReopenAt(Half ? mb19200 : mb57600);
    else {
      SetBaudRate(Half ? mb19200 : mb57600);
      FComPort.OpenPort();
    }
    FComPort.PurgeBuffers(true, true);
    const bool Found = Half ? SendCommand("\r", "", ">", Reply, BootTimeoutMs) &&
                                  Contains(Reply, BootloaderMenuText)
                            : SendCommand("\r", BootloaderBannerText, ">", Reply, BootTimeoutMs);
    if (Found) {
      FApplicationBaudrateKnown = false;
      return true;
    }
    ReopenAt(Previous);
  } catch (const TComPortError&) {
  }
  return false;
}

void TVDXModCommProt::SetFirmwareUpdateMode(bool On) {
  if (On == FFirmwareUpdateMode) return;
  std::string Reply;
  if (On) {
    Disconnect();
    FFirmwareUpdateMode = true;
    SetOperatingMode(omTerminal);
    std::lock_guard Lock(FExchangeLock);
    try {
      FComPort.OpenPort();
      if (FTransferMode == tmHalfDuplex) {
        SendCommand("BOOTLOADER\r", "BOOTLOADER", ">", Reply, BootTimeoutMs);
        // The bootloader's menu without the echoed command.
        if (FTerminal && Reply.size() > 10)
          FTerminal->DisplayText(std::string_view(Reply).substr(10));
      } else {
        WriteBeforeRateChange("BOOTLOADER\r");
        ReopenAt(mb57600);
      }
    } catch (const TComPortError&) {
    }
    return;
  }
  std::lock_guard Lock(FExchangeLock);
  if (!FComPort.Connected()) return;
  FFirmwareUpdateMode = false;
  try {
    FComPort.PurgeBuffers(true, true);
    if (FTransferMode == tmHalfDuplex) {
      SendCommand("G", "G", "G", Reply, BootTimeoutMs);
    } else {
      WriteBeforeRateChange("G");
      ReopenAt(FFixBaudrate);
    }
  } catch (const TComPortError&) {
  }
}

}  // namespace vdx
