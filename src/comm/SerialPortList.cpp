// Serial ports from sysfs with stable COM numbers. The number map is a text file of lines
// "COMn=<key>", the key being a USB converter's serial/by-id link (it survives re-plugging into
// another socket) or else the device path. Ports given by path for one run live in memory only.
#include "comm/SerialPortList.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "base/AppDataFolder.h"
#include "base/AtomicFile.h"
#include "base/FileLock.h"
#include "base/FileRead.h"

namespace vdx {

namespace {

namespace fs = std::filesystem;

using TPortMap = std::map<int, std::string>;  // COM number -> key (file) or device (transient)

std::mutex Mutex;
TPortMap Transient;

// Longest product text kept; sysfs gives at most a USB string descriptor.
constexpr size_t MaxProductText = 126;

std::string ComName(int Number) { return "COM" + std::to_string(Number); }

// Number of "COMn" (letters in any case), or nullopt.
std::optional<int> ComNumber(const std::string& Name) {
  if (Name.size() < 4 || Name.size() > 12) return std::nullopt;
  for (size_t I = 0; I < 3; ++I)
    if (std::toupper(static_cast<unsigned char>(Name[I])) != "COM"[I]) return std::nullopt;
  int Number = 0;
  const char* End = Name.data() + Name.size();
  const auto [Ptr, Ec] = std::from_chars(Name.data() + 3, End, Number);
  if (Ec != std::errc() || Ptr != End || Number <= 0) return std::nullopt;
  return Number;
}

std::optional<int> NumberOf(const TPortMap& Map, const std::string& Value) {
  for (const auto& [Number, V] : Map)
    if (V == Value) return Number;
  return std::nullopt;
}

std::string Normal(const std::string& Path) { return fs::path(Path).lexically_normal().string(); }

std::string MapFilePath() {
  const std::string& Configured = SerialPortRoots().MapFile;
  return Configured.empty() ? AppDataFolder() + "/vdxtool-ports.ini" : Configured;
}

// Reads the lines "COMn=<key>"; a number or key met before, and malformed lines, are skipped.
void ParseMap(const std::string& Text, TPortMap& Map) {
  std::istringstream In(Text);
  std::string Line;
  while (std::getline(In, Line)) {
    if (!Line.empty() && Line.back() == '\r') Line.pop_back();
    const size_t Eq = Line.find('=');
    if (Eq == std::string::npos || Eq + 1 == Line.size()) continue;
    const auto Number = ComNumber(Line.substr(0, Eq));
    const std::string Key = Line.substr(Eq + 1);
    if (Number && !Map.count(*Number) && !NumberOf(Map, Key)) Map[*Number] = Key;
  }
}

// A missing file is an empty map; an unreadable one is a failure.
bool LoadMap(TPortMap& Map) {
  Map.clear();
  const std::string Path = MapFilePath();
  std::error_code Ec;
  if (!fs::exists(Path, Ec)) return !Ec;
  std::string Text, Error;
  if (!ReadRegularFile(Path, MaxPortMapSize, Text, Error)) return false;
  ParseMap(Text, Map);
  return true;
}

int LowestFree(const TPortMap& Map) {
  int Number = 1;
  while (Map.count(Number) || Transient.count(Number)) ++Number;
  return Number;
}

// Gives each key without a number the lowest free one; true when Map changed.
bool NumberKeys(TPortMap& Map, const std::vector<std::string>& Keys) {
  bool Changed = false;
  for (const auto& Key : Keys)
    if (!NumberOf(Map, Key)) {
      Map[LowestFree(Map)] = Key;
      Changed = true;
    }
  return Changed;
}

// Numbers the keys in the stored map and writes it (temporary file in the same folder, flushed
// to disk, renamed over the map), all under the map's lock: numbers another program stored
// meanwhile are read and kept. Map receives the map as stored.
bool NumberAndSave(TPortMap& Map, const std::vector<std::string>& Keys) {
  Map.clear();
  const fs::path Path = MapFilePath();
  std::error_code Ec;
  if (Path.has_parent_path()) fs::create_directories(Path.parent_path(), Ec);
  TFileLock Lock;
  std::string Text, Error;
  if (!Lock.Lock(Path.string(), Error)) return false;
  if (Lock.Fd() >= 0) {
    if (!ReadRegularFd(Lock.Fd(), Path.string(), MaxPortMapSize, Text, Error)) return false;
    ParseMap(Text, Map);
  }
  if (!NumberKeys(Map, Keys)) return true;
  Text.clear();
  for (const auto& [Number, Key] : Map) Text += ComName(Number) + "=" + Key + "\n";
  return WriteFileAtomically(Path.string(), Text, Error, MaxPortMapSize);
}

// Target of a symbolic link as a normal path (relative targets taken from the link's folder).
fs::path LinkTarget(const fs::path& Link, std::error_code& Ec) {
  const fs::path Target = fs::read_symlink(Link, Ec);
  if (Ec) return {};
  return (Target.is_absolute() ? Target : Link.parent_path() / Target).lexically_normal();
}

fs::path ByIdFolder() { return fs::path(SerialPortRoots().Dev) / "serial" / "by-id"; }

bool InByIdFolder(const fs::path& P) {
  return P.lexically_normal().parent_path() == ByIdFolder().lexically_normal();
}

// The map key of a device: its by-id link when it has one, else its normal path.
std::string KeyForDevice(const std::string& Device) {
  const fs::path Dev = fs::path(Device).lexically_normal();
  if (InByIdFolder(Dev)) return Dev.string();
  std::error_code Ec;
  for (fs::directory_iterator It(ByIdFolder(), Ec), End; !Ec && It != End; It.increment(Ec)) {
    std::error_code LinkEc;
    const fs::path Target = LinkTarget(It->path(), LinkEc);
    if (LinkEc) continue;
    std::error_code SameEc;
    if (Target == Dev || fs::equivalent(Target, Dev, SameEc)) return It->path().string();
  }
  return Dev.string();
}

// The device a key stands for now: a by-id link's target, else the key itself.
std::string DeviceForKey(const std::string& Key) {
  if (!InByIdFolder(Key)) return Key;
  std::error_code Ec;
  const fs::path Target = LinkTarget(Key, Ec);
  return Ec ? Key : Target.string();
}

// Orders "ttyS2" before "ttyS10".
bool NaturalLess(const std::string& A, const std::string& B) {
  size_t I = 0, J = 0;
  while (I < A.size() && J < B.size()) {
    if (std::isdigit(static_cast<unsigned char>(A[I])) &&
        std::isdigit(static_cast<unsigned char>(B[J]))) {
      size_t EndA = I, EndB = J;
      while (EndA < A.size() && std::isdigit(static_cast<unsigned char>(A[EndA]))) ++EndA;
      while (EndB < B.size() && std::isdigit(static_cast<unsigned char>(B[EndB]))) ++EndB;
      const std::string_view RunA = std::string_view(A).substr(I, EndA - I);
      const std::string_view RunB = std::string_view(B).substr(J, EndB - J);
      if (RunA.size() != RunB.size()) return RunA.size() < RunB.size();
      if (RunA != RunB) return RunA < RunB;
      I = EndA;
      J = EndB;
    } else {
      if (A[I] != B[J]) return A[I] < B[J];
      ++I;
      ++J;
    }
  }
  return A.size() - I < B.size() - J;
}

std::optional<int> ReadIntFile(const fs::path& Path) {
  std::ifstream In(Path);
  int Value = 0;
  if (!(In >> Value)) return std::nullopt;
  return Value;
}

// A plain 8250 port name ("ttyS" + digits); these are listed only with a UART behind them.
bool IsPlainTtyS(const std::string& Name) {
  return Name.size() > 4 && Name.compare(0, 4, "ttyS") == 0 &&
         std::all_of(Name.begin() + 4, Name.end(),
                     [](char C) { return std::isdigit(static_cast<unsigned char>(C)); });
}

// The product text of the USB device a tty belongs to: the first "product" file found going up
// from the tty's device folder (the interface, then the device), printable ASCII only.
std::string UsbProduct(const std::string& Device) {
  const fs::path Sys = fs::path(SerialPortRoots().Sys);
  std::error_code Ec;
  fs::path Folder =
      fs::canonical(Sys / "class" / "tty" / fs::path(Device).filename() / "device", Ec);
  for (int Level = 0; !Ec && Level < 3 && Folder.has_relative_path(); ++Level) {
    if (std::ifstream In(Folder / "product"); In) {
      std::string Line, Text;
      std::getline(In, Line);
      for (const char C : Line)
        if (C >= 0x20 && C < 0x7F) Text += C;
      return Text.substr(0, MaxProductText);
    }
    Folder = Folder.parent_path();
  }
  return {};
}

// Device paths of the serial ports under <Sys>/class/tty, in natural name order. A missing
// folder gives none; an unreadable one fails.
bool ScanDevices(std::vector<std::string>& Devices) {
  const TSerialPortRoots& Roots = SerialPortRoots();
  const fs::path ClassTty = fs::path(Roots.Sys) / "class" / "tty";
  std::error_code Ec;
  fs::directory_iterator It(ClassTty, Ec);
  if (Ec) return Ec == std::errc::no_such_file_or_directory;
  std::vector<std::string> Names;
  for (const fs::directory_iterator End; It != End; It.increment(Ec)) {
    const std::string Name = It->path().filename().string();
    std::error_code DrvEc;
    if (!fs::exists(It->path() / "device" / "driver", DrvEc)) continue;
    if (IsPlainTtyS(Name) && ReadIntFile(It->path() / "type") == 0) continue;
    Names.push_back(Name);
  }
  if (Ec) return false;
  std::sort(Names.begin(), Names.end(), NaturalLess);
  for (const auto& Name : Names) Devices.push_back((fs::path(Roots.Dev) / Name).string());
  return true;
}

// ListSerialPorts with Mutex held.
bool ListLocked(std::vector<TSerialPortInfo>& List) {
  List.clear();
  std::vector<std::string> Devices;
  const bool Scanned = ScanDevices(Devices);
  TPortMap Map;
  const bool MapRead = LoadMap(Map);

  std::vector<std::string> Keys;
  for (const auto& Device : Devices) Keys.push_back(KeyForDevice(Device));
  TPortMap Numbered = Map;
  bool Saved = !NumberKeys(Numbered, Keys);
  // An unreadable map is not overwritten: the numbers in it would be lost.
  if (!Saved && MapRead) {
    TPortMap Stored;
    Saved = NumberAndSave(Stored, Keys);
    if (Saved) Numbered = std::move(Stored);
  }

  TPortMap Found;  // number -> device
  for (size_t I = 0; I < Devices.size(); ++I) Found[*NumberOf(Numbered, Keys[I])] = Devices[I];
  for (const auto& [Number, Device] : Transient) Found.emplace(Number, Device);
  for (const auto& [Number, Device] : Found)
    List.push_back({ComName(Number), Device, UsbProduct(Device)});
  return Scanned && MapRead && Saved;
}

std::optional<std::string> LookupLocked(int Number) {
  if (const auto It = Transient.find(Number); It != Transient.end()) return It->second;
  TPortMap Map;
  LoadMap(Map);
  if (const auto It = Map.find(Number); It != Map.end()) return DeviceForKey(It->second);
  return std::nullopt;
}

}  // namespace

TSerialPortRoots& SerialPortRoots() {
  static TSerialPortRoots Roots;
  return Roots;
}

bool ListSerialPorts(std::vector<TSerialPortInfo>& List) {
  std::lock_guard Lock(Mutex);
  return ListLocked(List);
}

bool EnumSerialPorts(std::vector<std::string>& List) {
  std::vector<TSerialPortInfo> Ports;
  const bool Ok = ListSerialPorts(Ports);
  List.clear();
  for (const auto& Port : Ports) List.push_back(Port.ComName);
  return Ok;
}

bool ListUsbConverters(std::vector<TSerialPortInfo>& List) {
  const bool Ok = ListSerialPorts(List);
  std::erase_if(List,
                [](const TSerialPortInfo& P) { return !InByIdFolder(KeyForDevice(P.Device)); });
  return Ok;
}

bool PortFree(const std::string& Device) {
  const int Fd = open(Device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (Fd < 0) return false;
  const bool Free = flock(Fd, LOCK_EX | LOCK_NB) == 0;
  close(Fd);
  return Free;
}

std::string AddTransientPort(const std::string& Device) {
  std::lock_guard Lock(Mutex);
  // Numbers devices seen for the first time, so a listed device keeps its stable number.
  std::vector<TSerialPortInfo> Ports;
  ListLocked(Ports);
  TPortMap Map;
  LoadMap(Map);
  if (const auto Number = NumberOf(Map, KeyForDevice(Device))) return ComName(*Number);
  const std::string Path = Normal(Device);
  if (const auto Number = NumberOf(Transient, Path)) return ComName(*Number);
  const int Number = LowestFree(Map);
  Transient[Number] = Path;
  return ComName(Number);
}

void RemoveTransientPort(const std::string& Device) {
  std::lock_guard Lock(Mutex);
  std::erase_if(Transient, [&](const auto& Entry) { return Entry.second == Normal(Device); });
}

std::optional<std::string> DeviceForComName(const std::string& ComName) {
  const auto Number = ComNumber(ComName);
  if (!Number) return std::nullopt;
  std::lock_guard Lock(Mutex);
  if (auto Device = LookupLocked(*Number)) return Device;
  // Not numbered yet: a device plugged in since the last listing gets its number now.
  std::vector<TSerialPortInfo> Ports;
  ListLocked(Ports);
  return LookupLocked(*Number);
}

std::optional<std::string> ResolvePortName(const std::string& Name) {
  if (!Name.empty() && Name[0] == '/') return Name;
  return DeviceForComName(Name);
}

std::optional<TLatencyTimer> FindLatencyTimer(const std::string& PortName) {
  const auto Device = ResolvePortName(PortName);
  if (!Device) return std::nullopt;
  fs::path Path = fs::path(*Device).lexically_normal();
  std::error_code Ec;
  if (fs::is_symlink(Path, Ec)) Path = LinkTarget(Path, Ec);
  if (Ec) return std::nullopt;
  const std::string Name = Path.filename().string();
  if (Name.compare(0, 6, "ttyUSB") != 0) return std::nullopt;

  const fs::path UsbSerial =
      fs::path(SerialPortRoots().Sys) / "bus" / "usb-serial" / "devices" / Name;
  const fs::path Driver = fs::read_symlink(UsbSerial / "driver", Ec);
  if (Ec || Driver.filename() != "ftdi_sio") return std::nullopt;
  const auto Latency = ReadIntFile(UsbSerial / "latency_timer");
  if (!Latency) return std::nullopt;
  return TLatencyTimer{(UsbSerial / "latency_timer").string(), *Latency};
}

std::optional<std::string> CheckLatencyTimer(const std::string& PortName) {
  const auto Timer = FindLatencyTimer(PortName);
  if (!Timer || Timer->Ms <= 2) return std::nullopt;
  return "Please change the \"Latency Timer\" to 2 ms (Device Manager: " + PortName +
         " /expanded setup) for correct MONITOR/OSCILLOSCOPE function!";
}

std::string SetLatencyTimer(const TLatencyTimer& Timer, bool& Permitted) {
  Permitted = true;
  const int Fd = ::open(Timer.File.c_str(), O_WRONLY | O_CLOEXEC);
  const std::string Value = std::to_string(FastLatencyMs) + "\n";
  const bool Written =
      Fd >= 0 && ::write(Fd, Value.data(), Value.size()) == static_cast<ssize_t>(Value.size());
  const int Error = errno;
  if (Fd >= 0) ::close(Fd);
  if (!Written) {
    Permitted = Error != EACCES && Error != EPERM && Error != EROFS;
    return Timer.File + ": " + std::strerror(Error);
  }
  const auto Now = ReadIntFile(Timer.File);
  if (Now != FastLatencyMs)
    return Timer.File + " reads " + (Now ? std::to_string(*Now) : "nothing") + " after writing " +
           std::to_string(FastLatencyMs);
  return {};
}

}  // namespace vdx
