#include "live/ui/ScopeTriggerGroup.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <algorithm>

#include "live/ui/VDXScope.h"

namespace vdx::ui {

namespace {
// The four channels come first in the source list.
constexpr int ChannelSources = 4;
}  // namespace

TScopeTriggerGroup::TScopeTriggerGroup(const TScopeControls& Controls, TVDXScope& Scope,
                                       QObject* Parent)
    : QObject(Parent), FControls(Controls), FScope(Scope) {
  const TScopeControls& C = FControls;
  connect(C.CBTriggerMode, &QComboBox::activated, this, [this] { Changed(); });
  connect(C.CBTriggerSource, &QComboBox::activated, this, [this] {
    ShowTriggerEdges(FControls, FControls.CBTriggerSource->currentIndex() >= ChannelSources);
    Changed();
  });
  connect(C.CBTriggerEdge, &QComboBox::activated, this, [this] { Changed(); });
  connect(C.EdtTriggerLevel, &QLineEdit::editingFinished, this, [this] { Changed(); });
  connect(C.SEdtTriggerPosition, &QSpinBox::valueChanged, this, [this] { Changed(); });
  connect(C.BtnTriggerArm, &QPushButton::clicked, this, [this] { FScope.ArmTrigger(); });
  // The state changes in the sampling thread too; the label follows in the GUI thread.
  FScope.Model().OnTriggerStateChanged = [this](TTriggerState State) {
    QMetaObject::invokeMethod(
        this, [this, State] { ShowState(State); }, Qt::AutoConnection);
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
  // A channel without a signal never triggers: said rather than waited for.
  const TTriggerSettings S = FScope.Model().TriggerSettings();
  if (State == tsWaiting && S.Source == skChannel && FScope.Channel(S.Channel).Signal().empty())
    Text += QStringLiteral(": Channel %1 shows no signal").arg(S.Channel);
  FControls.LblTriggerState->setText(Text);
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
  bool Ok = false;
  const double Level = QLocale().toDouble(C.EdtTriggerLevel->text(), &Ok);
  if (Ok) S.Level = Level;
  S.PreTrigger = C.SEdtTriggerPosition->value();
  return S;
}

void TScopeTriggerGroup::Changed() {
  const TTriggerSettings S = FromControls();
  // A level that is not a number shows the level in force again.
  FControls.EdtTriggerLevel->setText(QLocale().toString(S.Level));
  EnableControls();
  if (S == FScope.Model().TriggerSettings()) return;
  FScope.SetTriggerSettings(S);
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
