// The behaviour of the oscilloscope's trigger group: what its controls show becomes the
// trigger's settings, the module's status bits are offered as sources after the channels, and
// the trigger's state is shown.
#pragma once

#include <QObject>
#include <QStringList>

#include "live/ScopeTrigger.h"
#include "live/ui/ScopeControls.h"

namespace vdx::ui {

class TVDXScope;

class TScopeTriggerGroup : public QObject {
 public:
  // Runs the trigger controls of Controls on Scope's trigger; both outlive the group.
  TScopeTriggerGroup(const TScopeControls& Controls, TVDXScope& Scope, QObject* Parent);

  // The status bits of a new module, in status bit order. A status bit chosen as the source
  // was another module's: the source goes back to channel 1.
  void SetStatusBits(const QStringList& Names);
  // Shows the trigger's state, also after a channel's signal changed.
  void ShowState();

 private:
  void ShowState(TTriggerState State);
  // A control was changed: the settings it shows go to the oscilloscope.
  void Changed();
  TTriggerSettings FromControls() const;
  // The mode decides which controls take input.
  void EnableControls();

  TScopeControls FControls;
  TVDXScope& FScope;
};

}  // namespace vdx::ui
