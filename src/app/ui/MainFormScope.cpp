// Page "Scope" in the main window: its controller on the page's controls, and the settings it
// draws with.
#include "app/ToolSettings.h"
#include "app/ui/LinkController.h"
#include "app/ui/MainForm.h"
#include "app/ui/OptionsDlg.h"
#include "live/ui/ScopePage.h"

namespace vdx::ui {

// Each host callback reads the window's state when the page calls it, not once at build time, so
// the page always sees the current page, folder and link state. FStatus receives the readings and
// status text.
void TVDXMainForm::BuildScope() {
  TScopePageHost Host;
  Host.Shown = [this] { return CurrentPage() == mpScope; };
  // Starting is allowed when the link has not stopped polling on a page. Otherwise it is allowed
  // only if ResumeStoppedPolling succeeds, and that call is made only in this case.
  Host.MayStart = [this] { return !FLink->PollingStoppedOnPage() || ResumeStoppedPolling(); };
  Host.DialogFolder = [this] { return FileDialogFolder(); };
  Host.ShowReadings = [this](const QString& Amplitude, const QString& Time) {
    FStatus->SetText(spAmplitude, Amplitude);
    FStatus->SetText(spTime, Time);
  };
  Host.ShowStatus = [this](const QString& Text) { FStatus->ShowMessage(Text); };
  FScopePage = std::make_unique<TScopePage>(*FModProt, FPages.ScopeControls, FPages.PBoxScope, this,
                                            std::move(Host));
}

void TVDXMainForm::ApplyScopeOptions() {
  const TToolSettings& Settings = FOptionsDlg->Settings();
  TScopeOptions Options;
  // Settings number channels from 1 and the options array from 0, so channel 1 goes to
  // ChannelColor[0] and channel 4 to ChannelColor[3].
  for (int N = 1; N <= 4; ++N) Options.ChannelColor[N - 1] = Settings.ChannelColor(N);
  Options.DisplayColor = Settings.DisplayColor();
  Options.GridColor = Settings.GridColor();
  // The stored integer is the dialog's combo index (Small 0, Medium 1, Fat 2), cast straight to
  // the line-width kind.
  Options.LineWidth = static_cast<TSignalLineWidthKind>(Settings.SignalLineWidth());
  Options.FreeLimits = Settings.ULimLLimManually();
  FScopePage->ApplyOptions(Options);
}

}  // namespace vdx::ui
