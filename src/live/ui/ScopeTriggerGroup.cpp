#include "live/ui/ScopeTriggerGroup.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QThread>
#include <algorithm>
#include <optional>

#include "base/DecimalText.h"
#include "base/ui/GettextTranslator.h"
#include "live/ui/VDXScope.h"

namespace vdx::ui {

namespace {
// The four channels come first in the source list.
constexpr int ChannelSources = 4;

// A level as the user's locale writes it, without group separators (which would read back as
// decimal points) and with every digit it has.
QString LevelText(double Level) {
  QLocale Locale;
  Locale.setNumberOptions(QLocale::OmitGroupSeparator);
  return Locale.toString(Level, 'f', QLocale::FloatingPointShortest);
}

// The level in Text: the locale's decimal separator or a point, the locale's minus sign or '-'.
std::optional<double> ReadLevel(QString Text) {
  const QLocale Locale;
  Text = Text.trimmed().replace(Locale.negativeSign(), QStringLiteral("-"));
  double Level = 0;
  if (!TryDecimalText(Text.toStdString(), Level, Locale.decimalPoint().toStdString())) return {};
  return Level;
}

}  // namespace

TScopeTriggerGroup::TScopeTriggerGroup(const TScopeControls& Controls, TVDXScope& Scope,
                                       std::function<void(const QString&)> Tell, QObject* Parent)
    : QObject(Parent), FControls(Controls), FScope(Scope), FTell(std::move(Tell)) {
  const TScopeControls& C = FControls;
  connect(C.CBTriggerMode, &QComboBox::activated, this, [this] { Changed(); });
  connect(C.CBTriggerSource, &QComboBox::activated, this, [this] {
    ShowTriggerEdges(FControls, FControls.CBTriggerSource->currentIndex() >= ChannelSources);
    Changed();
  });
  connect(C.CBTriggerEdge, &QComboBox::activated, this, [this] { Changed(); });
  connect(C.EdtTriggerLevel, &QLineEdit::editingFinished, this, [this] { LevelEdited(); });
  connect(C.SEdtTriggerPosition, &QSpinBox::valueChanged, this, [this] { Changed(); });
  connect(C.BtnTriggerArm, &QPushButton::clicked, this, [this] { FScope.ArmTrigger(); });
  // The state changes in the sampling thread too; the label follows in the GUI thread, with
  // the state in force when it gets there.
  FScope.Model().OnTriggerStateChanged = [this](TTriggerState State) {
    if (QThread::currentThread() == thread())
      ShowState(State);
    else
      FPost.Post([this] { ShowState(); });
  };
  EnableControls();
}

void TScopeTriggerGroup::SetStatusBits(const QStringList& Names) {
  QComboBox* Box = FControls.CBTriggerSource;
  const bool WasBit = Box->currentIndex() >= ChannelSources;
  while (Box->count() > ChannelSources) Box->removeItem(ChannelSources);
  // Status bit I is bit I of the status mask, which has 16 bits.
  for (int I = 0; I < std::min<int>(static_cast<int>(Names.size()), 16); ++I)
    Box->addItem(Names[I], I);
  if (WasBit) {
    Box->setCurrentIndex(0);
    ShowTriggerEdges(FControls, false);
    Changed();
  }
  ShowState();
}

void TScopeTriggerGroup::ShowState() { ShowState(FScope.Model().TriggerState()); }

void TScopeTriggerGroup::ShowState(TTriggerState State) {
  static const char* const Texts[] = {"", "waiting", "triggered", "stopped"};
  QString Text = QString::fromLatin1(Texts[State]);
  // A channel without a signal never triggers, and a level its grid no longer shows (the range
  // changed after the level was taken) triggers off the picture: said rather than waited for.
  const TTriggerSettings S = FScope.Model().TriggerSettings();
  if (State == tsWaiting && S.Source == skChannel) {
    const auto [Low, High] = LevelRange(S.Channel);
    if (FScope.Channel(S.Channel).Signal().empty())
      Text += QStringLiteral(": Channel %1 shows no signal").arg(S.Channel);
    else if (S.Level < Low || S.Level > High)
      Text += QStringLiteral(": level outside Channel %1's range").arg(S.Channel);
  }
  FControls.LblTriggerState->setText(Text);
}

std::pair<double, double> TScopeTriggerGroup::LevelRange(int Channel) const {
  // The grid shows 10 divisions from minus the zero offset up.
  const TVDXSCopeChaSettings& C = FScope.Channel(std::clamp(Channel, 1, 4));
  const double Bottom = -C.YZeroOffset();
  const double Top = Bottom + 10.0 * C.YScalePerDiv();
  return std::minmax(Bottom, Top);
}

TTriggerSettings TScopeTriggerGroup::FromControls() const {
  const TScopeControls& C = FControls;
  TTriggerSettings S = FScope.Model().TriggerSettings();
  S.Mode = static_cast<TTriggerMode>(std::max(0, C.CBTriggerMode->currentIndex()));
  const int Source = std::max(0, C.CBTriggerSource->currentIndex());
  if (Source < ChannelSources) {
    S.Source = skChannel;
    S.Channel = Source + 1;
  } else {
    S.Source = skStatusBit;
    S.StatusBit = C.CBTriggerSource->currentData().toInt();
    S.BitName = C.CBTriggerSource->currentText().toLatin1().toStdString();
  }
  S.Edge = static_cast<TTriggerEdge>(std::max(0, C.CBTriggerEdge->currentIndex()));
  S.PreTrigger = C.SEdtTriggerPosition->value();
  return S;
}

void TScopeTriggerGroup::Changed() {
  const TTriggerSettings S = FromControls();
  EnableControls();
  if (S == FScope.Model().TriggerSettings()) return;
  FScope.SetTriggerSettings(S);
}

void TScopeTriggerGroup::LevelEdited() {
  QLineEdit* Edit = FControls.EdtTriggerLevel;
  if (!Edit->isModified()) return;
  Edit->setModified(false);
  TTriggerSettings S = FScope.Model().TriggerSettings();
  const QString Typed = Edit->text().trimmed();
  const std::optional<double> Level = ReadLevel(Typed);
  // The level is given in the units of the source channel's grid labels.
  const auto [Low, High] = LevelRange(S.Channel);
  const bool Refused = !Level || *Level < Low || *Level > High;
  if (!Level) {
    FTell(ToolText("The trigger level \"%1\" is not a number; the level stays %2.")
              .arg(Typed, LevelText(S.Level)));
  } else if (Refused) {
    FTell(ToolText("The trigger level %1 lies outside the range of channel %2 (%3 to %4); the "
                   "level stays %5.")
              .arg(LevelText(*Level), QString::number(S.Channel), LevelText(Low), LevelText(High),
                   LevelText(S.Level)));
  } else {
    if (*Level != S.Level) {
      S.Level = *Level;
      FScope.SetTriggerSettings(S);
    }
    // The refusal told before no longer holds.
    if (FRefusalTold) FTell(ToolText("The trigger level is %1.").arg(LevelText(S.Level)));
  }
  FRefusalTold = Refused;
  ShowLevel(S.Level);
}

void TScopeTriggerGroup::ShowLevel(double Level) {
  FControls.EdtTriggerLevel->setText(LevelText(Level));
}

void TScopeTriggerGroup::EnableControls() {
  const TScopeControls& C = FControls;
  const bool On = C.CBTriggerMode->currentIndex() > 0;
  for (QWidget* W : std::initializer_list<QWidget*>{C.CBTriggerSource, C.CBTriggerEdge,
                                                    C.SEdtTriggerPosition, C.BtnTriggerArm})
    W->setEnabled(On);
  // A status bit has no level.
  C.EdtTriggerLevel->setEnabled(On && C.CBTriggerSource->currentIndex() < ChannelSources);
}

}  // namespace vdx::ui
