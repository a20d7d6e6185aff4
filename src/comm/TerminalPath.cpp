// The terminal path of the protocol component: typed keys go to the module as single bytes,
// received bytes go to the linked terminal, while the operating mode is omTerminal.
#include "comm/ModCommProt.h"

namespace vdx {

namespace {

// Keys remembered for their line copies at most; a longer burst forgets its oldest keys.
constexpr size_t MaxTermCopies = 4096;

}  // namespace

void TVDXModCommProt::SetTerminal(ITerminalView* View) {
  FTerminal = View;
  if (View)
    View->OnTerminalInput = [this](ITerminalView&, char Key, std::string& Response) {
      TerminalInput(Key, Response);
    };
}

void TVDXModCommProt::TerminalInput(char Key, std::string&) { SendTerminalChar(Key); }

bool TVDXModCommProt::SendTerminalChar(char Ch) {
  if (FOperatingMode.load() != omTerminal) return false;
  std::lock_guard Lock(FExchangeLock);
  // A key typed while a firmware image streams would land inside its records.
  if (!FComPort.Connected() || FStreamingFirmware.load()) return true;
  if (FComPort.UseCount() != FTermCopiesUse) FTermCopies.clear();
  try {
    // On a two-wire line the key comes back as the line's copy; the receive handler drops it.
    if (FComPort.WriteText(std::string(1, Ch)) == 1 && FTransferMode == tmHalfDuplex) {
      if (FTermCopies.size() >= MaxTermCopies) FTermCopies.pop_front();
      FTermCopies.push_back(Ch);
    }
  } catch (const TComPortError&) {
  }
  FTermCopiesUse = FComPort.UseCount();
  return true;
}

bool TVDXModCommProt::TerminalPathLive() const {
  return FOperatingMode.load() == omTerminal && FTerminal && FTerminalRxDetached.load() == 0 &&
         FComPort.Connected();
}

void TVDXModCommProt::TerminalRxChar(int Count) {
  if (!TerminalPathLive()) return;
  std::string Shown;
  {
    std::lock_guard Lock(FExchangeLock);
    if (FComPort.UseCount() != FTermCopiesUse || FTransferMode != tmHalfDuplex) FTermCopies.clear();
    std::string Received;
    try {
      if (!FComPort.Connected()) return;
      if (Count < 0) Count = FComPort.BytesWaiting();
      if (Count <= 0) return;
      FComPort.SetReadTimeouts(TComPort::NoLimit, 0, 0);  // what is there, without waiting
      if (FComPort.ReadText(Received, Count) <= 0) return;
    } catch (const TComPortError&) {
      return;
    }
    FTermCopiesUse = FComPort.UseCount();
    // The line returns the keys in the order sent, but the module's echo of one key and its
    // answers come between them (copy, echo, copy, echo, ...). So a byte equal to the oldest
    // key waiting is its copy; any other byte is the module's and leaves the keys waiting.
    for (const char C : Received) {
      if (!FTermCopies.empty() && C == FTermCopies.front())
        FTermCopies.pop_front();
      else
        Shown += C;
    }
  }
  if (!Shown.empty()) FTerminal->DisplayText(Shown);
}

}  // namespace vdx
