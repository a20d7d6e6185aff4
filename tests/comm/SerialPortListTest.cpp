// Port list, stable COM numbers and the latency check on a fixture sysfs and /dev tree.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "TestScopes.h"
#include "comm/SerialPortList.h"

namespace vdx {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFtdiById = "usb-FTDI_FT232R_USB_UART_A10K3XYZ-if00-port0";

class SerialPortListTest : public ::testing::Test {
 protected:
  // Two 8250 ports (one without a UART), two FTDI converters at 16 ms and 2 ms, one converter
  // of another make, and virtual terminals without a device.
  void SetUp() override {
    ForgetLeftoverTransientPorts();
    AddTty("ttyS0", "serial8250", 4);
    AddTty("ttyS1", "serial8250", 0);
    AddTty("ttyUSB0", "ftdi_sio");
    AddTty("ttyUSB1", "ftdi_sio");
    AddTty("ttyUSB2", "pl2303");
    AddUsbSerial("ttyUSB0", "ftdi_sio", 16);
    AddUsbSerial("ttyUSB1", "ftdi_sio", 2);
    AddUsbSerial("ttyUSB2", "pl2303", 16);
    AddById(kFtdiById, "ttyUSB0");
    fs::create_directories(Temp.Path() / "sys/class/tty/tty1");
    fs::create_directories(Temp.Path() / "sys/class/tty/console");
  }

  void TearDown() override {
    for (const auto& Device : Transients) RemoveTransientPort(Device);
  }

  // Transient ports that earlier tests in this process left registered would take numbers.
  // With the fixture's sysfs still empty, everything listed is such a port.
  static void ForgetLeftoverTransientPorts() {
    std::vector<TSerialPortInfo> List;
    ListSerialPorts(List);
    for (const auto& Port : List) RemoveTransientPort(Port.Device);
  }

  void AddTty(const std::string& Name, const std::string& Driver, std::optional<int> Type = {},
              const std::string& SysFolder = "sys") {
    const fs::path Sys = Temp.Path() / SysFolder;
    const fs::path DriverDir = Sys / "bus/drivers" / Driver;
    const fs::path Tty = Sys / "class/tty" / Name;
    fs::create_directories(DriverDir);
    fs::create_directories(Tty / "device");
    fs::create_directory_symlink(DriverDir, Tty / "device/driver");
    if (Type) std::ofstream(Tty / "type") << *Type << "\n";
    fs::create_directories(Temp.Path() / "dev");
    std::ofstream(Temp.Path() / "dev" / Name);
  }

  void RemoveTty(const std::string& Name) { fs::remove_all(Temp.Path() / "sys/class/tty" / Name); }

  void AddUsbSerial(const std::string& Name, const std::string& Driver, int LatencyMs) {
    const fs::path Usb = Temp.Path() / "sys/bus/usb-serial";
    fs::create_directories(Usb / "drivers" / Driver);
    fs::create_directories(Usb / "devices" / Name);
    fs::create_directory_symlink("../../drivers/" + Driver, Usb / "devices" / Name / "driver");
    std::ofstream(Usb / "devices" / Name / "latency_timer") << LatencyMs << "\n";
  }

  void AddById(const std::string& Link, const std::string& Name) {
    const fs::path ById = Temp.Path() / "dev/serial/by-id";
    fs::create_directories(ById);
    fs::remove(ById / Link);
    fs::create_symlink("../../" + Name, ById / Link);
  }

  std::string Dev(const std::string& Name) const { return Temp / ("dev/" + Name); }

  // Device name ("ttyUSB0") -> COM name, from ListSerialPorts.
  std::map<std::string, std::string> Listed() {
    std::vector<TSerialPortInfo> List;
    EXPECT_TRUE(ListSerialPorts(List));
    std::map<std::string, std::string> Names;
    for (const auto& Port : List) Names[fs::path(Port.Device).filename().string()] = Port.ComName;
    EXPECT_EQ(Names.size(), List.size()) << "a device listed twice";
    return Names;
  }

  std::string MapText() const {
    std::ifstream In(SerialPortRoots().MapFile);
    std::stringstream S;
    S << In.rdbuf();
    return S.str();
  }

  std::string AddTransient(const std::string& Device) {
    Transients.push_back(Device);
    return AddTransientPort(Device);
  }

  testing::TTempFolder Temp;
  testing::TPortRootsScope Roots{Temp};
  std::vector<std::string> Transients;
};

using TNames = std::map<std::string, std::string>;

TEST_F(SerialPortListTest, NumbersDevicesOnceAndKeepsTheNumbersAcrossReplugging) {
  const TNames First = {
      {"ttyS0", "COM1"}, {"ttyUSB0", "COM2"}, {"ttyUSB1", "COM3"}, {"ttyUSB2", "COM4"}};
  EXPECT_EQ(Listed(), First);
  EXPECT_EQ(MapText(), "COM1=" + Dev("ttyS0") + "\nCOM2=" + Dev("serial/by-id/") + kFtdiById +
                           "\nCOM3=" + Dev("ttyUSB1") + "\nCOM4=" + Dev("ttyUSB2") + "\n");
  EXPECT_EQ(Listed(), First);
  std::vector<std::string> Names;
  EXPECT_TRUE(EnumSerialPorts(Names));
  EXPECT_EQ(Names, (std::vector<std::string>{"COM1", "COM2", "COM3", "COM4"}));

  // The FTDI converter is unplugged; a new device does not take its number.
  RemoveTty("ttyUSB0");
  fs::remove(Dev("serial/by-id/") + kFtdiById);
  AddTty("ttyACM0", "cdc_acm");
  EXPECT_EQ(
      Listed(),
      (TNames{{"ttyS0", "COM1"}, {"ttyUSB1", "COM3"}, {"ttyUSB2", "COM4"}, {"ttyACM0", "COM5"}}));

  // It comes back in another socket under another node name and gets its number again.
  AddTty("ttyUSB3", "ftdi_sio");
  AddById(kFtdiById, "ttyUSB3");
  EXPECT_EQ(Listed(), (TNames{{"ttyS0", "COM1"},
                              {"ttyUSB3", "COM2"},
                              {"ttyUSB1", "COM3"},
                              {"ttyUSB2", "COM4"},
                              {"ttyACM0", "COM5"}}));
  EXPECT_EQ(DeviceForComName("COM2"), Dev("ttyUSB3"));
}

// As in sysfs: a USB converter's tty device is a link into the USB tree, where the product
// text lies with the USB device, one level (cdc_acm: the interface) or two (usb-serial: the
// port below the interface) above the tty's device folder.
TEST_F(SerialPortListTest, UsbConvertersCarryTheirProductText) {
  const fs::path Usb = Temp.Path() / "sys/devices/pci0000:00/usb1/1-2";
  fs::create_directories(Usb / "1-2:1.0/ttyUSB3");
  fs::create_directories(Usb / "1-2:1.1");
  std::ofstream(Usb / "product") << "FT232R USB UART\x01\n";
  for (const auto& [Name, Device] :
       {std::pair<std::string, fs::path>{"ttyUSB3", Usb / "1-2:1.0/ttyUSB3"},
        {"ttyACM0", Usb / "1-2:1.1"}}) {
    fs::create_directories(Temp.Path() / "sys/class/tty" / Name);
    fs::create_directory_symlink(Device, Temp.Path() / "sys/class/tty" / Name / "device");
    fs::create_directory_symlink(Temp.Path() / "sys/bus/drivers/ftdi_sio", Device / "driver");
    std::ofstream(Temp.Path() / "dev" / Name);
  }
  std::vector<TSerialPortInfo> List;
  ASSERT_TRUE(ListSerialPorts(List));
  std::map<std::string, std::string> Products;
  for (const auto& Port : List) Products[fs::path(Port.Device).filename().string()] = Port.Product;
  EXPECT_EQ(Products, (std::map<std::string, std::string>{{"ttyS0", ""},
                                                          {"ttyUSB0", ""},
                                                          {"ttyUSB1", ""},
                                                          {"ttyUSB2", ""},
                                                          {"ttyUSB3", "FT232R USB UART"},
                                                          {"ttyACM0", "FT232R USB UART"}}));
}

// "--ports all": the converters are the devices with a by-id link; one another program holds
// is not free.
TEST_F(SerialPortListTest, UsbConvertersAreTheDevicesWithAByIdLink) {
  const auto Converters = [] {
    std::vector<TSerialPortInfo> List;
    EXPECT_TRUE(ListUsbConverters(List));
    std::vector<std::string> Devices;
    for (const auto& Port : List) Devices.push_back(Port.Device);
    return Devices;
  };
  EXPECT_EQ(Converters(), (std::vector<std::string>{Dev("ttyUSB0")}));
  AddById("usb-Prolific_PL2303-if00-port0", "ttyUSB2");
  EXPECT_EQ(Converters(), (std::vector<std::string>{Dev("ttyUSB0"), Dev("ttyUSB2")}));

  EXPECT_TRUE(PortFree(Dev("ttyUSB0")));
  const int Holder = open(Dev("ttyUSB0").c_str(), O_RDWR);
  ASSERT_GE(Holder, 0);
  ASSERT_EQ(flock(Holder, LOCK_EX), 0);
  EXPECT_FALSE(PortFree(Dev("ttyUSB0")));
  close(Holder);
  EXPECT_TRUE(PortFree(Dev("ttyUSB0")));
  EXPECT_FALSE(PortFree(Dev("ttyUSB9")));
}

TEST_F(SerialPortListTest, NewDevicesGetTheLowestFreeNumbers) {
  fs::create_directories(fs::path(SerialPortRoots().MapFile).parent_path());
  std::ofstream(SerialPortRoots().MapFile) << "COM1=/dev/ttyACM7\nnot a port line\n"
                                           << "COM3=" << Dev("ttyUSB1") << "\r\n";
  EXPECT_EQ(
      Listed(),
      (TNames{{"ttyS0", "COM2"}, {"ttyUSB0", "COM4"}, {"ttyUSB1", "COM3"}, {"ttyUSB2", "COM5"}}));
  EXPECT_EQ(DeviceForComName("COM1"), "/dev/ttyACM7") << "an absent device keeps its number";
}

TEST_F(SerialPortListTest, TransientPortsShareTheNumbersButStayOutOfTheMap) {
  const std::string Pty = Temp / "pts/7";
  EXPECT_EQ(AddTransient(Pty), "COM5");
  EXPECT_EQ(AddTransient(Pty), "COM5");
  EXPECT_EQ(AddTransient(Dev("ttyUSB0")), "COM2") << "a numbered device keeps its number";
  EXPECT_EQ(MapText().find("pts"), std::string::npos);

  AddTty("ttyUSB3", "ftdi_sio");
  EXPECT_EQ(Listed(), (TNames{{"ttyS0", "COM1"},
                              {"ttyUSB0", "COM2"},
                              {"ttyUSB1", "COM3"},
                              {"ttyUSB2", "COM4"},
                              {"7", "COM5"},
                              {"ttyUSB3", "COM6"}}));
  EXPECT_EQ(ResolvePortName("com5"), Pty);

  RemoveTransientPort(Pty);
  EXPECT_EQ(DeviceForComName("COM5"), std::nullopt);
  EXPECT_EQ(AddTransient(Temp / "pts/8"), "COM5") << "the number is free again";
}

TEST_F(SerialPortListTest, ResolvesPortNames) {
  // No listing before: an unknown number triggers one, so "COMn" works on first use.
  const std::pair<std::string, std::optional<std::string>> Cases[] = {
      {"COM2", Dev("ttyUSB0")},  // through the by-id link
      {"com1", Dev("ttyS0")},       {"COM99", std::nullopt}, {"COM", std::nullopt},
      {"COM-1", std::nullopt},      {"COMx", std::nullopt},  {"ttyUSB0", std::nullopt},
      {"/dev/pts/3", "/dev/pts/3"},
  };
  for (const auto& [Name, Device] : Cases) EXPECT_EQ(ResolvePortName(Name), Device) << Name;
}

TEST_F(SerialPortListTest, LatencyWarningOnlyForSlowFtdiConverters) {
  Listed();  // ttyS0 COM1, ttyUSB0 COM2, ttyUSB1 COM3, ttyUSB2 COM4
  EXPECT_EQ(CheckLatencyTimer("COM2"),
            "Please change the \"Latency Timer\" to 2 ms (Device Manager: COM2 /expanded setup) "
            "for correct MONITOR/OSCILLOSCOPE function!");
  for (const char* Quiet : {"COM3", "COM4", "COM1", "COM99"})
    EXPECT_EQ(CheckLatencyTimer(Quiet), std::nullopt) << Quiet;
}

// The timer is set to 1 ms and read back; a write the system refuses says whether the user
// lacked the right, so the caller can tell which command would do it.
TEST_F(SerialPortListTest, LatencyTimerIsSetToOneMillisecond) {
  Listed();  // ttyS0 COM1, ttyUSB0 COM2, ttyUSB1 COM3, ttyUSB2 COM4
  EXPECT_EQ(FindLatencyTimer("COM4"), std::nullopt);
  const auto Timer = FindLatencyTimer("COM2");
  ASSERT_TRUE(Timer);
  EXPECT_EQ(Timer->Ms, 16);
  bool Permitted = false;
  EXPECT_EQ(SetLatencyTimer(*Timer, Permitted), "");
  EXPECT_TRUE(Permitted);
  EXPECT_EQ(FindLatencyTimer("COM2")->Ms, FastLatencyMs);
  EXPECT_EQ(CheckLatencyTimer("COM2"), std::nullopt);

  // A sysfs that takes no such write.
  fs::remove(Timer->File);
  fs::create_directory(Timer->File);
  EXPECT_NE(SetLatencyTimer(*Timer, Permitted), "");
  EXPECT_TRUE(Permitted);
  if (geteuid() != 0) {
    fs::remove(Timer->File);
    std::ofstream(Timer->File) << "16\n";
    fs::permissions(Timer->File, fs::perms::owner_read);
    EXPECT_NE(SetLatencyTimer(*Timer, Permitted), "");
    EXPECT_FALSE(Permitted);
  }
}

TEST_F(SerialPortListTest, MissingSysfsGivesAnEmptyListAndSuccess) {
  SerialPortRoots().Sys = Temp / "no-sysfs";
  std::vector<TSerialPortInfo> List{{"COM9", "/dev/stale"}};
  EXPECT_TRUE(ListSerialPorts(List));
  EXPECT_TRUE(List.empty());
}

TEST_F(SerialPortListTest, UnwritableMapFailsButStillListsThePorts) {
  std::ofstream(Temp / "blocker") << "a file where a folder should be";
  SerialPortRoots().MapFile = Temp / "blocker/vdxtool-ports.ini";
  std::vector<TSerialPortInfo> List;
  EXPECT_FALSE(ListSerialPorts(List));
  EXPECT_EQ(List.size(), 4u);
}

TEST_F(SerialPortListTest, DefaultMapLiesInTheSettingsFolderAndIsReplacedWhole) {
  testing::TEnvScope Env(
      {{"appdata", std::nullopt}, {"APPDATA", std::nullopt}, {"XDG_CONFIG_HOME", Temp / "config"}});
  SerialPortRoots().MapFile.clear();
  Listed();
  AddTty("ttyACM0", "cdc_acm");
  Listed();
  const fs::path Folder = Temp.Path() / "config/Xavo";
  std::vector<std::string> Files;
  for (const auto& Entry : fs::directory_iterator(Folder))
    Files.push_back(Entry.path().filename().string());
  EXPECT_EQ(Files, std::vector<std::string>{"vdxtool-ports.ini"}) << "no temporary file left";
  SerialPortRoots().MapFile = (Folder / "vdxtool-ports.ini").string();
  EXPECT_NE(MapText().find("COM5=" + Dev("ttyACM0") + "\n"), std::string::npos);
}

TEST_F(SerialPortListTest, TwoProcessesNumberingNewDevicesAtOnceLoseNoNumber) {
  // Each process sees a device of its own (its own sysfs) and stores its number in the one map.
  for (int Round = 0; Round < 20; ++Round) {
    SCOPED_TRACE(Round);
    const std::string Names[2] = {"ttyACM" + std::to_string(2 * Round),
                                  "ttyACM" + std::to_string(2 * Round + 1)};
    pid_t Children[2];
    for (int I = 0; I < 2; ++I) {
      AddTty(Names[I], "cdc_acm", {}, "sys" + std::to_string(I));
      Children[I] = fork();
      ASSERT_GE(Children[I], 0);
      if (Children[I] == 0) {
        SerialPortRoots().Sys = Temp / ("sys" + std::to_string(I));
        std::vector<TSerialPortInfo> List;
        _exit(ListSerialPorts(List) ? 0 : 1);
      }
    }
    for (pid_t Child : Children) {
      int Status = -1;
      waitpid(Child, &Status, 0);
      EXPECT_EQ(Status, 0);
    }
    const std::string Map = MapText();
    for (const auto& Name : Names)
      EXPECT_NE(Map.find("=" + Dev(Name) + "\n"), std::string::npos) << Map;
  }
  // Every device has a number of its own.
  std::set<std::string> Numbers;
  std::istringstream In(MapText());
  for (std::string Line; std::getline(In, Line);) Numbers.insert(Line.substr(0, Line.find('=')));
  EXPECT_EQ(Numbers.size(), 40u);
}

}  // namespace
}  // namespace vdx
