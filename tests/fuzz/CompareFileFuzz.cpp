// The comparison's reading of a parameter file (".par") for an offline module. Besides not
// crashing: every row it offers to write must, once written, compare equal, and a second
// comparison must offer nothing more to write for those rows.
#include "FuzzSupport.h"
#include "comm/ModCommProt.h"
#include "params/ParameterComparison.h"
#include "params/ParameterFiles.h"
#include "params/VdxCmdDom.h"

using namespace vdx;
using fuzz::Check;

namespace {

// ID under which the offline module is saved, in the comma-text form a module reply gives.
const char* const ModuleId = "KV20DEMO, V2.14, SN004711, 2026";
// Parsed by ParseReadoutList into the module's lists, one command per CR LF line; these are the
// rows a compared file can match.
const char* const Readout =
    "3\\1\\DIR\\NORMAL|INVERS\\Output direction\\0\\0\\0\\12\r\n"
    "3\\1\\TAG\\\\Loop name\\0\\0\\0\\12\r\n"
    "3\\2\\RA\\\\Ramp up time in ms\\1\\1\\5000\\36\r\n"
    "3\\2\\RO\\\\Read only value\\0\\0\\100\\12\r\n"
    "3\\6\\CC\\\\Characteristic curve\\1\\-10000\\10000\\24\r\n"
    "3\\7\\AIN:W\\\\Setpoint input\\1\\0\\0\\36\r\n"
    "2\\0\\W\\%\\Setpoint\\1\\0\\100\r\n";

// The lambda runs once per process, so the file is written only on the first call; the Check runs
// on every call, so a failed write fails every input.
const fuzz::TScratchFile& OfflineModule() {
  static const fuzz::TScratchFile File("compare-module.vdx");
  static const bool Written = [] {
    TVDXModCommProt Source;
    Source.ParseReadoutList(Readout);
    TVDXCmdDOM Dom(&Source.CmdList(), &Source.ProcessData(), &Source.StatusInfo(),
                   &Source.RemoteCtrlList());
    // Removing first means the saved file holds nothing an earlier run left there.
    File.Remove();
    return Dom.SaveModule(File.Path(), ModuleId);
  }();
  Check(Written, "the offline module cannot be written");
  return File;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  // Prot and Files outlive each input; reloading the offline list below puts every input back on
  // the same module, undoing earlier writes.
  static TVDXModCommProt Prot;
  static TParameterFiles Files(Prot);
  static const fuzz::TScratchFile Input("compare.par");
  Check(Files.LoadOfflineCmdList(OfflineModule().Path()), "the offline module does not load");
  Input.Write(fuzz::AsText(Data, Size));

  TCompareFile File;
  if (File.Load(Prot, Input.Path()) != TCompareFile::lrDone) {
    Check(!File.FileError().empty(), "a refused file gives no reason");
    return 0;
  }
  const TParameterComparison Before = CompareParameters(Prot.CmdList(), File.Parameters());
  std::vector<std::string> Names;
  for (const TCompareRow& Row : Before.Rows) {
    // Each writable row is collected by name so the same rows can be checked after writing.
    Check(Row.State != csEqual || !Row.Writable, "an equal row is offered for writing");
    if (Row.Writable) Names.push_back(Row.Name);
  }
  // An empty result means every offered row was written into the module's list.
  Check(WriteFileValues(Prot, File, Before, Names).empty(), "an offered row cannot be written");

  const TParameterComparison After = CompareParameters(Prot.CmdList(), File.Parameters());
  for (const std::string& Name : Names) {
    // A row that disappears after writing (null) counts as still differing.
    const TCompareRow* Row = After.Find(Name);
    Check(Row && Row->State == csEqual, "a written row still differs");
  }
  return 0;
}
