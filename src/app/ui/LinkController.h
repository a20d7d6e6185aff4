// The link as the main window keeps it: a connect or identify runs on the protocol component's
// thread while the window's controls are disabled, a watcher notices a hang-up or a module that
// stopped answering, and a failure is told in the status bar in the words vdxctl uses too.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "params/ReadoutDescriptionFile.h"

class QMainWindow;
class QTimer;

namespace vdx {
class TVDXModCommProt;
}

namespace vdx::ui {

class TStatusPanels;

// What the controller asks of the window around it.
struct TLinkControllerHost {
  // The connect button's state: the user connected and the link was not lost since.
  std::function<bool()> Connected;
  // The link is gone: the window stops what uses it, disconnects and shows the closed port.
  std::function<void()> LinkLost;
  // The module stopped answering the oscilloscope's polling: the oscilloscope stops.
  std::function<void()> ScopeStopped;
};

class TLinkController : public QObject {
 public:
  // Disables Window's tool bars, menus and central widget while a job runs; says what happens
  // in Status.
  TLinkController(TVDXModCommProt& Prot, QMainWindow& Window, TStatusPanels& Status,
                  TLinkControllerHost Host);

  // Connect and Identify start only while no job runs and no modal dialog is open (a dialog
  // that owns the line, the firmware update, runs its own exchanges in the GUI thread).
  bool JobAllowed() const;
  bool JobRunning() const { return FJobRunning; }
  // Runs Job on the protocol component's thread while the window keeps painting, with the busy
  // cursor and Status in the status bar; Job returns what the GUI thread does with its result.
  // False (and Job is not run) while another job runs.
  bool RunJob(const QString& Status, std::function<std::function<void()>()> Job);
  // The window was asked to close: true when it must wait for the job in progress (it is closed
  // again once the job ended).
  bool DeferClose();

  // The monitor's or the oscilloscope's polling stopped because the module did not answer.
  bool PollingStoppedOnPage() const;
  // Why the last connect (Connecting) or identify failed, in the status bar; a lost link as lost.
  void ShowFailure(bool Connecting);
  // A connect that could not open the port: the port layer's reason in a box.
  void ReportOpenFailure();
  void ShowLinkLost();
  // The module's own readout failed: its readout description file in Folder stands in, into
  // Lines; what it found is told with the identify's failure.
  const TReadoutFallback& ReadoutFailed(const std::string& Folder, const std::string& ModID,
                                        std::vector<std::string>& Lines);

 private:
  void SetJobRunning(bool Running);
  // The watcher's tick.
  void Watch();

  TVDXModCommProt& FProt;
  QMainWindow& FWindow;
  TStatusPanels& FStatus;
  TLinkControllerHost FHost;
  bool FJobRunning = false;
  bool FCloseWhenIdle = false;
  // Actions and widgets a job disabled, to enable again afterwards.
  std::vector<QPointer<QObject>> FDisabledByJob;
  // What the readout fallback of the identify in progress found, when it ran.
  std::optional<TReadoutFallback> FReadoutFallback;
  QTimer* FWatch;
  // "The module does not answer" was told for this stop.
  bool FNoAnswerTold = false;
};

}  // namespace vdx::ui
