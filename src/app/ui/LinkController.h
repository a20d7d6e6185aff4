// The link as the main window keeps it: connect, disconnect, the port chosen and identify; a
// connect or identify runs on the protocol component's thread while the window's controls are
// disabled, a watcher notices a hang-up or a module that stopped answering, and a failure is
// told in the status bar in the words vdxctl uses too.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/ui/GuiThreadPost.h"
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
  // Polling stops while a job runs and resumes as the shown page wants it afterwards.
  std::function<void()> PausePolling;
  std::function<void()> ResumePolling;
  // The port is about to close: the window stops what samples the module.
  std::function<void()> Disconnecting;
  // Shows the link's state after a connect, a disconnect or a lost link.
  std::function<void(bool Open)> ShowConnectState;
  // Shows an identification's result.
  std::function<void(bool Identified, const std::string& Id, bool PasswordSupported)>
      ShowIdentified;
  // The module stopped answering the oscilloscope's polling: the oscilloscope stops.
  std::function<void()> ScopeStopped;
  // The module stopped answering the monitor's polling (false), or answers it again.
  std::function<void(bool Answering)> MonitorAnswering;
  // The tool's folder; a module's readout description file is looked for in its data folders
  // and in the settings folder.
  std::function<std::string()> ReadoutFolder;
};

class TLinkController : public QObject {
 public:
  // Disables Window's tool bars, menus and central widget while a job runs; says what happens
  // in Status. Answers Prot's readout failures from now on: Prot must raise no events once the
  // controller is gone (the window frees the protocol component first).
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
  // Opens the port on the protocol component's thread, or closes it when connected.
  void ToggleConnection();
  // The connect button's state: the user connected (or a firmware update opened the port) and
  // the link was not lost since.
  bool Connected() const { return FConnected; }
  void SetConnected(bool Connected) { FConnected = Connected; }
  // Another port was chosen: the port closes and takes Number. False when it is the port in
  // use already.
  bool SelectPort(uint16_t Number);
  // Identifies the module on the protocol component's thread; Then runs afterwards in the GUI
  // thread, whatever the identification gave.
  void Identify(std::function<void()> Then = {});
  // Identifies the module in the GUI thread, for the firmware dialog, whose steps run there and
  // need the result before they go on (the dialog blocks the window meanwhile).
  bool IdentifyHere();
  // Asks the module for its ID after its polling stopped: true when the same module answers
  // (the page may resume); otherwise a box tells why not.
  bool CheckBeforeResume();
  // The link is checked now, also under a modal dialog: for a dialog whose own exchanges have
  // just ended (the step test), so that a link lost meanwhile shows as lost at once, not only
  // once the dialog is closed. A lost link closes the port and the status bar says so.
  void TellIfLinkLost();

 private:
  // Why the last connect (Connecting) or identify failed, in the status bar; a lost link as lost.
  void ShowFailure(bool Connecting);
  // The link is gone: what uses it stops, the port closes, and the status bar says so.
  void ShowLinkLost();
  // A connect that could not open the port: the port layer's reason in a box.
  void ReportOpenFailure();
  void ConnectDone(bool Open);
  // What an identification gave, handed from the thread that ran it to the GUI thread.
  struct TIdentification {
    bool Identified = false;
    std::string Id;
    bool PasswordSupported = false;
  };
  // Identifies the module in the calling thread.
  TIdentification IdentifyModule();
  void IdentifyDone(const TIdentification& Result);
  // Closes the port and shows it closed.
  void CloseLink();
  // The module's own readout failed: its readout description file stands in, into Lines; a
  // missing file is told in a box, and what was found with the identify's failure.
  void ReadoutFailed(const std::string& ModID, std::vector<std::string>& Lines);
  void SetJobRunning(bool Running);
  // The watcher's tick.
  void Watch();
  // The port closed: a module that did not answer is no longer told so.
  void ForgetNoAnswer();
  // Greys the monitor's rows while the module does not answer them; asks the host on changes.
  void ShowMonitorAnswering(bool Answering);

  TVDXModCommProt& FProt;
  QMainWindow& FWindow;
  TStatusPanels& FStatus;
  TLinkControllerHost FHost;
  bool FConnected = false;
  bool FJobRunning = false;
  bool FCloseWhenIdle = false;
  TGuiThreadPost FPost;  // a job's end, from the job thread
  // Actions and widgets a job disabled, to enable again afterwards.
  std::vector<QPointer<QObject>> FDisabledByJob;
  // What the readout fallback of the identify in progress found, when it ran.
  std::optional<TReadoutFallback> FReadoutFallback;
  QTimer* FWatch;
  // "The module does not answer" was told for this stop.
  bool FNoAnswerTold = false;
  // The monitor's rows are shown as answered (not greyed).
  bool FMonitorAnswering = true;
};

}  // namespace vdx::ui
