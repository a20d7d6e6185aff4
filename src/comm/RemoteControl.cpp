// Remote control of the module's inputs: the mode, the digital input byte and the analogue
// inputs, each written and read back.
#include "base/IntegerText.h"
#include "comm/CmdValues.h"
#include "comm/ModCommProt.h"
#include "comm/ReplyParser.h"

namespace vdx {

namespace {
constexpr int RemoteTimeoutMs = 200;
// The ping sends only a carriage return and waits just for the prompt, so it uses a much shorter
// time-out.
constexpr int PingTimeoutMs = 40;
}  // namespace

// True only when the exchange is accepted and the reply, with its echoed command word removed,
// holds exactly one integer.
bool TVDXModCommProt::ReadRemoteInteger(const std::string& Name, int32_t& Value) {
  std::string Reply;
  std::vector<std::string> Values;
  return ExchangeAccepted(Name + "\r", Name, Reply, RemoteTimeoutMs) &&
         ParseReplyValues(Reply, Values) && Values.size() == 1 && TryStrToInt(Values[0], Value);
}

// Any failure, or a reply that is not a single boolean, reads as disabled.
bool TVDXModCommProt::RemoteCtrlEnabled() {
  std::string Reply;
  std::vector<std::string> Values;
  bool Mode;
  return ExchangeAccepted("RC:M\r", "RC:M", Reply, RemoteTimeoutMs) &&
         ParseReplyValues(Reply, Values) && Values.size() == 1 &&
         ReadBooleanText(Values[0], Mode) && Mode;
}

void TVDXModCommProt::SetRemoteCtrlEnabled(bool Value) {
  // The flag is cleared first, so it ends up true only when an enabling request was accepted; with
  // no remote control support nothing is sent.
  FRemoteCtrlActive = false;
  if (!FRemoteCtrlSupported) return;
  std::string Reply;
  const bool Accepted =
      ExchangeAccepted(Value ? "RC:M 1\r" : "RC:M 0\r", "RC:M", Reply, RemoteTimeoutMs);
  if (Value) FRemoteCtrlActive = Accepted;
}

bool TVDXModCommProt::ReadDigitalInputs(uint8_t& State) {
  State = 0;
  int32_t Value;
  if (!FRemoteCtrlSupported || !ReadRemoteInteger("RC:S", Value)) return false;
  // Only the low byte is kept; for example 300 becomes 44.
  State = static_cast<uint8_t>(Value);
  return true;
}

bool TVDXModCommProt::SetDigitalInputs(uint8_t& State,
                                       std::chrono::steady_clock::time_point* WrittenAt) {
  // The lock spans the mode check, the write and the read-back, so no other exchange runs between
  // them.
  std::lock_guard Lock(FExchangeLock);
  // This asks the module for the mode, whereas SetAnalogInput relies on the cached
  // FRemoteCtrlActive flag.
  if (!RemoteCtrlEnabled()) return false;
  std::string Reply;
  if (!ExchangeAccepted("RC:S " + std::to_string(State) + "\r", "RC:S", Reply, RemoteTimeoutMs,
                        WrittenAt))
    return false;
  // State is overwritten by the read-back, so the caller gets the module's value, not the one
  // written.
  State = 0;
  return ReadDigitalInputs(State);
}

bool TVDXModCommProt::SetAnalogInput(int PinCode, int32_t& Value,
                                     std::chrono::steady_clock::time_point* WrittenAt) {
  std::lock_guard Lock(FExchangeLock);
  TModRemoteCtrlCmd* Input = FLists.RemoteCtrlList.FindByPin(PinCode);
  // An unknown pin, or remote control not active, means nothing is sent.
  if (!Input || !FRemoteCtrlActive) return false;
  std::string Reply;
  if (!ExchangeAccepted(Input->Name + " " + std::to_string(Value) + "\r", Input->Name, Reply,
                        RemoteTimeoutMs, WrittenAt))
    return false;
  Value = 0;
  return ReadRemoteCtrlValue(PinCode, Value);
}

bool TVDXModCommProt::ReadRemoteCtrlValue(int PinCode, int32_t& Value) {
  TModRemoteCtrlCmd* Input = FLists.RemoteCtrlList.FindByPin(PinCode);
  int32_t Read;
  if (!Input || !ReadRemoteInteger(Input->Name, Read)) return false;
  // The value read is also cached in the input's Val.
  Value = Input->Val = Read;
  return true;
}

bool TVDXModCommProt::PingModule() {
  std::string Reply;
  return PortOpen() && SendCommand("\r", "", ">", Reply, PingTimeoutMs);
}

}  // namespace vdx
