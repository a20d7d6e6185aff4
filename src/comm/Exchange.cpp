/*
 * Runs command exchanges over a TComPort: set the read time-outs, purge, send, then read one
 * character at a time and match the echo and the prompt as case-insensitive suffixes of what has
 * arrived. Each read gets the full time-out constant, so the wait restarts after every character.
 * A TComPortError thrown by a read or write is caught and ends the exchange as failed. WaitForText
 * sends nothing and discards only pending input.
 */
#include "comm/Exchange.h"

#include "base/TextUtil.h"
#include "comm/ComPort.h"

namespace vdx {

// Zero passes through unchanged; only a negative value selects the 3000 ms default.
unsigned ExchangeTimeout(int TimeoutMs) {
  return TimeoutMs < 0 ? 3000u : static_cast<unsigned>(TimeoutMs);
}

bool IsCommandLineText(const std::string& Text) {
  for (const char Ch : Text)
    if (const auto C = static_cast<unsigned char>(Ch); C < 0x20 || C == 0x7F) return false;
  return true;
}

namespace {

// Whether Cmd is one command line, as the exchanges send it.
bool IsOneCommandLine(const std::string& Cmd) {
  // Only one trailing CR is stripped: "ID\r" passes, while "ID\r\r" and "ID\n" fail.
  return IsCommandLineText(Cmd.ends_with('\r') ? Cmd.substr(0, Cmd.size() - 1) : Cmd);
}

// Reads one character; false on a time-out.
bool ReadChar(TComPort& Port, char& C) {
  std::string S;
  // A time-out reads 0 bytes and returns false; a lost link throws to the caller's catch.
  if (Port.ReadText(S, 1) != 1) return false;
  C = S[0];
  return true;
}

}  // namespace

bool ExchangeFullDuplex(TComPort* Port, const std::string& Cmd, const std::string& Echo,
                        const std::string& Prompt, std::string& Reply, int TimeoutMs,
                        std::chrono::steady_clock::time_point* LineEchoedAt) {
  Reply.clear();
  if (!Port || !IsOneCommandLine(Cmd)) return false;
  bool Complete = false;
  try {
    Port->SetReadTimeouts(TComPort::NoLimit, 0, ExchangeTimeout(TimeoutMs));
    if (!Port->Connected()) return false;
    // Stale input is discarded so that it cannot be taken for the echo.
    Port->PurgeBuffers(true, true);
    Port->WriteText(Cmd);
    std::string Scan;
    bool EchoSeen = false, LineEchoed = false;
    char C;
    while (!Complete && Port->Connected() && ReadChar(*Port, C)) {
      if (!EchoSeen) {
        Scan += C;
        // Once Scan ends with Echo, Reply restarts as Echo, so anything received before the echo
        // is dropped.
        if (Echo.empty() || EndsWithNoCase(Scan, Echo)) {
          EchoSeen = true;
          Reply = Echo;
        } else if (Scan.size() > MaxReplySize) {
          break;
        }
      } else {
        Reply += C;
        Complete = EndsWithNoCase(Reply, Prompt);
        // The time is taken at the first CR after the echo, or when the prompt completes if no CR
        // came first.
        if (LineEchoedAt && !LineEchoed && (C == '\r' || Complete)) {
          *LineEchoedAt = std::chrono::steady_clock::now();
          LineEchoed = true;
        }
        if (Reply.size() > MaxReplySize) break;
      }
    }
  } catch (const TComPortError&) {
    Complete = false;
  }
  // A time-out, an oversize reply, a port error or a disconnect all leave Reply empty.
  if (!Complete) Reply.clear();
  return Complete;
}

bool ExchangeHalfDuplex(TComPort* Port, const std::string& Cmd, const std::string& Echo,
                        const std::string& Prompt, std::string& Reply, int TimeoutMs,
                        std::chrono::steady_clock::time_point* LineEchoedAt) {
  Reply.clear();
  if (!Port || !IsOneCommandLine(Cmd)) return false;
  bool TimedOut = false, PromptSeen = false;
  try {
    Port->SetReadTimeouts(TComPort::NoLimit, 0, ExchangeTimeout(TimeoutMs));
    if (!Port->Connected()) return false;
    Port->PurgeBuffers(true, true);
    for (size_t I = 0; I < Cmd.size() && !TimedOut && !PromptSeen && Port->Connected(); ++I) {
      // When a write sends nothing, no copy is read back and the next character is tried.
      if (Port->WriteText(std::string(1, Cmd[I])) == 0) continue;
      char Copy;
      if (!ReadChar(*Port, Copy)) {
        TimedOut = true;
        break;
      }
      // Either the line's copy of CR or the last character sent switches to collecting everything
      // up to the prompt.
      if (Copy == '\r' || I + 1 == Cmd.size()) {
        char C;
        // The first character after the last one sent is the module's echo of it.
        bool EchoOfLast = true;
        while (!PromptSeen && Reply.size() <= MaxReplySize) {
          if (!ReadChar(*Port, C)) {
            TimedOut = true;
            break;
          }
          if (LineEchoedAt && EchoOfLast) *LineEchoedAt = std::chrono::steady_clock::now();
          EchoOfLast = false;
          Reply += C;
          PromptSeen = EndsWithNoCase(Reply, Prompt);
        }
        if (!PromptSeen) TimedOut = true;
      } else {
        // For every other character, the second byte back is the module's echo, so Reply builds up
        // the echoed command.
        char EchoChar;
        if (!ReadChar(*Port, EchoChar)) {
          TimedOut = true;
          break;
        }
        Reply += EchoChar;
      }
    }
  } catch (const TComPortError&) {
    return false;
  }
  // For example, Cmd "ID\r" with Echo "ID" succeeds when Reply is "ID\r…>".
  return !TimedOut && PromptSeen && StartsWithNoCase(Reply, Echo);
}

bool WaitForText(TComPort* Port, const std::string& StartText, const std::string& EndText,
                 int IntervalMs, int TotalMs, std::string& Reply) {
  Reply.clear();
  if (!Port) return false;
  bool StartSeen = StartText.empty(), EndSeen = EndText.empty();
  try {
    // A negative IntervalMs means no interval limit, and a negative TotalMs becomes 0.
    Port->SetReadTimeouts(IntervalMs < 0 ? TComPort::NoLimit : static_cast<uint32_t>(IntervalMs), 0,
                          static_cast<uint32_t>(TotalMs < 0 ? 0 : TotalMs));
    if (!Port->Connected()) return false;
    Port->PurgeBuffers(true, false);
    std::string Scan;
    char C;
    while (Port->Connected() && Reply.size() <= MaxReplySize && Scan.size() <= MaxReplySize) {
      if (!ReadChar(*Port, C)) break;
      if (!StartSeen) {
        Scan += C;
        if (EndsWithNoCase(Scan, StartText)) {
          StartSeen = true;
          Reply = StartText;
        }
      } else if (EndText.empty()) {
        Reply += C;
      } else {
        Reply += C;
        if (EndsWithNoCase(Reply, EndText)) {
          EndSeen = true;
          break;
        }
      }
    }
  } catch (const TComPortError&) {
    StartSeen = false;
  }
  // With both texts empty, success still needs at least one received character.
  if (StartSeen && EndSeen && !Reply.empty() && Reply.size() <= MaxReplySize) return true;
  Reply.clear();
  return false;
}

}  // namespace vdx
