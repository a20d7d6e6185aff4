/*
 * Holds a module type's live parameter values and answers for them. The constructor parses the
 * type's readout lines into commands, gives each one a value slot, applies the type's defaults and
 * snapshots the result as both the default copy and the non-volatile copy. Writes go through
 * WriteValue or WritePoint, which parse the text, check it against the limits and follow value
 * links. Process values and the status word are not stored: ValueText computes them from the
 * elapsed time, remote mode, the digital inputs and an optional plant. NonVolatileLines and
 * RestoreNonVolatile turn the non-volatile copy into "NAME VALUE" lines and back, using
 * SplitCommandLine to find names that hold blanks.
 */
#include "sim/ModuleState.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "sim/SimText.h"

namespace vdx::sim {

namespace {

// Quotes a text value that would otherwise read as several entries.
std::string QuoteIfNeeded(const std::string& Text) {
  // Empty text and text holding a blank, comma, double quote or tab comes back quoted with inner
  // quotes doubled, so a b becomes "a b" and an empty value becomes "", which WriteValue's Unquote
  // reads back.
  if (!Text.empty() && Text.find_first_of(" ,\"\t") == std::string::npos) return Text;
  std::string Quoted = "\"";
  for (const char C : Text) {
    if (C == '"') Quoted += '"';
    Quoted += C;
  }
  return Quoted + "\"";
}

// Acts only when the text starts and ends with a quote; a doubled inner quote is kept once, so
// "a""b" gives a"b.
std::string Unquote(const std::string& Text) {
  if (Text.size() < 2 || Text.front() != '"' || Text.back() != '"') return Text;
  std::string Plain;
  for (size_t I = 1; I + 1 < Text.size(); ++I) {
    Plain += Text[I];
    if (Text[I] == '"' && Text[I + 1] == '"') ++I;
  }
  return Plain;
}

int32_t WaveValue(const TWave& W, int64_t Ms) {
  // A period of zero or less counts as 1 ms, so the modulo never divides by zero; T is the phase
  // as a fraction of the period, from 0 up to 1.
  const int Period = std::max(W.PeriodMs, 1);
  const double T = static_cast<double>((Ms + W.PhaseMs) % Period) / Period;
  double Unit = 0;  // -1 ... 1
  switch (W.Shape) {
    case TWave::Sine:
      Unit = std::sin(2 * std::numbers::pi * T);
      break;
    case TWave::Ramp:
      Unit = 2 * T - 1;
      break;
    case TWave::Triangle:
      // The triangle is -1 at T 0, rises to 1 at T 0.5 and falls back to 0 at T 0.75.
      Unit = T < 0.5 ? 4 * T - 1 : 3 - 4 * T;
      break;
    case TWave::Square:
      Unit = T < 0.5 ? 1 : -1;
      break;
  }
  // Offset 50 with Amplitude 40 swings between 10 and 90.
  return W.Offset + static_cast<int32_t>(std::lround(W.Amplitude * Unit));
}

// These are the kinds that keep a stored value; Process and StatusBit are computed whenever they
// are read.
bool HasValue(TCmdKind Kind) {
  return Kind == TCmdKind::Text || Kind == TCmdKind::Number || Kind == TCmdKind::Ain ||
         Kind == TCmdKind::Curve || Kind == TCmdKind::RemoteInput;
}

}  // namespace

TModuleState::TModuleState(TModuleType Type) : FType(std::move(Type)) {
  // A readout line that ParseReadoutLine rejects gives no command, so FValues matches FCommands
  // one to one and indices count parsed lines only.
  for (const std::string& Line : FType.Lines)
    if (auto Cmd = ParseReadoutLine(Line)) FCommands.push_back(std::move(*Cmd));
  FValues.resize(FCommands.size());
  for (size_t I = 0; I < FCommands.size(); ++I) {
    const TSimCommand& Cmd = FCommands[I];
    TParamValue& V = FValues[I];
    if (!Cmd.Values.empty()) V.Text = Cmd.Values.front();
    // The start value is 0 pulled into the limits. Using max(Min, Max) keeps clamp's bounds
    // ordered: Min 5, Max 20 gives 5, and Min 10, Max 5 gives 10.
    V.Number = Cmd.HasLimits ? std::clamp<int32_t>(0, Cmd.Min, std::max(Cmd.Min, Cmd.Max)) : 0;
    V.Ain = {1000, 1000, 0};
    // Curve point P lives at index P + 10 and starts on X = Y = 1000·P.
    for (int P = -10; P <= 10; ++P) V.Points[P + 10] = {1000 * P, 1000 * P};
  }
  // Defaults pass through WriteValue, so a default off the list or out of limits is dropped, and a
  // linked text also sets its targets. The snapshots are taken only after that.
  for (const auto& [Name, Value] : FType.Defaults) {
    const int Index = IndexOf(Name);
    if (Index >= 0) WriteValue(Index, Value);
  }
  FDefaults = FValues;
  FNonVolatile = FValues;
}

// This is a case-insensitive linear search: the first listed match wins, and -1 means the name is
// not listed.
int TModuleState::IndexOf(const std::string& Name) const {
  for (size_t I = 0; I < FCommands.size(); ++I)
    if (EqualNoCase(FCommands[I].Name, Name)) return static_cast<int>(I);
  return -1;
}

void TModuleState::SplitCommandLine(const std::string& Text, std::string& Word,
                                    std::string& Args) const {
  size_t NameEnd = 0;  // the end of the longest listed name with blanks that begins Text
  for (const TSimCommand& Cmd : FCommands) {
    const size_t N = Cmd.Name.size();
    // A listed name counts only if it holds a blank, is longer than the best so far and is
    // followed by the end, a blank or a colon. With names SET POINT and SET POINT LOW, "set point
    // low 5" gives Word "set point low" and Args "5", and "SET POINT:3 1 2" gives Word "SET
    // POINT:3".
    if (N <= NameEnd || Cmd.Name.find(' ') == std::string::npos || Text.size() < N ||
        !EqualNoCase(Text.substr(0, N), Cmd.Name))
      continue;
    if (N == Text.size() || Text[N] == ' ' || Text[N] == ':') NameEnd = N;
  }
  // Without such a name NameEnd stays 0, so the split falls at the first blank; a line with no
  // blank leaves Args empty.
  const size_t Blank = Text.find(' ', NameEnd);
  Word = Text.substr(0, Blank);
  Args = Blank == std::string::npos ? "" : Text.substr(Blank + 1);
}

std::string TModuleState::FormatValue(const TSimCommand& Cmd, const TParamValue& V) const {
  switch (Cmd.Kind) {
    case TCmdKind::Text:
      return QuoteIfNeeded(V.Text);
    case TCmdKind::Number:
    case TCmdKind::RemoteInput:
      return std::to_string(V.Number);
    case TCmdKind::Ain:
      return std::to_string(V.Ain[0]) + " " + std::to_string(V.Ain[1]) + " " +
             std::to_string(V.Ain[2]) + (V.AinCurrent ? " C" : " V");
    default:
      return {};
  }
}

std::string TModuleState::ValueText(int Index) const {
  if (Index < 0 || Index >= static_cast<int>(FCommands.size())) return {};
  const TSimCommand& Cmd = FCommands[Index];
  if (Cmd.Kind == TCmdKind::Process) return std::to_string(ProcessValue(Index));
  if (Cmd.Kind == TCmdKind::StatusBit) return std::to_string(StatusWord());
  return FormatValue(Cmd, FValues[Index]);
}

bool TModuleState::PointText(int Index, int Point, std::string& Text) const {
  if (Index < 0 || Index >= static_cast<int>(FCommands.size()) || Point < -10 || Point > 10)
    return false;
  const auto& [X, Y] = FValues[Index].Points[Point + 10];
  Text = std::to_string(X) + " " + std::to_string(Y);
  return true;
}

bool TModuleState::WriteValue(int Index, const std::string& Args) {
  if (Index < 0 || Index >= static_cast<int>(FCommands.size())) return false;
  const TSimCommand& Cmd = FCommands[Index];
  TParamValue& V = FValues[Index];
  // Blanks are trimmed and one pair of quotes is removed first, so quoted texts written by
  // NonVolatileLines read back.
  const std::string Value = Unquote(Trim(Args));
  switch (Cmd.Kind) {
    case TCmdKind::Text: {
      // The value must equal a listed entry, ignoring case; the listed spelling is what gets
      // stored.
      const auto It = std::find_if(Cmd.Values.begin(), Cmd.Values.end(),
                                   [&](const std::string& E) { return EqualNoCase(E, Value); });
      if (It == Cmd.Values.end()) return false;
      V.Text = *It;
      // Each link on this parameter writes the target value at the same entry position, so
      // choosing entry 1 writes TargetValues[1] to the target. A missing target has index -1 and
      // is refused, while the source value stays set.
      for (const TValueLink& Link : FType.Links) {
        const size_t Entry = static_cast<size_t>(It - Cmd.Values.begin());
        if (EqualNoCase(Link.Param, Cmd.Name) && Entry < Link.TargetValues.size())
          WriteValue(IndexOf(Link.Target), Link.TargetValues[Entry]);
      }
      return true;
    }
    case TCmdKind::Number:
    case TCmdKind::RemoteInput: {
      const auto N = ParseInteger(Value);
      const auto Taken = N ? Limited(Cmd, *N) : std::nullopt;
      if (!Taken) return false;
      V.Number = *Taken;
      // Only the parameter named as the setpoint input feeds the plant, stamped with the elapsed
      // time.
      if (FPlant && EqualNoCase(Cmd.Name, FType.SetpointInput))
        FPlant->SetInput(ElapsedMs(), V.Number);
      return true;
    }
    case TCmdKind::Ain: {
      // "A B C" with an optional kind letter, separated by blanks: the column text as the
      // tool sends it as well as the module's own answer.
      const std::vector<std::string> E = SplitEntries(Value);
      // Takes three numbers plus an optional kind entry; without one the present kind stays.
      // Nothing is stored until every entry passes.
      if (E.size() != 3 && E.size() != 4) return false;
      std::array<int32_t, 3> Abc{};
      for (size_t I = 0; I < 3; ++I) {
        const auto N = ParseInteger(E[I]);
        const auto Taken = N ? Limited(Cmd, *N) : std::nullopt;
        if (!Taken) return false;
        Abc[I] = *Taken;
      }
      int Current = V.AinCurrent;
      if (E.size() == 4) {
        const std::string X = ToUpper(E[3]);
        if (X == "V" || X == "U" || X == "0")
          Current = 0;
        else if (X == "C" || X == "I" || X == "1")
          Current = 1;
        else
          return false;
      }
      V.Ain = Abc;
      V.AinCurrent = Current;
      return true;
    }
    default:
      return false;
  }
}

bool TModuleState::WritePoint(int Index, int Point, const std::string& Args) {
  if (Index < 0 || Index >= static_cast<int>(FCommands.size()) || Point < -10 || Point > 10)
    return false;
  const TSimCommand& Cmd = FCommands[Index];
  if (Cmd.Kind != TCmdKind::Curve) return false;
  const std::vector<std::string> E = SplitEntries(Args);
  // X and Y must both parse and pass the command's limits, or the point stays unchanged.
  if (E.size() != 2) return false;
  const auto X = ParseInteger(E[0]);
  const auto Y = ParseInteger(E[1]);
  const auto TakenX = X ? Limited(Cmd, *X) : std::nullopt;
  const auto TakenY = Y ? Limited(Cmd, *Y) : std::nullopt;
  if (!TakenX || !TakenY) return false;
  FValues[Index].Points[Point + 10] = {*TakenX, *TakenY};
  return true;
}

std::optional<int32_t> TModuleState::Limited(const TSimCommand& Cmd, int32_t Value) const {
  // With Min 0 and Max 100, the value 150 becomes 100 on clamping types and is refused on the
  // others; a command without limits takes any value.
  if (!Cmd.HasLimits || (Value >= Cmd.Min && Value <= Cmd.Max)) return Value;
  // Remote inputs are driven live and never clamped; a range without values takes none.
  if (FType.Limits != TLimitHandling::Clamp || Cmd.Kind == TCmdKind::RemoteInput ||
      Cmd.Min > Cmd.Max)
    return std::nullopt;
  return std::clamp(Value, Cmd.Min, Cmd.Max);
}

std::vector<std::string> TModuleState::NonVolatileLines() const {
  // The header names the type so RestoreNonVolatile can refuse another type's file; values come
  // from the non-volatile copy, not the live values.
  std::vector<std::string> Lines{"# " + FType.Name};
  for (size_t I = 0; I < FCommands.size(); ++I) {
    const TSimCommand& Cmd = FCommands[I];
    if (Cmd.Kind == TCmdKind::Curve) {
      // A curve gives 21 lines of the form NAME:P X Y, which RestoreNonVolatile reads back through
      // its colon branch.
      for (int P = -10; P <= 10; ++P) {
        const auto& [X, Y] = FNonVolatile[I].Points[P + 10];
        Lines.push_back(Cmd.Name + ":" + std::to_string(P) + " " + std::to_string(X) + " " +
                        std::to_string(Y));
      }
    } else if (HasValue(Cmd.Kind) && Cmd.Kind != TCmdKind::RemoteInput) {
      Lines.push_back(Cmd.Name + " " + FormatValue(Cmd, FNonVolatile[I]));
    }
  }
  return Lines;
}

bool TModuleState::RestoreNonVolatile(const std::vector<std::string>& Lines, std::string& Error) {
  if (Lines.empty() || Trim(Lines.front()) != "# " + FType.Name) {
    Error = "it does not hold the stored values of a " + FType.Name + " module";
    return false;
  }
  // Lines are applied to the live values one by one; the error text counts lines from 1, header
  // included.
  for (size_t L = 1; L < Lines.size(); ++L) {
    const std::string Line = Trim(Lines[L]);
    if (Line.empty()) continue;
    std::string Word, Args;
    SplitCommandLine(Line, Word, Args);
    bool Ok = false;
    if (const int Index = IndexOf(Word); Index >= 0) {
      Ok = WriteValue(Index, Args);
    } else if (const size_t Colon = Word.rfind(':'); Colon != std::string::npos) {
      const auto Point = ParseInteger(Word.substr(Colon + 1));
      Ok = Point && WritePoint(IndexOf(Word.substr(0, Colon)), *Point, Args);
    }
    if (!Ok) {
      Error = "line " + std::to_string(L + 1) + " is not a valid value: " + Line;
      return false;
    }
  }
  // The non-volatile copy takes the live values only once every line has been accepted.
  FNonVolatile = FValues;
  return true;
}

uint16_t TModuleState::AccessCode() const {
  // Starts from the type's base bits, adds the password bits once TryPassword has succeeded, and
  // adds the expert bits while the expert parameter holds the expert value.
  uint16_t Code = FType.AccessCode;
  if (FUnlocked) Code |= FType.PasswordAccess;
  const int Expert = IndexOf(FType.ExpertParam);
  if (Expert >= 0 && EqualNoCase(FValues[Expert].Text, FType.ExpertValue))
    Code |= FType.ExpertAccess;
  return Code;
}

bool TModuleState::TryPassword(const std::string& Password) {
  // The comparison is exact, case included; a wrong password leaves an earlier unlock in place.
  if (Password != FType.Password) return false;
  FUnlocked = true;
  return true;
}

int64_t TModuleState::ElapsedMs() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               FStart)
      .count();
}

int32_t TModuleState::ProcessValue(int Index) const {
  const TSimCommand& Cmd = FCommands[Index];
  // Sources are tried in order: plant output for the plant's process value in remote mode, then
  // the setpoint input mirrored in remote mode, then the type's waveform, then a generic wave.
  if (FPlant && FRemoteMode && EqualNoCase(Cmd.Name, FType.PlantProcess))
    return FPlant->Output(ElapsedMs());
  if (FRemoteMode && EqualNoCase(Cmd.Name, FType.SetpointProcess)) {
    const int Input = IndexOf(FType.SetpointInput);
    if (Input >= 0) return FValues[Input].Number;
  }
  if (const auto It = FType.Waves.find(Cmd.Name); It != FType.Waves.end())
    return WaveValue(It->second, ElapsedMs());
  // Process values without a waveform of their own: shapes and periods by position, around
  // 50 physical units.
  int K = 0;
  // K counts the process values listed earlier, so generic waves differ: with K 2 and Factor 10
  // the wave gets shape 2, offset 500, amplitude 400 and a 3400 ms period.
  for (int I = 0; I < Index; ++I) K += FCommands[I].Kind == TCmdKind::Process;
  // Capping Factor at a million keeps 50·Scale within int32.
  const int32_t Scale = std::clamp<int32_t>(Cmd.Factor, -1000000, 1000000);
  const TWave Generic{static_cast<TWave::TShape>(K % 4), 50 * Scale, 40 * Scale, 2000 + 700 * K, 0};
  return WaveValue(Generic, ElapsedMs());
}

bool TModuleState::SetPlant(const TPlantOptions& Options) {
  FPlant.reset();
  // Any old plant is dropped first, and a disabled plant is no error. A plant needs both the
  // setpoint input and the plant process value, and starts from the input's present number.
  if (!Options.Enabled()) return true;
  const int Input = IndexOf(FType.SetpointInput);
  if (Input < 0 || IndexOf(FType.PlantProcess) < 0) return false;
  FPlant.emplace(Options, FValues[Input].Number);
  return true;
}

uint16_t TModuleState::StatusWord() const {
  uint16_t Word = 0x0001;  // ready
  const int Enable = IndexOf("ENABLE");
  // In remote mode, bit 0 of the digital inputs enables; otherwise ENABLE must read ON, and a type
  // without ENABLE counts as enabled.
  const bool Enabled = FRemoteMode ? (FDigitalInputs & 0x01) != 0
                                   : Enable < 0 || EqualNoCase(FValues[Enable].Text, "ON");
  if (Enabled) Word |= 0x0004;
  // The bits follow the process values: error while the control error leaves its band (a
  // third of its swing), ramp running while the setpoint rises; without such values the ramp
  // runs every other second.
  const int E = IndexOf("E"), W = IndexOf(FType.SetpointProcess);
  if (E >= 0 && FCommands[E].Kind == TCmdKind::Process) {
    const auto It = FType.Waves.find(FCommands[E].Name);
    // Amplitude 30 gives a band of 20; without a waveform for E the band is 0 and the error bit
    // stays clear.
    const int32_t Band = It != FType.Waves.end() ? It->second.Amplitude * 2 / 3 : 0;
    if (Band > 0 && std::abs(ProcessValue(E)) > Band) Word |= 0x0002;
  }
  // For the ramp bit, the setpoint wave is compared 50 ms ahead. A setpoint process without a
  // waveform sets no ramp bit, and the once-a-second toggle applies only when W is not a process
  // value or remote mode is on.
  if (W >= 0 && FCommands[W].Kind == TCmdKind::Process && !FRemoteMode) {
    if (const auto It = FType.Waves.find(FCommands[W].Name); It != FType.Waves.end()) {
      const int64_t Now = ElapsedMs();
      if (WaveValue(It->second, Now + 50) > WaveValue(It->second, Now)) Word |= 0x0008;
    }
  } else if ((ElapsedMs() / 1000) % 2) {
    Word |= 0x0008;
  }
  Word |= 0x0010;  // solenoid cable present
  if (FRemoteMode) Word |= 0x0020;
  return Word;
}

}  // namespace vdx::sim
