// Serial port over POSIX termios: 8N1, raw, no flow control, read time-outs with the
// interval / multiplier / constant semantics the exchanges rely on.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

namespace vdx {

// Error raised by the port operations; Code is the errno value. The text is the port layer's
// message (translated through the gettext domain "cport") followed by " (win error code: N)";
// an open refused for a reason the user can act on (no permission, device in use, device
// missing) says so in words, naming the device, without the number.
class TComPortError : public std::runtime_error {
 public:
  TComPortError(const char* text, int code);
  // An error whose text is already complete (translated and filled in).
  static TComPortError Worded(const std::string& Text, int Code);
  int Code() const { return FCode; }

 private:
  TComPortError(const std::string& Text, int Code, bool);
  int FCode;
};

// Binds the gettext domain "cport" (the port layer's messages) to LocaleDir, a folder holding
// <lang>/LC_MESSAGES/cport.mo, with UTF-8 output.
void BindPortMessages(const std::string& LocaleDir);

enum class TTraceDirection { tdSent, tdReceived };

class TComPort {
 public:
  // Value of ReadInterval that means "no interval limit".
  static constexpr uint32_t NoLimit = 0xFFFFFFFFu;

  TComPort();
  ~TComPort();
  TComPort(const TComPort&) = delete;
  TComPort& operator=(const TComPort&) = delete;

  // "COM" + number (resolved through the port map) or a device path such as /dev/ttyUSB0.
  // Setting it on an open port closes the port and opens it under the new name.
  const std::string& Port() const { return FPort; }
  void SetPort(const std::string& Name);

  // 9600 ... 115200 bit/s; takes effect at once on an open port.
  int BaudRate() const { return FBaudRate; }
  void SetBaudRate(int Bps);

  bool Connected() const { return FFd >= 0; }
  void SetConnected(bool Value);

  // Opens the port named by Port with 8N1, raw mode, no flow control, DTR and RTS inactive,
  // exclusive access. Does nothing when already open. Throws TComPortError; a missing device,
  // one in use by another program and one the user may not open are told in words.
  void OpenPort();
  // Closes the port; does nothing when closed.
  void ClosePort();
  void PurgeBuffers(bool Input, bool Output);

  // Writes all bytes, waiting up to 100 ms per byte + 1000 ms; returns the bytes written.
  int WriteText(const std::string& S);
  // Reads up to N bytes under the current read time-outs; S holds what arrived. A time-out is
  // not an error (0 bytes). A lost link (hang-up, EIO) closes the port and throws.
  int ReadText(std::string& S, int N);

  uint32_t ReadInterval() const { return FReadInterval; }
  uint32_t ReadTotalMultiplier() const { return FReadTotalMultiplier; }
  uint32_t ReadTotalConstant() const { return FReadTotalConstant; }
  void SetReadTimeouts(uint32_t Interval, uint32_t TotalMultiplier, uint32_t TotalConstant);

  // True when the open port's line reports a hang-up or an error (a vanished device, a module
  // that closed its end); such a port is closed. Reads and writes nothing.
  bool CheckHangUp();

  // Descriptor of the open port (-1 when closed), for a receive notifier in the GUI.
  int Handle() const { return FFd; }
  // Bytes waiting in the input queue.
  int BytesWaiting() const;
  // Counts every open, close, write, read and purge, so a user of the port can tell whether
  // anything else used it since its own last call.
  uint64_t UseCount() const { return FUseCount.load(std::memory_order_relaxed); }

  // Raised after the port was (re)opened, so a receive notifier can follow the new descriptor.
  std::function<void()> OnReopened;
  // Wire trace: every byte written or read, as it passes.
  std::function<void(TTraceDirection, const std::string&)> OnTrace;

 private:
  void ApplyLineSettings(int Fd, int Bps) const;
  [[noreturn]] void LinkLost(const char* Text, int Code);
  int ReadAvailable(std::string& S, int N);
  void CountUse() { FUseCount.fetch_add(1, std::memory_order_relaxed); }

  std::string FPort = "COM1";
  int FBaudRate = 9600;
  // Read by Connected()/Handle() from other threads (the GUI's notifier), hence atomic.
  std::atomic<int> FFd{-1};
  uint32_t FReadInterval = NoLimit;
  uint32_t FReadTotalMultiplier = 0;
  uint32_t FReadTotalConstant = 0;
  std::atomic<uint64_t> FUseCount{0};
};

}  // namespace vdx
