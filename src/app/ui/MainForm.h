// The main window: the owner of every long-lived object (protocol component, settings file,
// application information, dialogs, the pages' controllers). It builds the tool bars, the page
// set, the menus and the status bar, wires them to the controllers, applies the settings to the
// components, and keeps the controls' states for the link and the shown page.
#pragma once

#include <QMainWindow>
#include <QStringList>
#include <memory>
#include <optional>
#include <string>

#include "app/ApplInfo.h"
#include "app/ApplIni.h"
#include "app/ui/MainPages.h"
#include "app/ui/StatusPanels.h"
#include "base/ui/FileDialogs.h"
#include "base/ui/GuiThreadPost.h"
#include "base/ui/GuiThreadRunner.h"
#include "comm/ModCommProt.h"
#include "live/StepTest.h"
#include "params/ParameterFiles.h"

class QAction;
class QComboBox;
class QPrinter;
class QMenu;
class QToolBar;
class QToolButton;

namespace vdx::ui {

class TAboutBox;
class TApplOptions;
class TPasswordDlg;
class TVDXParamList;
class TMonitorPage;
class TVDXToolOptionsDlg;
class TScopePage;
class TWebBrowserDlg;
class TVDXPTerminal;
class TTerminalPage;
class TParameterFileActions;
class TParameterPage;
class TReportExport;
class TFWUpdateDlg;
class TLinkController;
class TFirmwareActions;
enum class TGlyph;

struct TMainActions {
  QAction* ConnectAct = nullptr;        // Ctrl+A
  QAction* IdentifyAct = nullptr;       // Ctrl+I
  QAction* ShowParamlistAct = nullptr;  // Ctrl+L
  QAction* ShowMonitorAct = nullptr;    // Ctrl+M
  QAction* ShowScopeAct = nullptr;      // Ctrl+Q
  QAction* ShowTerminalAct = nullptr;   // Ctrl+T
  // The next four and SettingsAct leave their keys to the menu items that run them.
  QAction* ClearTerminalAct = nullptr;
  QAction* OpenTerminalAct = nullptr;
  QAction* SaveTerminalAct = nullptr;
  QAction* PrintAct = nullptr;
  QAction* PasswordAct = nullptr;  // Ctrl+E
  QAction* SettingsAct = nullptr;
};

struct TToolButtons {
  QComboBox* CBoxPortSel = nullptr;
  QToolButton* SBtnConnect = nullptr;
  QToolButton* SBIdentify = nullptr;
  QToolButton* SBtnParamList = nullptr;
  QToolButton* SBtnMonitor = nullptr;
  QToolButton* SBtnScope = nullptr;
  QToolButton* SBtnTerminal = nullptr;
  QToolButton* SBtnClearTerminal = nullptr;
  QToolButton* SBtnOpenTerminal = nullptr;
  QToolButton* SBtnSaveTerminal = nullptr;
  QToolButton* SBtnPrint = nullptr;
  QToolButton* SBtnSettings = nullptr;
  QToolButton* SBtnPassword = nullptr;
};

struct TMainMenus {
  QMenu* File = nullptr;
  QAction* MMINew = nullptr;
  QAction* MMIOpen = nullptr;
  QAction* MMISave = nullptr;
  QAction* MMISaveAs = nullptr;
  QAction* MMILoadOfflineCmdList = nullptr;
  QAction* MMISaveCmdList = nullptr;
  QAction* MMIViewVDXFile = nullptr;
  QAction* MMICompareFile = nullptr;
  QAction* MMIPrint = nullptr;
  QAction* MMIExportReport = nullptr;
  QAction* MMIExit = nullptr;
  QMenu* Edit = nullptr;
  QAction* MMICut = nullptr;
  QAction* MMICopy = nullptr;
  QAction* MMIPaste = nullptr;
  QMenu* Module = nullptr;
  QAction* MMIModuleSave = nullptr;
  QAction* MMIModuleDefault = nullptr;
  QAction* MMIModuleLoadBack = nullptr;
  QAction* MMIUpload = nullptr;    // import parameter from the module into a file
  QAction* MMIDownload = nullptr;  // export parameter from a file to the module
  QMenu* Options = nullptr;
  QAction* MMISettings = nullptr;
  QAction* MMIClassicSeparator = nullptr;
  QAction* MMIEnableFWUpdate = nullptr;
  QAction* MMISendFirmware = nullptr;
  QAction* MMIFirmwareUpdate = nullptr;
  QAction* MMIStepTest = nullptr;
  QMenu* Help = nullptr;
  QAction* MMIManual = nullptr;
  QAction* MMIAbout = nullptr;
};

class TVDXMainForm : public QMainWindow {
 public:
  // The manual beside the executable.
  static constexpr const char* kManualFile = "KORVA 20 3.6 rev2 QMT.pdf";

  explicit TVDXMainForm(QWidget* Parent = nullptr);
  ~TVDXMainForm() override;

  TVDXModCommProt& ModProt() { return *FModProt; }
  TApplIni& ApplIni() { return *FApplIni; }
  TApplInfo& ApplInfo() { return *FApplInfo; }
  TVDXToolOptionsDlg& OptionsDlg() { return *FOptionsDlg; }
  TApplOptions& ApplOptions() { return *FApplOptions; }
  TVDXParamList& ParamList() { return *FParamList; }
  TScopePage& ScopePage() { return *FScopePage; }
  TMonitorPage& MonitorPage() { return *FMonitorPage; }

  QString StatusText(TStatusPanel Panel) const { return FStatus->Text(Panel); }
  TMainPage CurrentPage() const;
  // The connect button's state: set by a successful connect and while a firmware update owns
  // the port, cleared by a disconnect, a failed connect, a lost link and a new port.
  bool Connected() const;
  // A connect or identify runs on the protocol component's thread; the window's controls are
  // disabled meanwhile.
  bool LinkJobRunning() const;
  TVDXPTerminal& Terminal();
  TFWUpdateDlg& FWUpdateDlg() { return *FFWUpdateDlg; }
  // The file last loaded into the terminal; empty when none.
  const QString& TerminalFile() const;
  // The terminal's receive notifier is on: received bytes go to the terminal.
  bool TerminalRxEnabled() const;
  // The terminal's text as one print job.
  bool PrintTerminal(QPrinter& Printer);

  // Selects a port of the port box for this run (a demo module, say) without storing it in
  // the settings. False when the box does not list it.
  bool PreselectPort(const QString& Name);
  // Folder (with trailing '/') from which the manual and ".rdd" files are looked for (beside
  // it, then in its "../share/vdxtool/"); the executable's folder unless changed.
  const std::string& ToolFolder() const { return FToolFolder; }
  void SetToolFolder(const std::string& Folder) { FToolFolder = Folder; }

  // The window's first rectangle on a screen work area: at most 1024 x 768, centred when the
  // work area is at least 768 high, else at the top left corner.
  static QRect InitialGeometry(const QRect& WorkArea);

 protected:
  void showEvent(QShowEvent* Event) override;
  void closeEvent(QCloseEvent* Event) override;
  // The application-wide key pre-view: the space bar resumes stopped polling.
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  // Asks the module for its ID (the space bar, and Start on page Scope): the same module
  // resumes the page's polling; otherwise a box tells why not. True when resumed.
  bool ResumeStoppedPolling();

 private:
  // --- Layout (MainFormLayout.cpp)
  void BuildActions();
  void BuildToolBars();
  void BuildMenus();
  void ConnectHandlers();
  QToolButton* NewToolButton(QToolBar* Bar, const char* Name, QAction* Action, TGlyph Glyph,
                             int Width = 28);

  // --- Start-up and options (MainForm.cpp)
  void FirstShow();
  void ApplyBrandInfo();
  void ApplyLinkOptions();
  void ApplyMenuOptions();
  void ApplyAinUnitLetters();
  // The monitor's visible rows from the settings.
  void ApplyMonitorOptions();
  // The grid's display options from the settings.
  void ApplyGridOptions();
  // The application option "Xavo" shows the options dialog's maker tab.
  void ApplOptOptionStateChanged(TApplOptions& Sender, const QString& Name, int Index);
  void SettingsActExecute();
  void MMISettingsClick();
  void PasswordActExecute();
  void ShowManual();
  void ShowAbout();
  void PrintActExecute();

  // The maker and product that head the printouts.
  QString PrintoutOwner() const;

  // --- The link's controls and the page switching (MainFormLink.cpp)
  void ConnectActExecute();
  void SetConnectState(bool Open);
  void CBoxPortSelDropDown();
  void CBoxPortSelChange();
  // Takes the selected port (Remember: store it in the settings) and the link options.
  void ApplyPortSelection(bool Remember);
  void IdentifyActExecute();
  // Shows an identification's result in the tool bar, status bar and menus.
  void IdentifyDone(bool Identified, const std::string& Id, bool PasswordSupported);
  // Polling stops while a job runs and resumes as the shown page wants it afterwards.
  void PausePolling();
  void ResumePolling();
  void SelectPage(TMainPage Page);
  void ShowMonitorActExecute();
  void ShowScopeActExecute();
  void ShowParamlistActExecute();
  void NbMainPageChanged();
  void SendTerminalCarriageReturn();
  void UpdateFileMenu();
  void SetTerminalControlsEnabled(bool Enabled);
  void SetConnectGlyph(bool Open);
  bool ClassicFirmwareMode() const;

  // --- Page "Scope" (MainFormScope.cpp)
  void BuildScope();
  void ApplyScopeOptions();

  // --- Parameter files (MainFormFiles.cpp)
  void MMILoadOfflineCmdListClick();
  void MMIViewVDXFileClick();
  // Where file dialogs start without a folder of their own: the tool's folder when the user
  // may write there, else the user's documents folder (else the home folder).
  QString FileDialogFolder() const;
  // Starting folder of the parameter file dialogs: the last one used, else FileDialogFolder().
  QString ParaFileFolder() const;
  // Keeps FileName's folder as the parameter file dialogs' next starting folder.
  void StoreParaFileFolder(const QString& FileName);

  // --- Terminal and firmware update (MainFormTerminal.cpp)
  void SetupTerminal();
  // Unlinks the terminal and its notifier before the protocol component goes.
  void ReleaseTerminal();
  // The receive notifier follows the operating mode, the port and the firmware update.
  void UpdateTerminalRx();
  // While a firmware update owns the line, nothing else may use it.
  void SetFirmwareUpdateState(bool On, bool ShowTerminal, bool StatusText);
  void SetupFirmwareActions();
  void MMIFirmwareUpdClick();
  // "Step Test...": from page "Parameter", so no polling shares the line with the test.
  void MMIStepTestClick();

  // Hands the work of the protocol component's threads (view updates, the polling tick) to
  // the GUI thread; installed while the window lives, it outlives the component.
  std::unique_ptr<TGuiThreadRunner> FGuiRunner;
  std::unique_ptr<TApplIni> FApplIni;
  std::unique_ptr<TApplInfo> FApplInfo;
  TGuiThreadPost FPost;  // news of the link's threads; outlives the protocol component
  std::unique_ptr<TVDXModCommProt> FModProt;
  // The parameter files of the module on FModProt.
  std::unique_ptr<TParameterFiles> FParamFiles;
  // The parameter page's file actions on FParamFiles.
  std::unique_ptr<TParameterFileActions> FParamFileActions;
  // The parameter grid on page "Parameter", linked to the protocol component.
  std::unique_ptr<TVDXParamList> FParamList;
  // Page "Parameter": the module's memory commands and the protocol component's questions.
  std::unique_ptr<TParameterPage> FParamPage;
  // Page "Monitor": the monitor's rows and the remote-control group, linked to the protocol
  // component; freed after it.
  std::unique_ptr<TMonitorPage> FMonitorPage;
  std::unique_ptr<TPasswordDlg> FPasswordDlg;
  std::unique_ptr<TApplOptions> FApplOptions;
  std::unique_ptr<TAboutBox> FAboutBox;
  // Dialogs and windows, parented to the main window.
  TVDXToolOptionsDlg* FOptionsDlg = nullptr;
  TWebBrowserDlg* FWebBrowserDlg = nullptr;
  TFWUpdateDlg* FFWUpdateDlg = nullptr;
  // The terminal on page "Terminal" and the notifier that feeds it.
  std::unique_ptr<TTerminalPage> FTerminalPage;
  // The firmware update of the Options menu, on FFWUpdateDlg and FTerminalPage.
  std::unique_ptr<TFirmwareActions> FFirmwareActions;
  // The firmware update dialog identified the module again.
  bool FIdentifiedInUpdate = false;

  TMainActions FActions;
  TToolButtons FButtons;
  TMainMenus FMenus;
  TMainPages FPages;
  std::unique_ptr<TStatusPanels> FStatus;

  std::string FToolFolder;
  bool FFirstShow = true;
  // The link: connect and disconnect, the port in use, identify, the link watcher, the readout
  // fallback and the failures' texts.
  std::unique_ptr<TLinkController> FLink;
  // Page "Scope"; freed after the protocol component, whose sampling thread draws on it.
  std::unique_ptr<TScopePage> FScopePage;
  // The commissioning report of the File menu, on the module and page "Scope".
  std::unique_ptr<TReportExport> FReportExport;
  // The last step test's result, for the commissioning report.
  std::optional<TStepTestResult> FStepTestResult;
};

}  // namespace vdx::ui
