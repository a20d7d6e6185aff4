/*
 * Gathers the about box's system facts in TSysInfo's constructor and fills its serial port lists
 * through ListSerialPorts. The facts come from the os-release files, uname, /proc/cpuinfo and
 * /proc/meminfo, with sysinfo() as the memory fallback. The source paths come from
 * TSysInfoSources, and each fact that cannot be read keeps its empty or zero value.
 */
#include "app/SysInfo.h"

#include <sys/sysinfo.h>
#include <sys/utsname.h>

#include <fstream>
#include <map>
#include <sstream>

#include "base/TextUtil.h"
#include "comm/SerialPortList.h"

namespace vdx {

namespace {

bool ReadWholeFile(const std::string& Path, std::string& Text) {
  std::ifstream In(Path, std::ios::binary);
  if (!In) return false;
  std::ostringstream S;
  S << In.rdbuf();
  Text = S.str();
  // A file that opens but fails while being read gives false, and Text has already been
  // overwritten by then.
  return !In.bad();
}

// One os-release value: double quotes with backslash escapes, single quotes, or bare.
std::string UnquoteShellValue(const std::string& Raw) {
  const std::string V = TrimControl(Raw);
  if (V.empty() || (V[0] != '"' && V[0] != '\'')) return V;
  std::string Out;
  // Copies up to the matching closing quote, and an unterminated quote takes the rest. Only double
  // quotes honour backslash escapes, so an escaped quote inside double quotes is kept as a plain
  // quote.
  for (size_t I = 1; I < V.size() && V[I] != V[0]; ++I) {
    if (V[0] == '"' && V[I] == '\\' && I + 1 < V.size()) ++I;
    Out += V[I];
  }
  return Out;
}

std::map<std::string, std::string> ParseOsRelease(const std::string& Text) {
  std::map<std::string, std::string> Values;
  for (const std::string& Line : SplitLines(Text)) {
    const std::string L = TrimControl(Line);
    const size_t Eq = L.find('=');
    if (L.empty() || L[0] == '#' || Eq == std::string::npos) continue;
    // emplace keeps the first of repeated keys.
    Values.emplace(L.substr(0, Eq), UnquoteShellValue(L.substr(Eq + 1)));
  }
  return Values;
}

// The processor name under the first key that the architecture uses.
std::string CpuModelName(const std::string& Text) {
  std::map<std::string, std::string> First;
  for (const std::string& Line : SplitLines(Text)) {
    const size_t Colon = Line.find(':');
    if (Colon == std::string::npos) continue;
    // Keeps only the first value of each key, which is the first processor's value.
    First.emplace(TrimControl(Line.substr(0, Colon)), TrimControl(Line.substr(Colon + 1)));
  }
  for (const char* Key : {"model name", "Processor", "cpu model", "cpu"})
    if (auto It = First.find(Key); It != First.end() && !It->second.empty()) return It->second;
  return {};
}

// "MemTotal:  2097152 kB" in bytes, or 0.
uint64_t MemInfoBytes(const std::string& Text, const std::string& Key) {
  for (const std::string& Line : SplitLines(Text)) {
    // Comparing with the colon included matches the whole key, so "MemTotal" does not match a
    // longer key that starts with it.
    if (Line.compare(0, Key.size() + 1, Key + ":") != 0) continue;
    std::istringstream In(Line.substr(Key.size() + 1));
    uint64_t Kb = 0;
    // 2097152 kB gives 2147483648 bytes.
    if (In >> Kb) return Kb * 1024;
  }
  return 0;
}

}  // namespace

TSysInfo::TSysInfo(const TSysInfoSources& Sources) {
  std::string Text;
  for (const std::string& Path : Sources.OsRelease) {
    if (!ReadWholeFile(Path, Text)) continue;
    const auto Values = ParseOsRelease(Text);
    auto Get = [&](const char* Key) {
      const auto It = Values.find(Key);
      return It == Values.end() ? std::string() : It->second;
    };
    FOsName = Get("PRETTY_NAME");
    if (FOsName.empty()) FOsName = TrimControl(Get("NAME") + " " + Get("VERSION"));
    FOsVersion = Get("VERSION_ID");
    // Only the first readable file is used, even if it lacks PRETTY_NAME and NAME.
    break;
  }

  if (utsname U; uname(&U) == 0) {
    FKernelRelease = U.release;
    FMachine = U.machine;
  }

  if (ReadWholeFile(Sources.CpuInfo, Text)) FProcessorName = CpuModelName(Text);

  // MemAvailable counts the reclaimable cache as available, as a user expects; sysinfo() is the
  // fallback when /proc/meminfo cannot be read.
  if (ReadWholeFile(Sources.MemInfo, Text)) {
    FTotalPhysMem = MemInfoBytes(Text, "MemTotal");
    FAvailPhysMem = MemInfoBytes(Text, "MemAvailable");
  }
  struct sysinfo Si {};
  // A meminfo value of 0 counts as unread, and each value falls back on its own. The fallback
  // counts in units of mem_unit and takes free plus buffer memory as available.
  if ((FTotalPhysMem == 0 || FAvailPhysMem == 0) && sysinfo(&Si) == 0) {
    if (FTotalPhysMem == 0) FTotalPhysMem = uint64_t{Si.totalram} * Si.mem_unit;
    if (FAvailPhysMem == 0) FAvailPhysMem = (uint64_t{Si.freeram} + Si.bufferram) * Si.mem_unit;
  }

  ReReadSerialPorts();
}

void TSysInfo::ReReadSerialPorts() {
  ListSerialPorts(FSerialPorts);
  FSerialCommPorts.clear();
  for (const auto& Port : FSerialPorts) FSerialCommPorts.push_back(Port.ComName);
}

}  // namespace vdx
