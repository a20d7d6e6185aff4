// vdxmodsim: a virtual module on a pseudo-terminal. Prints the slave path as its first line
// and serves until SIGINT or SIGTERM.
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "sim/ModuleSim.h"

namespace {

// The five rates listed under --baud are the same five that the --baud check in main accepts. The
// built-in type names are handed to the simulator unchecked.
constexpr const char* Usage =
    "Usage: vdxmodsim [OPTIONS]\n"
    "\n"
    "A virtual module on a pseudo-terminal; prints the terminal's path, then serves until\n"
    "interrupted.\n"
    "\n"
    "Options:\n"
    "  --type NAME|FILE.rdd  module type, or readout lines from a file whose base name is the\n"
    "                        type name; built in:\n"
    "                          rich       KV20DEMO, every kind of command, SAVE and DEFAULT\n"
    "                                     listed (default)\n"
    "                          basic      KV20BASIC, no memory command listed, numbers out\n"
    "                                     of range clamped\n"
    "                          locked     KV20LOCK, SAVE listed read only (refused)\n"
    "                          noreadout  KV20NORD, \"Readout\" fails\n"
    "                          blanks     KV20BLANK, command names that hold blanks\n"
    "  --half-duplex         the line returns a copy of every byte; the module echoes each\n"
    "  --baud RATE           the module's rate at start: 9600 (default), 19200, 38400, 57600,\n"
    "                        115200\n"
    "  --paced               bytes take 10 bits each at the module's rate, both ways\n"
    "  --cmd-prompt          prompt \"CMD>\" instead of \">\"\n"
    "  --lf                  line ends LF instead of CR LF\n"
    "  --readout-fails       answer \"Readout\" with \"command error\"\n"
    "  --answers-remote      answer \"REMOTE\" (a module without the remote-control mode)\n"
    "  --password-refusal TEXT\n"
    "                        answer a wrong password with TEXT (default \"WRONG PASSWORD\")\n"
    "  --nv FILE             keep the module's stored values (SAVE) in FILE across runs\n"
    "  --serial DIGITS       the serial number in the module's ID text (SN...), so that\n"
    "                        several virtual modules of one type tell apart\n"
    "  --plant-lag MS        a plant for step tests: while remote control is on, the\n"
    "                        actual value X follows the remote setpoint RC:910 (both in\n"
    "                        0.01 %) through a first-order lag with this time constant\n"
    "                        (rich type; 0: none, the default)\n"
    "  --plant-dead MS       the plant's dead time before X starts to move (default 0)\n"
    "  --dump-rdd            print the type's readout lines and exit\n"
    "  --help                show this help\n"
    "  --version             show the version\n";

// Writes the message and a pointer to --help on stderr, then returns 2. main returns this value
// directly, so every bad option ends the program with exit status 2, the same status as a module
// that fails to start.
int UsageError(const std::string& Message) {
  std::cerr << "vdxmodsim: " << Message << "\n(see vdxmodsim --help)\n";
  return 2;
}

}  // namespace

// Options are read strictly left to right, so an option given twice keeps its last value. Any
// unknown argument stops the program before the simulator is built. After parsing, the signals are
// blocked, the simulator is built, and then either the readout lines are dumped or the module
// serves until a signal arrives.
int main(int argc, char** argv) {
  vdx::sim::TSimOptions Options;
  bool DumpRdd = false;
  for (int I = 1; I < argc; ++I) {
    const std::string Arg = argv[I];
    auto Value = [&](std::string& Out) {
      if (I + 1 >= argc) return false;
      Out = argv[++I];
      return true;
    };
    if (Arg == "--help" || Arg == "-h") {
      std::cout << Usage;
      return 0;
    } else if (Arg == "--version") {
      std::cout << "vdxmodsim " << VDX_VERSION << "\n";
      return 0;
    } else if (Arg == "--type") {
      if (!Value(Options.ModuleType)) return UsageError("--type needs a type name or file");
    } else if (Arg == "--half-duplex") {
      Options.HalfDuplex = true;
    } else if (Arg == "--baud") {
      std::string Rate;
      if (!Value(Rate)) return UsageError("--baud needs a rate");
      char* End = nullptr;
      // The whole text must be one of the five rates. For "9600x", strtol stops at 'x', so *End is
      // not the terminator and the value is refused. "4800" parses completely but is not in the
      // list.
      const long N = std::strtol(Rate.c_str(), &End, 10);
      if (Rate.empty() || *End != '\0' ||
          (N != 9600 && N != 19200 && N != 38400 && N != 57600 && N != 115200))
        return UsageError("--baud: \"" + Rate + "\" is not 9600, 19200, 38400, 57600 or 115200");
      Options.BaudRate = static_cast<int>(N);
    } else if (Arg == "--paced") {
      Options.Paced = true;
    } else if (Arg == "--cmd-prompt") {
      Options.Prompt = "CMD>";
    } else if (Arg == "--lf") {
      Options.LineEnd = "\n";
    } else if (Arg == "--readout-fails") {
      Options.ReadoutFails = true;
    } else if (Arg == "--answers-remote") {
      Options.AnswersRemote = true;
    } else if (Arg == "--password-refusal") {
      if (!Value(Options.PasswordRefusal)) return UsageError("--password-refusal needs a text");
    } else if (Arg == "--nv") {
      if (!Value(Options.NvFile)) return UsageError("--nv needs a file name");
    } else if (Arg == "--serial") {
      // The value must be present, non-empty and all decimal digits. For example, "0042" passes as
      // it stands, while "12A" fails at the 'A'.
      if (!Value(Options.SerialNumber) || Options.SerialNumber.empty() ||
          Options.SerialNumber.find_first_not_of("0123456789") != std::string::npos)
        return UsageError("--serial needs digits");
    } else if (Arg == "--plant-lag" || Arg == "--plant-dead") {
      std::string Ms;
      char* End = nullptr;
      // A missing value leaves Ms empty and End null, with N set to -1. Ms.empty() is tested first
      // in the condition below, so *End is never read in that case.
      const long N = Value(Ms) ? std::strtol(Ms.c_str(), &End, 10) : -1;
      // The limit of 600000 ms (ten minutes) keeps N well inside int for the cast below.
      if (Ms.empty() || *End != '\0' || N < 0 || N > 600000)
        return UsageError(Arg + " needs milliseconds from 0 to 600000");
      (Arg == "--plant-lag" ? Options.Plant.LagMs : Options.Plant.DeadMs) = static_cast<int>(N);
    } else if (Arg == "--dump-rdd") {
      DumpRdd = true;
    } else {
      return UsageError("unknown option \"" + Arg + "\"");
    }
  }

  // Signals are taken by sigwait below, so block them before the serving thread exists.
  sigset_t Signals;
  sigemptyset(&Signals);
  sigaddset(&Signals, SIGINT);
  sigaddset(&Signals, SIGTERM);
  // Threads started after this point inherit the blocked mask, so SIGINT and SIGTERM stay pending
  // until sigwait takes them instead of ending the process.
  pthread_sigmask(SIG_BLOCK, &Signals, nullptr);

  vdx::sim::TModuleSim Sim(Options);
  if (DumpRdd) {
    // The readout lines are asked for before Start. An empty list is taken to mean the type could
    // not be loaded.
    const auto Lines = Sim.ReadoutLines();
    if (Lines.empty()) {
      std::string Error;
      // Start is called here only for its error text. The program exits with 2 whatever it
      // returns.
      Sim.Start(Error);  // reports why the type could not be loaded
      std::cerr << "vdxmodsim: " << Error << "\n";
      return 2;
    }
    // The dump always uses CR LF line ends, even if --lf was given.
    for (const std::string& Line : Lines) std::cout << Line << "\r\n";
    return 0;
  }
  std::string Error;
  if (!Sim.Start(Error)) {
    std::cerr << "vdxmodsim: " << Error << "\n";
    return 2;
  }
  // stdout carries only the slave path, and std::endl flushes it, so a script reading the first
  // line gets the path as soon as the module serves. The status line goes to stderr.
  std::cout << Sim.SlavePath() << std::endl;
  std::cerr << "vdxmodsim: " << Sim.IdText() << " at " << Sim.CurrentBaudRate() << " bit/s"
            << (Options.HalfDuplex ? ", half duplex" : "") << (Options.Paced ? ", paced" : "")
            << "\n";
  int Signal = 0;
  // Returns once SIGINT or SIGTERM is pending. The signal number is stored but not used. Stop then
  // ends the serving before exit.
  sigwait(&Signals, &Signal);
  Sim.Stop();
  return 0;
}
