// Baud rate and transfer mode: the property setters, the probe that finds the module's rate,
// the "BR" query and the switch of module and port to another rate.
#include <chrono>
#include <thread>

#include "base/IntegerText.h"
#include "comm/ModCommProt.h"
#include "comm/ReplyParser.h"

namespace vdx {

namespace {
// Every rate in AllBaudrates is tried once per pass, three passes in all, before detection gives
// up.
constexpr int ProbePasses = 3;
constexpr int SwitchTimeoutMs = 200;

std::string BrCommand(TModBaudrate Baud) {
  return "BR " + std::to_string(BaudrateCode(Baud)) + "\r";
}

// Reads and discards single bytes until a read returns nothing.
void Drain(TComPort& Port) {
  std::string S;
  while (Port.ReadText(S, 1) > 0) {
  }
}
}  // namespace

void TVDXModCommProt::SetBaudRate(TModBaudrate Value) {
  // Closing first matters: on a closed port SetBaudRate only stores the rate, and OpenPort then
  // applies it with the other line settings.
  std::lock_guard Lock(FExchangeLock);
  FCurrentBaudrate = Value;
  if (FComPort.Connected()) {
    FComPort.ClosePort();
    FComPort.SetBaudRate(BaudrateBps(Value));
    FComPort.OpenPort();
  } else {
    FComPort.SetBaudRate(BaudrateBps(Value));
  }
}

void TVDXModCommProt::SetFixBaudrate(TModBaudrate Value) {
  // With automatic detection on, a new fixed rate is only stored; it takes effect when detection
  // is turned off.
  if (Value == FFixBaudrate) return;
  FFixBaudrate = Value;
  if (!FAutoBaudDetection) SetBaudRate(Value);
}

void TVDXModCommProt::SetAutoBaudDetection(bool Value) {
  if (Value == FAutoBaudDetection) return;
  FAutoBaudDetection = Value;
  // Turning detection off drops the link and moves the port to the fixed rate.
  if (!Value) {
    Disconnect();
    SetBaudRate(FFixBaudrate);
  }
}

void TVDXModCommProt::SetTransferMode(TTransferMode Value) {
  if (Value == FTransferMode) return;
  FTransferMode = Value;
  if (FComPort.Connected()) Disconnect();
  // Half duplex always runs at 19200 baud, whatever the fixed rate.
  if (Value == tmHalfDuplex)
    SetBaudRate(mb19200);
  else if (!FAutoBaudDetection)
    SetBaudRate(FFixBaudrate);
}

bool TVDXModCommProt::DetectBaudrate(TModBaudrate& Baud) {
  std::lock_guard Lock(FExchangeLock);
  try {
    // No per-byte gap limit; a two-byte read waits at most 2 * 2 + 600 = 604 ms.
    FComPort.SetReadTimeouts(5, 2, 600);
    if (!FComPort.Connected()) return false;
    for (int Pass = 0; Pass < ProbePasses; ++Pass)
      for (TModBaudrate Rate : AllBaudrates) {
        if (OnBaudrateProbe) OnBaudrateProbe(*this, Rate);
        FComPort.ClosePort();
        FComPort.SetBaudRate(BaudrateBps(Rate));
        FCurrentBaudrate = Rate;
        FComPort.OpenPort();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        FComPort.PurgeBuffers(true, true);
        FComPort.WriteText("ID\r");
        std::string Answer;
        // A module at the matching rate echoes the command first, so the two bytes "ID" are the
        // test; the rest of its reply is drained.
        if (FComPort.ReadText(Answer, 2) == 2 && Answer == "ID") {
          Drain(FComPort);
          Baud = Rate;
          return true;
        }
      }
  } catch (const TComPortError&) {
  }
  return false;
}

bool TVDXModCommProt::CheckBaudrateCmd(TModBaudrate Baud) {
  std::string Reply;
  if (!SendCommand(BrCommand(Baud), "BR", ">", Reply, SwitchTimeoutMs)) return false;
  std::vector<std::string> Values;
  int32_t Code;
  return ParseReplyValues(Reply, Values) && Values.size() == 1 && TryStrToInt(Values[0], Code) &&
         (Code == 1 || Code == 2 || Code == 4 || Code == 6);
}

bool TVDXModCommProt::SwitchModuleBaudrate() {
  std::lock_guard Lock(FExchangeLock);
  try {
    // No gap limit and a 200 ms total per read, so Drain stops after 200 ms with no byte.
    FComPort.SetReadTimeouts(TComPort::NoLimit, 0, SwitchTimeoutMs);
    FComPort.WriteText(BrCommand(FAutoBaudrate));
    Drain(FComPort);
  } catch (const TComPortError&) {
  }
  try {
    SetBaudRate(FAutoBaudrate);
  } catch (const TComPortError&) {
    return false;
  }
  std::string Reply;
  return SendCommand("ID\r", "ID", ">", Reply, SwitchTimeoutMs);
}

}  // namespace vdx
