// The port layer's COM number map file, read while listing the serial ports of a small fixture
// tree (two converters, one of them reached through a serial/by-id link). Besides not crashing:
// every device is listed once under a number of its own, which resolves back to it once the map
// is stored; a map the listing writes reads back to the same list (nothing is written that the
// reader refuses); and a map that cannot be read or written stays as it was.
#include <filesystem>
#include <fstream>
#include <set>

#include "FuzzSupport.h"
#include "base/FileRead.h"
#include "comm/SerialPortList.h"

using namespace vdx;
using fuzz::Check;
namespace fs = std::filesystem;

namespace {

// sys/class/tty/ttyUSB0 and ttyACM0 with drivers, their nodes in dev, and a by-id link.
const fs::path& FixtureRoot() {
  static const fs::path Root = [] {
    const fs::path R =
        fs::temp_directory_path() / ("vdxfuzz-" + std::to_string(getpid()) + "-ports");
    for (const char* Name : {"ttyUSB0", "ttyACM0"}) {
      const fs::path Tty = R / "sys/class/tty" / Name;
      fs::create_directories(R / "sys/bus/drivers/usb");
      fs::create_directories(Tty / "device");
      fs::create_directory_symlink(R / "sys/bus/drivers/usb", Tty / "device/driver");
      fs::create_directories(R / "dev/serial/by-id");
      std::ofstream(R / "dev" / Name);
    }
    fs::create_symlink("../../ttyUSB0", R / "dev/serial/by-id/usb-Maker_Converter_1234-if00");
    SerialPortRoots() = {(R / "sys").string(), (R / "dev").string(), (R / "ports.ini").string()};
    return R;
  }();
  return Root;
}

// Holds its own copy of the root: statics go in reverse order, and the fixture's may go first.
struct TRemoveAtExit {
  ~TRemoveAtExit() {
    std::error_code Ec;
    fs::remove_all(Root, Ec);
  }
  fs::path Root;
};

std::string FileText(const fs::path& Path) {
  std::ifstream In(Path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(In), {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static const TRemoveAtExit Cleanup{FixtureRoot()};
  const fs::path Map = FixtureRoot() / "ports.ini";
  const std::string Input = fuzz::AsText(Data, Size);
  {
    std::ofstream Out(Map, std::ios::binary | std::ios::trunc);
    Out << Input;
  }

  std::vector<TSerialPortInfo> First;
  const bool Listed = ListSerialPorts(First);
  Check(First.size() == 2, "a device is missing or listed twice");
  std::set<std::string> Names;
  for (const auto& Port : First) {
    Check(Names.insert(Port.ComName).second, "two devices share a number");
    Check(!Listed || DeviceForComName(Port.ComName) == Port.Device,
          "a number does not resolve to its device");
  }
  if (!Listed || Input.size() > MaxPortMapSize) {
    Check(!Listed, "an oversized map was read");
    Check(FileText(Map) == Input, "a map that cannot be read or written was replaced");
    return 0;
  }
  std::vector<TSerialPortInfo> Second;
  Check(ListSerialPorts(Second), "the map the listing wrote cannot be read");
  Check(Second.size() == First.size(), "the second listing differs");
  for (size_t I = 0; I < First.size(); ++I)
    Check(Second[I].ComName == First[I].ComName && Second[I].Device == First[I].Device,
          "the second listing differs");
  return 0;
}
