// The main window's creation, first show and shutdown, and its shell actions: settings,
// password, manual, about box, printing.
#include "app/ui/MainForm.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTableWidget>
#include <QToolButton>

#include "app/ToolSettings.h"
#include "app/ui/AboutBox.h"
#include "app/ui/ApplOptions.h"
#include "app/ui/DocumentViewer.h"
#include "app/ui/LinkController.h"
#include "app/ui/OptionsDlg.h"
#include "app/ui/PasswordDlg.h"
#include "app/ui/PortBoxItems.h"
#include "app/ui/ReportExport.h"
#include "base/ColumnText.h"
#include "base/ToolDataFolders.h"
#include "base/ui/BusyCursor.h"
#include "base/ui/ErrorGuard.h"
#include "base/ui/GettextTranslator.h"
#include "base/ui/MessageService.h"
#include "live/ui/MonitorPage.h"
#include "live/ui/ScopePage.h"
#include "params/ui/ParamList.h"
#include "params/ui/ParamPrintout.h"
#include "params/ui/ParameterFileActions.h"
#include "params/ui/ParameterPage.h"
#include "service/ui/FWUpdateDlg.h"
#include "service/ui/FirmwareActions.h"
#include "service/ui/TerminalPage.h"
#include "service/ui/VDXPTerminal.h"

namespace vdx::ui {

namespace {
// The option's name is kept in one constant because it is both registered with the application
// options below and compared against in ApplOptOptionStateChanged, and the two spellings must
// match.
constexpr const char* kXavoOption = "Xavo";
}

// Members are built in their declaration order, so FModProt exists before FParamFiles, which takes
// a reference to it; later steps of the body also rely on the owned objects created here.
TVDXMainForm::TVDXMainForm(QWidget* Parent)
    : QMainWindow(Parent),
      FGuiRunner(std::make_unique<TGuiThreadRunner>()),
      FApplIni(std::make_unique<TApplIni>()),
      FApplInfo(std::make_unique<TApplInfo>()),
      FModProt(std::make_unique<TVDXModCommProt>()),
      FParamFiles(std::make_unique<TParameterFiles>(*FModProt)),
      FPasswordDlg(std::make_unique<TPasswordDlg>()),
      FToolFolder(TToolSettings::ToolFolder()) {
  // The runner is installed before the protocol component is configured or any page is built, and
  // it is cleared only as the destructor's last step, after the component is gone.
  SetMainThreadRunner(FGuiRunner->Runner());
  setObjectName(QStringLiteral("VDXMainForm"));
  setFont(QFont(QStringLiteral("Arial"), 8));
  FApplInfo->HiddenInputText = "/$KMTR";

  FApplOptions = std::make_unique<TApplOptions>(this);
  FApplOptions->AddOption(QString::fromLatin1(kXavoOption));
  FApplOptions->AddOption(QStringLiteral("Halden Vers"));
  // The callback's fourth argument is dropped; only the option's name and its index into Sender's
  // options are passed on.
  FApplOptions->OnOptionStateChanged = [this](TApplOptions& Sender, const QString& Name, int Index,
                                              int) {
    ApplOptOptionStateChanged(Sender, Name, Index);
  };
  FAboutBox = std::make_unique<TAboutBox>(*FApplInfo, this);
  FAboutBox->SetApplOptions(FApplOptions.get());

  // The protocol component as the window's stored layout sets it up; the settings follow at
  // the first show.
  FModProt->SetDelayOnSendFirmwareData(0);
  FModProt->SetPortNo(0);
  FModProt->SetAutoSetBaudrate(false);
  FModProt->SetAutoBaudrate(mb19200);
  FModProt->SetFixBaudrate(mb9600);
  FModProt->SetAutoBaudDetection(true);
  // The dialog's check is answered by the parameter page. FParamPage is created further down,
  // which works only because the dialog runs this callback later, when it is executed.
  FPasswordDlg->OnPasswordCheckReq = [this](TPasswordDlg&, const QString& Password, bool& CheckOk) {
    CheckOk = FParamPage->CheckPassword(Password);
  };

  setWindowTitle(QString());
  const QScreen* Screen = QGuiApplication::primaryScreen();
  // Without a primary screen, a 1024 x 768 area at the origin stands in; its height is not under
  // 768, so the window is centred on that area and starts at (0, 0).
  const QRect Geometry =
      InitialGeometry(Screen ? Screen->availableGeometry() : QRect(0, 0, 1024, 768));
  resize(Geometry.size());
  move(Geometry.topLeft());

  BuildActions();
  BuildToolBars();
  BuildMenus();
  // The page set supplies the widgets that the next steps hand on: the parameter grid to the list
  // and the monitor panels to the monitor page.
  FPages = BuildMainPages(this);
  setCentralWidget(FPages.NbMain);
  FParamList = std::make_unique<TVDXParamList>();
  FParamList->SetParamGrid(FPages.ParamGrid);
  FModProt->SetParameterList(FParamList.get());
  FParamPage = std::make_unique<TParameterPage>(
      *FModProt, *FParamList,
      TParameterPage::THost{this, [this](std::function<void()> Then) { FLink->Identify(Then); },
                            [this](const QString& Text) { FStatus->ShowMessage(Text); }});
  FMonitorPage =
      std::make_unique<TMonitorPage>(*FModProt, FPages.MonitorPanel, *FPages.RemoteCtrlPanel);
  // The page set starts away from "Parameter", so selecting it at the first show runs the
  // page-change steps.
  FPages.NbMain->setCurrentIndex(mpTerminal);
  // The status panels must exist before the link controller, which keeps a reference to them. The
  // page callbacks above reach FStatus only when they run.
  FStatus = std::make_unique<TStatusPanels>(statusBar());
  FStatus->SetText(spDuplex, QStringLiteral("FDX"));
  TLinkControllerHost LinkHost;
  LinkHost.PausePolling = [this] { PausePolling(); };
  LinkHost.ResumePolling = [this] { ResumePolling(); };
  // These callbacks use FScopePage, which BuildScope creates only below. They depend on the link
  // not calling them before the constructor ends.
  LinkHost.Disconnecting = [this] { FScopePage->StopSampling(false); };
  LinkHost.ShowConnectState = [this](bool Open) { SetConnectState(Open); };
  LinkHost.ShowIdentified = [this](bool Identified, const std::string& Id, bool PasswordSupported) {
    IdentifyDone(Identified, Id, PasswordSupported);
  };
  LinkHost.ScopeStopped = [this] { FScopePage->Stop(); };
  LinkHost.MonitorAnswering = [this](bool Answering) { FMonitorPage->SetAnswering(Answering); };
  LinkHost.ReadoutFolder = [this] { return FToolFolder; };
  FLink = std::make_unique<TLinkController>(*FModProt, *this, *FStatus, std::move(LinkHost));
  ConnectHandlers();
  BuildScope();

  // Dialogs and windows, in the order the tool creates them.
  FOptionsDlg = new TVDXToolOptionsDlg(this);
  FWebBrowserDlg = new TWebBrowserDlg(this);
  FFWUpdateDlg = new TFWUpdateDlg(this);
  SetupTerminal();
  SetupFirmwareActions();
  FParamFileActions = std::make_unique<TParameterFileActions>(
      *FParamFiles, TParameterFileActions::TContext{
                        this, [this] { return ParaFileFolder(); },
                        [this](const QString& FileName) { StoreParaFileFolder(FileName); },
                        [this](const QString& Text) { FStatus->ShowMessage(Text); },
                        [this] { return FParamList->ShowDecimals(); }});
  // The last callback gives the step test's result, or null while no step test has run.
  FReportExport = std::make_unique<TReportExport>(
      *FModProt, *FScopePage, *FApplInfo,
      TReportExportHost{
          this, [this] { return ParaFileFolder(); }, [this] { return PrintoutOwner(); },
          [this](const QString& FileName) { FWebBrowserDlg->ShowPdf(FileName, QSize(1000, 800)); },
          [this] { return FStepTestResult ? &*FStepTestResult : nullptr; }});

  // As an application-wide filter, the window sees key and shortcut events sent to every widget.
  // It is removed first in the destructor, so no event reaches a window being torn down.
  qApp->installEventFilter(this);
}

TVDXMainForm::~TVDXMainForm() {
  qApp->removeEventFilter(this);
  // Sampling is stopped before anything is freed, because the scope page is freed after the
  // protocol component.
  FScopePage->StopSampling(false);
  // The protocol component goes first: it must not call back into a half-destroyed window.
  // Its threads waiting for the GUI thread are let go without their work.
  ReleaseTerminal();
  FGuiRunner->Close();
  // The file actions and the parameter files hold references to the protocol component, so they
  // are freed before it.
  FParamFileActions.reset();
  FParamFiles.reset();
  FModProt.reset();
  SetMainThreadRunner({});
}

// Example: a work area of 1920 x 1040 gives 1024 x 768 with its centre moved to (959, 519), so the
// top left is (448, 136). A work area of 1366 x 700 gives 1024 x 700 at (0, 0), not at the work
// area's own corner.
QRect TVDXMainForm::InitialGeometry(const QRect& WorkArea) {
  const QSize Size(std::min(1024, WorkArea.width()), std::min(768, WorkArea.height()));
  if (WorkArea.height() < 768) return QRect(QPoint(0, 0), Size);
  QRect Centred(QPoint(0, 0), Size);
  Centred.moveCenter(WorkArea.center());
  return Centred;
}

TMainPage TVDXMainForm::CurrentPage() const {
  // This relies on the page set's indices being in the same order as the TMainPage values.
  return static_cast<TMainPage>(FPages.NbMain->currentIndex());
}

void TVDXMainForm::showEvent(QShowEvent* Event) {
  QMainWindow::showEvent(Event);
  // The first-show steps run once, under the error guard. The monitor notice and the pin names
  // below run on every show.
  if (FFirstShow) {
    FFirstShow = false;
    RunGuarded([this] { FirstShow(); });
  }
  FMonitorPage->WindowShown();
  static const char* const kPins[] = {"PIN 9/10", "PIN 6", "PIN 13", "PIN 14", "PIN 29"};
  // Entries 1 to 5 are filled; entry 0 of PinNames is left as it was.
  for (size_t I = 0; I < 5; ++I) PinNames()[I + 1] = kPins[I];
}

void TVDXMainForm::FirstShow() {
  // The options dialog gets the settings file and the application information before any of the
  // steps below read its Settings.
  FOptionsDlg->SetApplIni(FApplIni.get());
  FOptionsDlg->SetApplInfo(FApplInfo.get());
  SelectPage(mpParameter);

  // These controls start disabled at the first show, whatever the settings say.
  for (QToolButton* Button : {FButtons.SBtnParamList, FButtons.SBtnTerminal, FButtons.SBtnPrint})
    Button->setEnabled(false);
  SetTerminalControlsEnabled(false);
  FActions.PasswordAct->setEnabled(false);
  FMenus.MMIPrint->setEnabled(false);
  FMenus.MMISendFirmware->setEnabled(false);
  ApplyScopeOptions();
  ApplyMonitorOptions();
  FMonitorPage->Reset();
  FParamList->LoadCommandList(&FModProt->CmdList(), 0);

  // The port of the settings, when the system still has it.
  QComboBox* PortBox = FButtons.CBoxPortSel;
  FillPortBox(PortBox, FApplInfo->SystemInfo().SerialPorts());
  TToolSettings& Options = FOptionsDlg->Settings();
  // findText gives -1 when the stored port is no longer listed. The box then has no selection, and
  // the port panel and the stored port are both cleared.
  const int Index = PortBox->findText(QString::fromLatin1(Options.Port()));
  PortBox->setCurrentIndex(Index);
  if (Index < 0) {
    FStatus->SetText(spPortNo, QString());
    Options.SetPort("");
  }
  // false: the port taken at start-up is applied without being written back to the settings.
  ApplyPortSelection(false);
  ApplyGridOptions();
  // This must follow ApplyGridOptions, because the letters are read from the grid's AinCommandUI,
  // which that call sets.
  ApplyAinUnitLetters();
  ApplyMenuOptions();
  SetConnectState(false);
  FPages.ParamGrid->setFocus();
  ApplyBrandInfo();
}

void TVDXMainForm::ApplyBrandInfo() {
  FApplInfo->ApplyBrand(BuildBrandRecord());
  // The caption is read back from the application information after the brand record has been
  // applied to it.
  setWindowTitle(QString::fromLatin1(FApplInfo->WindowCaption()));
}

void TVDXMainForm::ApplyLinkOptions() {
  const TToolSettings& Options = FOptionsDlg->Settings();
  // These settings replace the baud rate defaults that the constructor gave the protocol
  // component.
  FModProt->SetAutoSetBaudrate(Options.AutoSetBR());
  FModProt->SetAutoBaudrate(Options.AutoBR());
  FModProt->SetAutoBaudDetection(Options.AutoBRDetection());
  FModProt->SetFixBaudrate(Options.FixBR());
  FModProt->SetTransferMode(Options.TransferMode());
}

void TVDXMainForm::ApplyMenuOptions() {
  const TToolSettings& Options = FOptionsDlg->Settings();
  FMenus.MMIViewVDXFile->setVisible(Options.VDXFileViewer());
  const bool Classic = Options.TermFWUpdate();
  // The classic firmware items, including their separator, are shown only with TermFWUpdate.
  // Without SFWUpdate, an empty sequence removes the F12 key.
  for (QAction* Item :
       {FMenus.MMIClassicSeparator, FMenus.MMIEnableFWUpdate, FMenus.MMISendFirmware})
    Item->setVisible(Classic);
  FMenus.MMIFirmwareUpdate->setShortcut(Options.SFWUpdate() ? QKeySequence(Qt::Key_F12)
                                                            : QKeySequence());
}

void TVDXMainForm::ApplyGridOptions() {
  const TToolSettings& Options = FOptionsDlg->Settings();
  FParamList->SetShowCmdGrpInfo(Options.ShowCmdGrpInfo());
  FParamList->SetShowDecimals(Options.ShowDecimals());
  FParamList->SetAinCommandUI(Options.AinCommandUI());
}

void TVDXMainForm::ApplyMonitorOptions() {
  const TToolSettings& Options = FOptionsDlg->Settings();
  FMonitorPage->ApplyOptions(static_cast<TVisibleParamKind>(Options.VisParaKind()),
                             Options.VisParaCnt());
}

void TVDXMainForm::ApplyAinUnitLetters() {
  // The letters shown for analogue inputs follow the grid's AinCommandUI.
  const bool UI = FParamList->AinCommandUI();
  // Example: with AinCommandUI true the letters are "U" and "I"; with it false they are "V" and
  // "C".
  AinKindLetters() =
      UI ? std::array<std::string, 2>{"U", "I"} : std::array<std::string, 2>{"V", "C"};
}

void TVDXMainForm::closeEvent(QCloseEvent* Event) {
  // A connect or identify under way ends first (it needs the GUI thread for its views).
  if (FLink->DeferClose()) {
    Event->ignore();
    return;
  }
  // Sampling stops and the module is set idle before the port is disconnected, so the last
  // exchange happens while the line is still open.
  FScopePage->StopSampling(false);
  FModProt->SetOperatingMode(omIdle);
  FModProt->Disconnect();
  // The browser dialog is closed explicitly, since the main window's closing does not close it.
  FWebBrowserDlg->close();
  QMainWindow::closeEvent(Event);
}

bool TVDXMainForm::eventFilter(QObject* Watched, QEvent* Event) {
  // While Connect or Identify runs, no key starts an action.
  if (FLink->JobRunning() && Event->type() == QEvent::Shortcut) return true;
  if (Event->type() != QEvent::KeyPress) return QMainWindow::eventFilter(Watched, Event);
  auto* Key = static_cast<QKeyEvent*>(Event);
  // Only the key's first receiver counts (the focused widget, else the window), not the
  // parents it propagates to.
  QWidget* FirstReceiver = QApplication::focusWidget() ? QApplication::focusWidget() : this;
  // Auto-repeat is ignored so that holding the space bar starts one check. Keys for other
  // top-level windows, such as dialogs, are ignored too.
  if (Key->key() != Qt::Key_Space || Key->isAutoRepeat() || Watched != FirstReceiver ||
      FirstReceiver->window() != this)
    return QMainWindow::eventFilter(Watched, Event);
  if (FLink->JobRunning() || !FLink->PollingStoppedOnPage())
    return QMainWindow::eventFilter(Watched, Event);
  // The space key is consumed only when polling resumed; otherwise the focused widget still
  // receives it.
  if (ResumeStoppedPolling()) return true;
  return QMainWindow::eventFilter(Watched, Event);
}

bool TVDXMainForm::ResumeStoppedPolling() {
  if (!FLink->CheckBeforeResume()) return false;
  // Running the page-change steps again restarts the polling that the shown page wants.
  RunGuarded([this] { NbMainPageChanged(); });
  return true;
}

void TVDXMainForm::ApplOptOptionStateChanged(TApplOptions& Sender, const QString& Name, int Index) {
  // Index indexes Sender's option list; the option's Enabled state shows or hides the maker tab.
  if (Name == QLatin1String(kXavoOption))
    FOptionsDlg->SetMakerTabVisible(Sender.Options()[static_cast<size_t>(Index)].Enabled);
}

void TVDXMainForm::SettingsActExecute() {
  QComboBox* PortBox = FButtons.CBoxPortSel;
  // The dialog is told which port the box shows. After a cancel nothing is applied.
  FOptionsDlg->SetPortInUse(PortBox->currentText());
  if (!FOptionsDlg->Execute()) return;
  ApplyScopeOptions();
  PortBox->setCurrentIndex(PortBox->findText(FOptionsDlg->SelectedPort()));
  // true: unlike the first show, the port chosen in the dialog is stored in the settings.
  ApplyPortSelection(true);
  ApplyMonitorOptions();
  ApplyGridOptions();
  ApplyMenuOptions();
}

void TVDXMainForm::MMISettingsClick() {
  // Triggering the action runs the settings dialog. The unit letters and the grid's values are
  // refreshed afterwards even when the dialog was cancelled.
  FActions.SettingsAct->trigger();
  ApplyAinUnitLetters();
  FParamList->RefreshValues();
}

void TVDXMainForm::PasswordActExecute() {
  QString Password;
  // The entered text is not used here; the password check runs through the dialog's
  // OnPasswordCheckReq callback.
  FPasswordDlg->Execute(Password);
}

void TVDXMainForm::ShowManual() {
  // The manual is looked for in the tool's data folders. When it is not found, the name beside
  // FToolFolder is used, and that path is named in the error box.
  const std::string Found = FindToolFile(ToolDataFolders(FToolFolder), kManualFile);
  const QString FileName =
      QString::fromStdString(Found.empty() ? FToolFolder + kManualFile : Found);
  if (!QFileInfo::exists(FileName)) {
    ShowMessage(TMessageKind::Error, QStringLiteral("The manual file \"") + FileName +
                                         QStringLiteral("\" do not exists!"));
    return;
  }
  FWebBrowserDlg->ShowPdf(FileName, QSize(1000, 800));
}

void TVDXMainForm::ShowAbout() { FAboutBox->ShowAboutBox(); }

namespace {
// The print dialog on Printer; true when confirmed. Without an installed printer it warns
// first (the dialog still offers printing to a PDF file).
bool RunPrintDialog(QWidget* Parent, QPrinter& Printer) {
  // This is only a warning: the dialog still opens, because it can print to a PDF file.
  if (QPrinterInfo::availablePrinters().isEmpty())
    ShowMessage(TMessageKind::Warning,
                QStringLiteral("No printer is installed; the printout can go to a PDF file."));
  QPrintDialog Dialog(&Printer, Parent);
  return Dialog.exec() == QDialog::Accepted;
}
}  // namespace

QString TVDXMainForm::PrintoutOwner() const {
  // Example: a maker "A" and a product "B" give "A   - B".
  return QString::fromLatin1(FApplInfo->ExtCompanyName) + QStringLiteral("   - ") +
         QString::fromLatin1(FApplInfo->ExtProductName);
}

void TVDXMainForm::PrintActExecute() {
  // Each page prints its own view (parameter list, oscilloscope display, terminal text)
  // through the print dialog. Page "Monitor" prints nothing.
  const TMainPage Page = CurrentPage();
  // Page "Monitor" returns before the print dialog opens, so no dialog appears for it.
  if (Page == mpMonitor) return;
  QPrinter Printer(QPrinter::HighResolution);
  if (!RunPrintDialog(this, Printer)) return;
  bool Printed;
  {
    // The busy cursor lasts only while printing; it ends before any error box is shown. Each
    // branch sets Printed.
    TBusyCursor Busy;
    if (Page == mpParameter)
      Printed = PrintParameterList(Printer, *FModProt, FApplInfo->ExtCompanyName,
                                   FApplInfo->ExtProductName);
    else if (Page == mpScope)
      Printed = FScopePage->Print(Printer, PrintoutOwner());
    else
      Printed = PrintTerminal(Printer);
  }
  if (!Printed)
    ShowMessage(TMessageKind::Error,
                ToolText("The printout could not be made: the printer or its file refused it."));
}

}  // namespace vdx::ui
