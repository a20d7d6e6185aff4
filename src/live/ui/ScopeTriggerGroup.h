// The behaviour of the oscilloscope's trigger group: what its controls show becomes the
// trigger's settings, the module's status bits are offered as sources after the channels, and
// the trigger's state is shown.
#pragma once

#include <QObject>
#include <QStringList>
#include <functional>
#include <utility>

#include "base/ui/GuiThreadPost.h"
#include "live/ScopeTrigger.h"
#include "live/ui/ScopeControls.h"

namespace vdx::ui {

class TVDXScope;

class TScopeTriggerGroup : public QObject {
 public:
  // Runs the trigger controls of Controls on Scope's trigger; both outlive the group. A typed
  // level that is refused is told through Tell.
  TScopeTriggerGroup(const TScopeControls& Controls, TVDXScope& Scope,
                     std::function<void(const QString&)> Tell, QObject* Parent);

  // The status bits of a new module, in status bit order. A status bit chosen as the source
  // was another module's: the source goes back to channel 1.
  void SetStatusBits(const QStringList& Names);
  // Shows the trigger's state, also after a channel's signal changed.
  void ShowState();

 private:
  void ShowState(TTriggerState State);
  // A control was changed: the settings it shows go to the oscilloscope.
  void Changed();
  // A level was typed: taken when it is a number within the source channel's range; otherwise
  // the level in force is shown again and the user told why. A level taken after a refusal is
  // told too, so the refusal does not stay in the status bar.
  void LevelEdited();
  void ShowLevel(double Level);
  // The lowest and highest value channel Channel's grid shows, in its labels' units.
  std::pair<double, double> LevelRange(int Channel) const;
  TTriggerSettings FromControls() const;
  // The mode decides which controls take input.
  void EnableControls();

  TScopeControls FControls;
  TVDXScope& FScope;
  std::function<void(const QString&)> FTell;
  bool FRefusalTold = false;  // the last level typed was refused, and the status bar said so
  TGuiThreadPost FPost;       // trigger states of the sampling thread
};

}  // namespace vdx::ui
