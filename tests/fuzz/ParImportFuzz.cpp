// Legacy parameter files (".par") imported offline into a module's parameters from disk. After
// each import the parameters are exported and imported again: that must change no value.
#include "FuzzSupport.h"
#include "comm/ModCommProt.h"
#include "params/ParameterFiles.h"
#include "params/VdxCmdDom.h"

using namespace vdx;
using fuzz::Check;

namespace {

// Same ID and readout as the comparison fuzzer, saved under its own file name.
const char* const ModuleId = "KV20DEMO, V2.14, SN004711, 2026";
const char* const Readout =
    "3\\1\\DIR\\NORMAL|INVERS\\Output direction\\0\\0\\0\\12\r\n"
    "3\\1\\TAG\\\\Loop name\\0\\0\\0\\12\r\n"
    "3\\2\\RA\\\\Ramp up time in ms\\1\\1\\5000\\36\r\n"
    "3\\6\\CC\\\\Characteristic curve\\1\\-10000\\10000\\24\r\n"
    "3\\7\\AIN:W\\\\Setpoint input\\1\\0\\0\\36\r\n"
    "2\\0\\W\\%\\Setpoint\\1\\0\\100\r\n";

// The module's lists as a command list file, so each input starts from the same offline module.
const fuzz::TScratchFile& OfflineModule() {
  static const fuzz::TScratchFile File("module.vdx");
  // Written on the first call only; the Check repeats on every call.
  static const bool Written = [] {
    TVDXModCommProt Source;
    Source.ParseReadoutList(Readout);
    TVDXCmdDOM Dom(&Source.CmdList(), &Source.ProcessData(), &Source.StatusInfo(),
                   &Source.RemoteCtrlList());
    File.Remove();
    return Dom.SaveModule(File.Path(), ModuleId);
  }();
  Check(Written, "the offline module cannot be written");
  return File;
}

// Text snapshot of every parameter, one "Name=value" line per command, with each curve point
// appended after '|', so two states compare as plain strings.
std::string Values(TVDXModCommProt& Prot) {
  std::string Out;
  for (int I = 0; I < Prot.CmdList().Count(); ++I) {
    const TModBaseCommand* Cmd = Prot.CmdList().Objects(I);
    std::string Text;
    Cmd->GetValueText(Text);
    Out += Cmd->Name + '=' + Text;
    // Only curve commands have points; for others the cast yields null and the line ends at the
    // value.
    if (const auto* Curve = dynamic_cast<const TModCCParaCmd*>(Cmd))
      for (int P = TModCCParaCmd::FirstPoint; P <= TModCCParaCmd::LastPoint; ++P) {
        Curve->GetPointText(P, Text);
        Out += '|' + Text;
      }
    Out += '\n';
  }
  return Out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  // These outlive each input, so the offline module is reloaded below to undo the previous input's
  // import.
  static TVDXModCommProt Prot;
  static TParameterFiles Files(Prot);
  static const fuzz::TScratchFile Input("input.par");
  static const fuzz::TScratchFile Exported("exported.par");
  Check(Files.LoadOfflineCmdList(OfflineModule().Path()), "the offline module does not load");
  Input.Write(fuzz::AsText(Data, Size));

  TImportResult Result = Files.ImportParFile(Input.Path(), false);
  // A file refused as belonging to another module is tried once more with the second argument
  // true; any other first result is kept.
  if (Result == irOtherModule) Result = Files.ImportParFile(Input.Path(), true);
  // After the retry, irOtherModule is not allowed to remain.
  Check(Result == irDone || Result == irNotUsable, "an offline import gave an odd result");

  // Snapshot taken after the fuzzed import, whether or not it changed anything.
  const std::string Before = Values(Prot);
  Check(Files.ExportParFile(Exported.Path()), "the parameters cannot be exported");
  // Our own export must be taken without the second argument, so it has to fit the loaded module.
  Check(Files.ImportParFile(Exported.Path(), false) == irDone, "our own export is refused");
  Check(Values(Prot) == Before, "importing our own export changed a value");
  return 0;
}
