// The behaviour of page "Scope": the oscilloscope on the page's paint box, the channel, limit and
// time scale selectors, the trigger, Start and Stop with the recording file, the cursor dialog
// and readouts, copy and printout. The main window places the controls and tells the page when it
// is shown.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/ToolColor.h"
#include "base/ui/GuiThreadPost.h"
#include "live/ScopeCursors.h"
#include "live/ScopeRecorder.h"
#include "live/ui/ScopeControls.h"
#include "live/ui/ScopePaintThread.h"

class QAction;
class QPrinter;
class QWidget;

namespace vdx {
class TVDXModCommProt;
}

namespace vdx::ui {

class TVDXScope;
class TScopeCursorDlg;
class TSaveScopeDataDlg;
class TScopeTriggerGroup;
struct TScopePrintoutTexts;

// What the page asks of the window around it.
struct TScopePageHost {
  // Page "Scope" is the shown page.
  std::function<bool()> Shown;
  // Start was pressed: false when sampling that stopped for a silent module may not start again
  // (the window has told why).
  std::function<bool()> MayStart;
  // The folder the recording file dialog starts in when no file is chosen yet.
  std::function<QString()> DialogFolder;
  // The cursor readings for the status bar; empty texts clear them.
  std::function<void(const QString& Amplitude, const QString& Time)> ShowReadings;
  // A note in the status bar, such as why a typed value was refused.
  std::function<void(const QString&)> ShowStatus;
};

// The user's display options for the oscilloscope.
struct TScopeOptions {
  TColor ChannelColor[4] = {};
  TColor DisplayColor = 0;
  TColor GridColor = 0;
  TSignalLineWidthKind LineWidth = swSmall;
  // Limits that are not in the selectors' lists may be typed.
  bool FreeLimits = false;
};

class TScopePage : public QObject {
 public:
  // Links an oscilloscope drawn into PaintBox to Prot and runs Controls, which outlive the page.
  // DialogParent owns the page's dialogs. Prot's sampling thread draws on the page, so it must
  // end before the page goes (the window frees the protocol component first).
  TScopePage(TVDXModCommProt& Prot, const TScopeControls& Controls, QWidget* PaintBox,
             QWidget* DialogParent, TScopePageHost Host);
  ~TScopePage() override;
  TScopePage(const TScopePage&) = delete;
  TScopePage& operator=(const TScopePage&) = delete;

  TVDXScope& Scope() { return *FScope; }
  const TScopeControls& Controls() const { return FControls; }
  TScopeCursorDlg& CursorDlg() { return *FCursorDlg; }
  TSaveScopeDataDlg& SaveDataDlg() { return *FSaveDataDlg; }
  // The paint box's context menu items.
  QAction* CursorItem() const { return FCursorItem; }
  QAction* CopyDisplayItem() const { return FCopyDisplayItem; }

  void ApplyOptions(const TScopeOptions& Options);
  // The page was left or shown: Start and Stop buttons, the recording state.
  void PageChanged(bool Shown);
  // The sampling thread polls the channels' values at the link's rate while the page is shown.
  void StartSampling();
  // WaitForRound: a sampling round already running finishes before the caller goes on.
  void StopSampling(bool WaitForRound);
  // Start and Stop as their buttons run them.
  void Start();
  void Stop();
  // The cursor readings (Show) or none, in the status bar.
  void RefreshCursorInfo(bool Show);
  // The printout's texts: Owner (the maker and product) and the date in the heading, the module,
  // the vertical ranges.
  TScopePrintoutTexts PrintoutTexts(const QString& Owner) const;
  // False when the printer could not be drawn on.
  bool Print(QPrinter& Printer, const QString& Owner);

 private:
  void ProcessDataChanged(const std::vector<std::string>& ProcessPara);
  void SignalDropDown();
  void SignalChanged(int Channel);
  void LimitChanged(int Channel, bool Upper);
  void TimeScaleChanged();
  void ChooseRecordFile();
  QString RecordFileName() const;
  // Samples go to the recording file: the oscilloscope runs on the shown page with a file.
  bool Recording() const;
  // Start and Stop offered as the oscilloscope runs or not.
  void ShowRunState();
  // The signal selectors' texts, as the recording's header names the channels.
  std::array<std::string, 4> ShownSignals() const;
  void StartRecording();
  // While recording, channels that show other values than the last header names get a new
  // header block before their samples.
  void HeaderFollowsSignals();
  void ShowRecordError();
  void ShowRecordingState();
  void EditCursorSettings();
  void CopyDisplay();
  void ShowCursorInfo(const TCursorInfo& Info, bool Show);

  TVDXModCommProt& FProt;
  TScopeControls FControls;
  TScopePageHost FHost;
  bool FFreeLimits = false;
  TGuiThreadPost FPost;  // news of the sampling thread; outlives the oscilloscope
  std::unique_ptr<TVDXScope> FScope;
  TScopeCursorDlg* FCursorDlg = nullptr;
  TSaveScopeDataDlg* FSaveDataDlg = nullptr;
  TScopeTriggerGroup* FTriggerGroup = nullptr;
  QAction* FCursorItem = nullptr;
  QAction* FCopyDisplayItem = nullptr;
  TScopeRecorder FRecorder;
  // A recording's write failure was told; set once per recording, also by the sampling thread.
  std::atomic<bool> FRecordErrorTold{false};
  std::array<std::string, 4> FHeaderSignals;  // the channels the last header block names
  QStringList FProcessNames;
};

}  // namespace vdx::ui
