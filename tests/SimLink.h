// A protocol component linked to a virtual module on a pseudo-terminal, for end-to-end tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "base/IntegerText.h"
#include "comm/ModCommProt.h"
#include "comm/SerialPortList.h"
#include "sim/ModuleSim.h"

namespace vdx::testing {

struct TSimLink {
  explicit TSimLink(sim::TSimOptions Options = {}) : Module(std::move(Options)) {
    std::string Error;
    Started = Module.Start(Error);
    EXPECT_TRUE(Started) << Error;
    int32_t Number = 0;
    TryStrToInt(AddTransientPort(Module.SlavePath()).substr(3), Number);
    Prot.SetPortNo(static_cast<uint16_t>(Number));
    Prot.SetAutoSetBaudrate(false);
  }
  ~TSimLink() { RemoveTransientPort(Module.SlavePath()); }

  // Fixed rate, no detection: the quick way to a connected module.
  bool ConnectAt(TModBaudrate Rate) {
    Prot.SetFixBaudrate(Rate);
    Prot.SetAutoBaudDetection(false);
    return Prot.Connect();
  }

  // A module on a full-duplex line at 9600 bit/s, or on a half-duplex line (always 19200).
  static sim::TSimOptions OnLine(bool HalfDuplex) {
    sim::TSimOptions Options;
    Options.HalfDuplex = HalfDuplex;
    Options.BaudRate = HalfDuplex ? 19200 : 9600;
    return Options;
  }
  // Connects as the desktop tool does on that line: a fixed 9600 bit/s, or half duplex.
  bool ConnectOnLine(bool HalfDuplex) {
    if (!HalfDuplex) return ConnectAt(mb9600);
    Prot.SetTransferMode(tmHalfDuplex);
    return Prot.Connect();
  }

  // Connects at 9600 bit/s and identifies the module.
  bool Identify() {
    std::string Id;
    return ConnectAt(mb9600) && Prot.Identify(Id);
  }

  sim::TModuleSim Module;
  bool Started = false;
  TVDXModCommProt Prot;
};

}  // namespace vdx::testing
