/*
 * Turns the protocol component's last recorded failure into an English text with at most one "%1"
 * argument, and runs the readout fallback only while the port is open. LinkFailureText reads
 * Prot's LastFailure together with its baud rate, port and transfer settings. For a readout
 * failure it also uses what RunReadoutFallback found for the same identify, so callers run the
 * fallback first and pass its result in.
 */
#include "params/LinkFailureText.h"

#include "comm/Baudrate.h"

namespace vdx {

const char* const LinkLostText = "The connection to the module was lost";

TReadoutFallback RunReadoutFallback(const TVDXModCommProt& Prot,
                                    const std::vector<std::string>& Folders,
                                    const std::string& ModID, std::vector<std::string>& Lines) {
  // With the port closed a default-constructed result comes back without searching Folders or
  // touching Lines.
  if (!Prot.PortOpen()) return {};
  return LoadReadoutFallback(Folders, ModID, Lines);
}

std::string TLinkFailureText::Filled() const {
  std::string Result = Text;
  // Only the first "%1" is replaced: Text "No module answered at %1 bit/s" with Argument "9600"
  // gives "No module answered at 9600 bit/s", and a Text without "%1" is returned unchanged.
  if (const size_t At = Result.find("%1"); At != std::string::npos) Result.replace(At, 2, Argument);
  return Result;
}

TLinkFailureText LinkFailureText(const TVDXModCommProt& Prot, bool Connecting,
                                 const TReadoutFallback* Fallback,
                                 const std::string& FirmwareAction) {
  // Built once before the switch and shared by both no-answer texts.
  const std::string Rate = std::to_string(BaudrateBps(Prot.BaudRate()));
  switch (Prot.LastFailure()) {
    case lfNone:
      return {};
    case lfPortNotOpened:
      return {"The port %1 could not be opened", Prot.ComPort().Port()};
    case lfNoAnswer:
      // A connect with the detection on tried every rate; anything else asked at one.
      if (Connecting && Prot.AutoBaudDetection() && Prot.TransferMode() == tmFullDuplex)
        return {"No module answered at any baud rate", {}};
      return {"No module answered at %1 bit/s", Rate};
    case lfNoSwitchAnswer:
      return {"The module did not answer at %1 bit/s after the switch", Rate};
    case lfLinkLost:
      return {LinkLostText, {}};
    case lfReadout:
      // A loaded fallback file takes precedence over the fallback's error text, which takes
      // precedence over the generic message.
      if (Fallback && Fallback->Loaded)
        return {"The module's readout failed and %1 holds no parameters or process values",
                Fallback->Path};
      if (Fallback && !Fallback->Error.empty()) return {Fallback->Error, {}};
      return {"The module's readout failed", {}};
    case lfBootloader:
      return {
          "The module waits in its bootloader: a firmware update was broken off; %1 "
          "programs it",
          FirmwareAction};
    case lfValues:
      return {"Reading the module's parameter values failed", {}};
  }
  // Reached only for a LastFailure value outside the listed cases; the empty Text means there is
  // nothing to tell.
  return {};
}

}  // namespace vdx
