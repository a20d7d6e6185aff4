// What the window and vdxctl tell about a failed connect or identify, in the same words, and
// the readout fallback both run when the module's own readout fails.
#pragma once

#include <string>
#include <vector>

#include "comm/ModCommProt.h"
#include "params/ReadoutDescriptionFile.h"

namespace vdx {

extern const char* const LinkLostText;

// Looks in Folders for the readout description file of the module whose ID text is ModID, into
// Lines (the protocol component's readout error event). Once Prot's port is closed nothing is
// looked for: a lost link is told as such, not as a missing file.
TReadoutFallback RunReadoutFallback(const TVDXModCommProt& Prot,
                                    const std::vector<std::string>& Folders,
                                    const std::string& ModID, std::vector<std::string>& Lines);

// A failure in words: English Text in which "%1" stands for Argument, so that the window can
// translate Text before filling it in.
struct TLinkFailureText {
  std::string Text;  // "" when there is nothing to tell
  std::string Argument;
  std::string Filled() const;
};

// Why Prot's last connect (Connecting) or identify failed. Fallback is what the readout
// fallback of that identify found (nullptr when none ran); FirmwareAction names how the front
// end programs a module that waits in its bootloader.
TLinkFailureText LinkFailureText(const TVDXModCommProt& Prot, bool Connecting,
                                 const TReadoutFallback* Fallback,
                                 const std::string& FirmwareAction);

}  // namespace vdx
