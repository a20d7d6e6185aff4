// Identification of the module, reading its command list and parameter values, and the small
// module services around it: ID text, access code, remote-control probe, passwords.
#include "base/DelimitedText.h"
#include "base/IntegerText.h"
#include "base/MainThreadSync.h"
#include "base/TextUtil.h"
#include "comm/CmdValues.h"
#include "comm/ModCommProt.h"
#include "comm/ReadoutLine.h"
#include "comm/ReplyParser.h"

namespace vdx {

namespace {
const std::string CR = "\r";
const std::string Prompt = ">";
constexpr int IdTimeoutMs = 200;
constexpr int CheckIdTimeoutMs = 400;
constexpr int ReadoutTimeoutMs = 2000;
constexpr int ShortTimeoutMs = 200;
constexpr int ParameterTimeoutMs = 2000;

// The reply without its first EchoLength characters and its last one (the prompt), without a
// trailing "CMD".
std::string StripEchoAndPrompt(const std::string& Reply, size_t EchoLength) {
  if (Reply.size() < EchoLength + 1) return std::string();
  std::string Text = Reply.substr(EchoLength, Reply.size() - EchoLength - 1);
  RemoveTail(Text, "CMD");
  return Text;
}

// The reply comes from a bootloader: its banner or its menu is in it.
bool FromBootloader(const std::string& Reply) {
  return Reply.find(BootloaderMenuText) != std::string::npos ||
         Reply.find(BootloaderBannerText) != std::string::npos;
}

}  // namespace

std::string TVDXModCommProt::IdTextOfReply(const std::string& Reply) {
  return TrimControl(StripEchoAndPrompt(Reply, 2));
}

bool TVDXModCommProt::Identify(std::string& ModuleId) {
  std::lock_guard Lock(FExchangeLock);
  // The lists stay until the module has answered; the readout replaces them.
  FModuleDataValid = FRemoteCtrlSupported = FRemoteCtrlActive = false;
  FModuleId.clear();
  // A failure is a lost link whenever the port closed on the way.
  const auto Failed = [this](TLinkFailure Failure) {
    FLastFailure = FComPort.Connected() ? Failure : lfLinkLost;
    return false;
  };

  std::string Reply;
  if (!SendCommand("ID" + CR, "ID", Prompt, Reply, IdTimeoutMs)) return Failed(lfNoAnswer);
  // A module whose update was broken off answers from its bootloader, banner or menu.
  if (FromBootloader(Reply)) return Failed(lfBootloader);
  const std::string IdText = IdTextOfReply(Reply);

  FReadoutAnswered = true;
  bool ReadoutOk = IdText.find("error") == std::string::npos && ReadOut();
  // A module that fell silent or a lost line is no module without a command list: the
  // readout description file is asked for only when the module answered.
  if (!ReadoutOk && !FReadoutAnswered) return Failed(lfNoAnswer);
  if (!ReadoutOk && OnReadoutError) {
    std::vector<std::string> ExtCmdList;
    RunInMainThread([&] { OnReadoutError(*this, IdText, ExtCmdList); });
    ReadoutOk = ParseReadoutList(JoinTexts(ExtCmdList, "\r\n"));
  }
  if (!ReadoutOk) return Failed(lfReadout);

  if (FParameterList) {
    uint16_t ACode;
    RefillGrid(ReadAccessCode(ACode) ? ACode : 0xFFFF);
  }
  FModuleDataValid = ReadAllParameters();
  if (!FModuleDataValid) return Failed(lfValues);

  ModuleId = IdText;
  FModuleId = IdText;
  bool Active;
  FRemoteCtrlSupported = ProbeRemoteCtrl(Active);
  if (FRemoteCtrlSupported) FRemoteCtrlActive = Active;

  RunInMainThread([this] {
    if (FMonitor) {
      FMonitor->SetProcessData(&FLists.ProcessData);
      FMonitor->SetStatusInfo(&FLists.StatusInfo);
    }
    if (FScope) FScope->SetProcessData(&FLists.ProcessData);
  });
  FLastFailure = lfNone;
  return true;
}

bool TVDXModCommProt::ReadOut() {
  std::string Reply;
  FReadoutAnswered = SendCommand("Readout" + CR, "READOUT", Prompt, Reply, ReadoutTimeoutMs);
  if (!FReadoutAnswered) return false;
  return ParseReadoutList(StripEchoAndPrompt(Reply, 7));
}

bool TVDXModCommProt::ParseReadoutList(const std::string& Text) {
  ClearLists();
  for (const auto& Line : SplitLines(TrimControl(Text))) FLists.Place(ParseReadoutLine(Line));
  return FLists.ProcessData.Count() > 0 || FLists.CmdList.Count() > 0;
}

bool TVDXModCommProt::ReadAccessCode(uint16_t& ACode) {
  ACode = 0;
  std::string Reply;
  if (!SendCommand("ACODE" + CR, "ACODE", Prompt, Reply, ShortTimeoutMs)) return false;
  int32_t Value;
  if (!TryStrToInt(TrimControl(StripEchoAndPrompt(Reply, 5)), Value)) return false;
  ACode = static_cast<uint16_t>(Value);
  return true;
}

bool TVDXModCommProt::ReadParameter(TModBaseCommand* Cmd) {
  if (!Cmd || FLists.CmdList.IndexOfObject(Cmd) < 0 || !Cmd->IsReadable() || Cmd->Type == ctNoPara)
    return false;
  std::lock_guard Lock(FExchangeLock);
  std::string Reply;
  if (Cmd->Type == ctCCPara) {
    for (int I = TModCCParaCmd::FirstPoint; I <= TModCCParaCmd::LastPoint; ++I) {
      const std::string PointName = Cmd->Name + ":" + std::to_string(I);
      if (!SendCommand(PointName + CR, Cmd->Name, Prompt, Reply, ParameterTimeoutMs)) return false;
      auto& V = FUpdateInfo.Values;
      // The point's name is taken off whole, blanks in the curve's name included; a reply
      // that does not start with it has the name removed from its first entry instead.
      bool NameRemoved = ParseReplyAfterName(Reply, PointName, V);
      if (!NameRemoved) {
        std::string Name = PointName;
        if (!ParseReply(Reply, Name, &V)) continue;
        NameRemoved = !V.empty() && V.front().empty();
        if (NameRemoved) V.erase(V.begin());
      }
      // A reply of just "X Y" after the name stands for the point asked for.
      if (NameRemoved && V.size() == 2) V.insert(V.begin(), std::to_string(I));
      FUpdateInfo.CmdName = Cmd->Name;
      ApplyUpdateInfo();
    }
    return true;
  }
  if (!SendCommand(Cmd->Name + CR, Cmd->Name, Prompt, Reply, ParameterTimeoutMs)) return false;
  // The reply names the command first; a name holding blanks is taken off whole.
  std::string Name;
  if (!ParseCommandReply(Reply, Cmd->Name, Name, &FUpdateInfo.Values)) return false;
  FUpdateInfo.CmdName = Name;
  ApplyUpdateInfo();
  return true;
}

void TVDXModCommProt::ApplyUpdateInfo() {
  TModCtrlCommand* Cmd = FLists.CmdList.FindCtrl(FUpdateInfo.CmdName);
  if (!Cmd) return;
  // The views read values in the main thread, and the change handlers update them.
  RunInMainThread([&] {
    ApplyValueTexts(*Cmd, FUpdateInfo.Values);
    Cmd->DoChange();
  });
}

bool TVDXModCommProt::ReadAllParameters() {
  std::lock_guard Lock(FExchangeLock);
  bool Result = FLists.CmdList.Count() > 0;
  for (int I = 0; I < FLists.CmdList.Count() && Result; ++I) {
    auto* Cmd = dynamic_cast<TModCtrlCommand*>(FLists.CmdList.Objects(I));
    if (Cmd && Cmd->IsReadable() && Cmd->Type != ctNoPara) Result = ReadParameter(Cmd);
  }
  return Result;
}

bool TVDXModCommProt::ProbeRemoteCtrl(bool& Active) {
  Active = false;
  std::vector<std::string> Values;
  std::string Reply;
  if (SendCommand("REMOTE" + CR, "REMOTE", Prompt, Reply, ShortTimeoutMs) &&
      ParseReplyValues(Reply, Values))
    return false;
  bool Mode;
  if (!SendCommand("RC:M" + CR, "RC:M", Prompt, Reply, ShortTimeoutMs) ||
      !ParseReplyValues(Reply, Values) || Values.size() != 1 || !ReadBooleanText(Values[0], Mode))
    return false;
  Active = Mode;
  return true;
}

void TVDXModCommProt::GetModuleName(std::string& Name) const { ParseModuleId(FModuleId, Name); }

bool TVDXModCommProt::CheckModuleId(bool* Answered) {
  std::string Reply;
  const bool Replied = SendCommand("ID" + CR, "ID", Prompt, Reply, CheckIdTimeoutMs);
  if (Answered) *Answered = Replied;
  return Replied && IdTextOfReply(Reply) == FModuleId;
}

bool TVDXModCommProt::ReadModuleId(std::string& IdText) {
  std::string Reply, Name;
  IdText.clear();
  // A bootloader may echo the letters and answer the CR with its banner or menu.
  if (!PortOpen() || !SendCommand("ID" + CR, "ID", Prompt, Reply, IdTimeoutMs) ||
      FromBootloader(Reply) || !ParseModuleId(IdTextOfReply(Reply), Name))
    return false;
  IdText = IdTextOfReply(Reply);
  return true;
}

bool TVDXModCommProt::PasswordSupported() {
  std::string Reply;
  return PortOpen() && SendCommand("PASSWORD" + CR, "", Prompt, Reply, ShortTimeoutMs) &&
         Reply.find("command error") == std::string::npos;
}

bool TVDXModCommProt::SendPassword(const std::string& Password) {
  std::string Reply;
  if (!PortOpen() || !SendCommand("PASSWORD " + Password + CR, "", Prompt, Reply, ShortTimeoutMs))
    return false;
  // Only the module's answer counts, not its echo of the command: the password may hold "OK"
  // itself. Awaiting no echo, the exchange keeps the first character it received out of the
  // reply, so the echo is looked for without its leading "P".
  const std::string EchoRest = "ASSWORD " + Password;
  const size_t Echo = UpperCase(Reply).find(UpperCase(EchoRest));
  return Echo != std::string::npos && Reply.find("OK", Echo + EchoRest.size()) != std::string::npos;
}

}  // namespace vdx
