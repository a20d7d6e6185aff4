// The main window's actions, tool bars and menus, and the wiring of their handlers.
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <functional>

#include "app/ui/MainForm.h"
#include "app/ui/ReportExport.h"
#include "base/ui/DropDownComboBox.h"
#include "base/ui/ErrorGuard.h"
#include "base/ui/GettextTranslator.h"
#include "base/ui/Glyphs.h"
#include "params/ui/ParameterFileActions.h"
#include "params/ui/ParameterPage.h"
#include "service/ui/FirmwareActions.h"
#include "service/ui/TerminalPage.h"

namespace vdx::ui {

namespace {

// Creates an action parented to Owner, so Qt deletes it together with the owner. With the default
// empty key sequence the action gets no shortcut, which is how the button-only actions are made.
QAction* NewAction(QObject* Owner, const char* Name, const QString& Text, const QString& Hint,
                   const QKeySequence& Key = QKeySequence()) {
  auto* Action = new QAction(Text, Owner);
  Action->setObjectName(QString::fromLatin1(Name));
  Action->setToolTip(Hint);
  Action->setShortcut(Key);
  return Action;
}

}  // namespace

// Fills FActions, which BuildToolBars and ConnectHandlers dereference, so it has to run before
// both. Only the seven actions added to the window react to their keys. The terminal, print and
// settings actions are added to no widget here, so they run only from their buttons or from menu
// items forwarding to them.
void TVDXMainForm::BuildActions() {
  auto& A = FActions;
  A.ConnectAct =
      NewAction(this, "ConnectAct", "Connect", "Connect", QKeySequence(Qt::CTRL | Qt::Key_A));
  A.ConnectAct->setIcon(GlyphIcon(TGlyph::Disconnected));
  A.IdentifyAct =
      NewAction(this, "IdentifyAct", "Identify", "Identify", QKeySequence(Qt::CTRL | Qt::Key_I));
  A.IdentifyAct->setIcon(GlyphIcon(TGlyph::Identify));
  A.ShowParamlistAct = NewAction(this, "ShowParamlistAct", "Parameterlist", "Parameterlist",
                                 QKeySequence(Qt::CTRL | Qt::Key_L));
  A.ShowParamlistAct->setIcon(GlyphIcon(TGlyph::ParamList));
  A.ShowMonitorAct =
      NewAction(this, "ShowMonitorAct", "Monitor", "Monitor", QKeySequence(Qt::CTRL | Qt::Key_M));
  A.ShowMonitorAct->setIcon(GlyphIcon(TGlyph::Monitor));
  A.ShowScopeAct = NewAction(this, "ShowScopeAct", "Oscilloscope", "Oscilloscope",
                             QKeySequence(Qt::CTRL | Qt::Key_Q));
  A.ShowScopeAct->setIcon(GlyphIcon(TGlyph::Scope));
  A.ShowTerminalAct = NewAction(this, "ShowTerminalAct", "Terminal", "Terminal",
                                QKeySequence(Qt::CTRL | Qt::Key_T));
  A.ShowTerminalAct->setIcon(GlyphIcon(TGlyph::Terminal));
  // Ctrl+N, Ctrl+O, Ctrl+S, Ctrl+P and Ctrl+G belong to the menu items that run these.
  A.ClearTerminalAct = NewAction(this, "ClearTerminalAct", "Clear Terminal", "Clear Terminal");
  A.ClearTerminalAct->setIcon(GlyphIcon(TGlyph::ClearTerminal));
  A.OpenTerminalAct =
      NewAction(this, "OpenTerminalAct", "Open terminal file", "Open terminal file");
  A.OpenTerminalAct->setIcon(GlyphIcon(TGlyph::OpenTerminal));
  A.SaveTerminalAct =
      NewAction(this, "SaveTerminalAct", "Save terminal window", "Save terminal window");
  A.SaveTerminalAct->setIcon(GlyphIcon(TGlyph::SaveTerminal));
  A.PrintAct = NewAction(this, "PrintAct", "Print", "Print");
  A.PrintAct->setIcon(GlyphIcon(TGlyph::Print));
  A.PasswordAct = NewAction(this, "PasswordAct", "Enter Password", "Enter Password",
                            QKeySequence(Qt::CTRL | Qt::Key_E));
  A.PasswordAct->setIcon(GlyphIcon(TGlyph::Password));
  A.SettingsAct = NewAction(this, "SettingsAct", "Settings", "Settings");
  A.SettingsAct->setIcon(GlyphIcon(TGlyph::Settings));
  // The keys work wherever the focus is in the window.
  addActions({A.ConnectAct, A.IdentifyAct, A.ShowParamlistAct, A.ShowMonitorAct, A.ShowScopeAct,
              A.ShowTerminalAct, A.PasswordAct});
}

// Makes a glyph-only button of Width by 28 pixels on Bar. Tooltip and accessible name are copied
// from the action once, here. Later changes to the action's texts do not reach the button, and a
// tooltip set on the button afterwards (as for SBtnParamList) leaves the action's own unchanged.
QToolButton* TVDXMainForm::NewToolButton(QToolBar* Bar, const char* Name, QAction* Action,
                                         TGlyph Glyph, int Width) {
  auto* Button = new QToolButton(Bar);
  Button->setObjectName(QString::fromLatin1(Name));
  Button->setIcon(GlyphIcon(Glyph));
  Button->setIconSize(QSize(20, 20));
  Button->setFixedSize(Width, 28);
  Button->setAutoRaise(true);
  Button->setToolTip(Action->toolTip());
  // The button shows only its glyph; assistive tools read the action's name.
  Button->setAccessibleName(Action->text());
  // The buttons are enabled on their own; the action behind them stays available to its key.
  connect(Button, &QToolButton::clicked, Action, &QAction::trigger);
  // Buttons appear on the bar in the order they are added.
  Bar->addWidget(Button);
  return Button;
}

// Creates six bars in the top area. Each addToolBar call appends, so they line up as ToolBar1, 5,
// 2, 4, 3, 6: the order of the calls below, not of the numbers in their names.
void TVDXMainForm::BuildToolBars() {
  auto NewBar = [this](const char* Name) {
    auto* Bar = new QToolBar(QString::fromLatin1(Name), this);
    Bar->setObjectName(QString::fromLatin1(Name));
    Bar->setIconSize(QSize(20, 20));
    addToolBar(Qt::TopToolBarArea, Bar);
    return Bar;
  };
  auto& A = FActions;
  auto& B = FButtons;

  QToolBar* Bar1 = NewBar("ToolBar1");
  // The port box rereads the system's ports each time it drops down (CBoxPortSelDropDown). That
  // handler runs under RunGuarded, so a failure while listing ports goes to the general error
  // handler.
  auto* PortBox = new TDropDownComboBox(Bar1);
  PortBox->setObjectName(QStringLiteral("CBoxPortSel"));
  PortBox->setFixedWidth(96);
  PortBox->setAccessibleName(ToolText("Serial port"));
  PortBox->OnDropDown = [this] { RunGuarded([this] { CBoxPortSelDropDown(); }); };
  B.CBoxPortSel = PortBox;
  Bar1->addWidget(PortBox);
  Bar1->addSeparator();
  B.SBtnConnect = NewToolButton(Bar1, "SBtnConnect", A.ConnectAct, TGlyph::Disconnected);
  B.SBIdentify = NewToolButton(Bar1, "SBIdentify", A.IdentifyAct, TGlyph::Identify);

  QToolBar* Bar5 = NewBar("ToolBar5");
  // The only button given its own width, 30, and a button tooltip that differs from its action's
  // text.
  B.SBtnParamList = NewToolButton(Bar5, "SBtnParamList", A.ShowParamlistAct, TGlyph::ParamList, 30);
  B.SBtnParamList->setToolTip(QStringLiteral("Parameter list"));
  B.SBtnMonitor = NewToolButton(Bar5, "SBtnMonitor", A.ShowMonitorAct, TGlyph::Monitor);
  B.SBtnScope = NewToolButton(Bar5, "SBtnScope", A.ShowScopeAct, TGlyph::Scope);
  B.SBtnTerminal = NewToolButton(Bar5, "SBtnTerminal", A.ShowTerminalAct, TGlyph::Terminal);

  QToolBar* Bar2 = NewBar("ToolBar2");
  B.SBtnClearTerminal =
      NewToolButton(Bar2, "SBtnClearTerminal", A.ClearTerminalAct, TGlyph::ClearTerminal);
  B.SBtnOpenTerminal =
      NewToolButton(Bar2, "SBtnOpenTerminal", A.OpenTerminalAct, TGlyph::OpenTerminal);
  B.SBtnSaveTerminal =
      NewToolButton(Bar2, "SBtnSaveTerminal", A.SaveTerminalAct, TGlyph::SaveTerminal);

  // Print, settings and password each get a bar of their own, created inline so they follow
  // ToolBar2.
  B.SBtnPrint = NewToolButton(NewBar("ToolBar4"), "SBtnPrint", A.PrintAct, TGlyph::Print);
  B.SBtnSettings =
      NewToolButton(NewBar("ToolBar3"), "SBtnSettings", A.SettingsAct, TGlyph::Settings);
  B.SBtnPassword =
      NewToolButton(NewBar("ToolBar6"), "SBtnPassword", A.PasswordAct, TGlyph::Password);
  // This button follows its action, which is what the window enables.
  connect(A.PasswordAct, &QAction::changed, B.SBtnPassword,
          [this] { FButtons.SBtnPassword->setEnabled(FActions.PasswordAct->isEnabled()); });
}

// The menu items are actions of their own, owned by their menus. Where one shares a function with
// FActions, only the item carries the key, and ConnectHandlers forwards the item to the action.
// Menus enter the bar in creation order: File, Edit, Module, Options, Help.
void TVDXMainForm::BuildMenus() {
  auto& M = FMenus;
  // Menu->addAction makes the menu the item's owner; with the default empty key the item has no
  // shortcut.
  auto Item = [](QMenu* Menu, const char* Name, const QString& Text,
                 const QKeySequence& Key = QKeySequence()) {
    QAction* Action = Menu->addAction(Text);
    Action->setObjectName(QString::fromLatin1(Name));
    Action->setShortcut(Key);
    return Action;
  };
  auto NewMenu = [this](const char* Name, const QString& Title) {
    QMenu* Menu = menuBar()->addMenu(Title);
    Menu->setObjectName(QString::fromLatin1(Name));
    return Menu;
  };

  // Every title and item has an access key.
  M.File = NewMenu("MMFile", "&File");
  // Ctrl+N is set here only; ClearTerminalAct has none, so the key maps to one action in the
  // window.
  M.MMINew = Item(M.File, "MMINew", "&New", QKeySequence(Qt::CTRL | Qt::Key_N));
  M.MMIOpen = Item(M.File, "MMIOpen", "O&pen", QKeySequence(Qt::CTRL | Qt::Key_O));
  M.MMISave = Item(M.File, "MMISave", "&Save", QKeySequence(Qt::CTRL | Qt::Key_S));
  M.MMISaveAs = Item(M.File, "MMISaveAs", "Save &as...");
  M.File->addSeparator();
  M.MMILoadOfflineCmdList = Item(M.File, "MMILoadOfflineCmdList", "&Load Offline Data");
  M.MMISaveCmdList = Item(M.File, "MMISaveCmdList", "Save O&ffline Data");
  M.MMIViewVDXFile = Item(M.File, "MMIViewVDXFile", "&View VDX File");
  M.MMICompareFile = Item(M.File, "MMICompareFile", "&Compare with File...");
  M.File->addSeparator();
  M.MMIPrint = Item(M.File, "MMIPrint", "&Print...", QKeySequence(Qt::CTRL | Qt::Key_P));
  M.MMIExportReport = Item(M.File, "MMIExportReport", "Export &Report (PDF)...");
  M.MMIExit = Item(M.File, "MMIExit", "E&xit");

  M.Edit = NewMenu("MMEdit", "&Edit");
  M.MMICut = Item(M.Edit, "MMICut", "Cu&t", QKeySequence(Qt::CTRL | Qt::Key_X));
  M.MMICopy = Item(M.Edit, "MMICopy", "&Copy", QKeySequence(Qt::CTRL | Qt::Key_C));
  M.MMIPaste = Item(M.Edit, "MMIPaste", "&Paste", QKeySequence(Qt::CTRL | Qt::Key_V));

  // The module commands and parameter files of the pages' buttons, for the keyboard.
  M.Module = NewMenu("MMModule", ToolText("&Module"));
  M.MMIModuleSave = Item(M.Module, "MMIModuleSave", "&Save");
  M.MMIModuleDefault = Item(M.Module, "MMIModuleDefault", "&Default");
  M.MMIModuleLoadBack = Item(M.Module, "MMIModuleLoadBack", "&LoadBack");
  M.Module->addSeparator();
  M.MMIUpload = Item(M.Module, "MMIUpload", "&Import parameter from modul...");
  M.MMIDownload = Item(M.Module, "MMIDownload", "&Export parameter to Modul...");

  M.Options = NewMenu("MMOptions", "&Options");
  M.MMISettings = Item(M.Options, "MMISettings", "&Settings", QKeySequence(Qt::CTRL | Qt::Key_G));
  // The only separator kept in FMenus; it sits between Settings and the two classic firmware
  // items.
  M.MMIClassicSeparator = M.Options->addSeparator();
  M.MMIEnableFWUpdate = Item(M.Options, "MMIEnableFWUpdate", "&Enable Firmware Update (classic)");
  // Being checkable, the item flips its check mark on each trigger before its triggered handler
  // runs.
  M.MMIEnableFWUpdate->setCheckable(true);
  M.MMISendFirmware = Item(M.Options, "MMISendFirmware", "Se&nd Firmware (classic)");
  M.Options->addSeparator();
  M.MMIFirmwareUpdate = Item(M.Options, "MMIFirmwareUpdate", "&Firmware Update");
  M.Options->addSeparator();
  M.MMIStepTest = Item(M.Options, "MMIStepTest", "S&tep Test...");

  M.Help = NewMenu("MMHelp", "&Help");
  M.MMIManual = Item(M.Help, "MMIManual", "&Manual 3.6");
  M.Help->addSeparator();
  M.MMIAbout = Item(M.Help, "MMIAbout", "&About...");
}

// Reads FActions, FButtons, FMenus and FPages, so it runs after BuildActions, BuildToolBars,
// BuildMenus and the pages are built. Handlers are wrapped through On or OnDo; items that only
// forward with Runs get the wrapper of the action they trigger.
void TVDXMainForm::ConnectHandlers() {
  // Every handler runs under the general error handler.
  auto On = [this](QAction* Action, void (TVDXMainForm::*Handler)()) {
    connect(Action, &QAction::triggered, this,
            [this, Handler] { RunGuarded([&] { (this->*Handler)(); }); });
  };
  // For handlers on other components; the std::function is copied into the connection's lambda.
  auto OnDo = [this](QAction* Action, std::function<void()> Handler) {
    connect(Action, &QAction::triggered, this, [this, Handler] { RunGuarded(Handler); });
  };
  // Forwards Item to Action, so both share one handler and the action's RunGuarded wrapper.
  // Connecting the item to the handler as well would run it twice.
  auto Runs = [this](QAction* Item, QAction* Action) {
    connect(Item, &QAction::triggered, Action, &QAction::trigger);
  };
  auto& A = FActions;
  auto& M = FMenus;

  On(A.ConnectAct, &TVDXMainForm::ConnectActExecute);
  On(A.IdentifyAct, &TVDXMainForm::IdentifyActExecute);
  On(A.ShowParamlistAct, &TVDXMainForm::ShowParamlistActExecute);
  On(A.ShowMonitorAct, &TVDXMainForm::ShowMonitorActExecute);
  On(A.ShowScopeAct, &TVDXMainForm::ShowScopeActExecute);
  // SelectPage only changes the shown page. The operating mode and the controls follow in
  // NbMainPageChanged through the currentChanged connection below, which is guarded.
  connect(A.ShowTerminalAct, &QAction::triggered, this, [this] { SelectPage(mpTerminal); });
  OnDo(A.ClearTerminalAct, [this] { FTerminalPage->New(); });
  OnDo(A.OpenTerminalAct, [this] { FTerminalPage->Open(); });
  OnDo(A.SaveTerminalAct, [this] { FTerminalPage->Save(); });
  On(A.PrintAct, &TVDXMainForm::PrintActExecute);
  On(A.PasswordAct, &TVDXMainForm::PasswordActExecute);
  On(A.SettingsAct, &TVDXMainForm::SettingsActExecute);

  // The menu keys Ctrl+N, Ctrl+O, Ctrl+S and Ctrl+P reach the terminal and print actions this way.
  Runs(M.MMINew, A.ClearTerminalAct);
  Runs(M.MMIOpen, A.OpenTerminalAct);
  Runs(M.MMISave, A.SaveTerminalAct);
  OnDo(M.MMISaveAs, [this] { FTerminalPage->SaveAs(); });
  On(M.MMILoadOfflineCmdList, &TVDXMainForm::MMILoadOfflineCmdListClick);
  OnDo(M.MMISaveCmdList, [this] { FParamFileActions->SaveOffline(); });
  On(M.MMIViewVDXFile, &TVDXMainForm::MMIViewVDXFileClick);
  OnDo(M.MMICompareFile, [this] { FParamFileActions->Compare(); });
  Runs(M.MMIPrint, A.PrintAct);
  OnDo(M.MMIExportReport, [this] { FReportExport->Export(); });
  // close() sends the window a close event, so leaving from the menu takes the same path as the
  // title bar's close button.
  connect(M.MMIExit, &QAction::triggered, this, &QWidget::close);
  // The item states are recomputed each time File or Options opens. They follow the link and
  // module state of that moment even when nothing else called UpdateFileMenu.
  connect(M.File, &QMenu::aboutToShow, this, [this] { UpdateFileMenu(); });
  connect(M.Options, &QMenu::aboutToShow, this, [this] { UpdateFileMenu(); });
  // Clipboard operations on the terminal editor's text; nothing of it goes to the module.
  QTextEdit* Editor = FPages.VDXTermEditor;
  // Copy first, then delete the selection; with nothing selected neither step changes anything.
  connect(M.MMICut, &QAction::triggered, Editor, [Editor] {
    Editor->copy();
    Editor->textCursor().removeSelectedText();
  });
  connect(M.MMICopy, &QAction::triggered, Editor, &QTextEdit::copy);
  // Inserts the clipboard's plain text at the cursor; insertText replaces a selection if there is
  // one.
  connect(M.MMIPaste, &QAction::triggered, Editor,
          [Editor] { Editor->textCursor().insertText(QGuiApplication::clipboard()->text()); });
  On(M.MMISettings, &TVDXMainForm::MMISettingsClick);
  On(M.MMIEnableFWUpdate, &TVDXMainForm::MMIFirmwareUpdClick);
  OnDo(M.MMISendFirmware, [this] { FFirmwareActions->SendClassicFirmware(); });
  OnDo(M.MMIFirmwareUpdate, [this] { FFirmwareActions->RunUpdateDialog(); });
  On(M.MMIStepTest, &TVDXMainForm::MMIStepTestClick);
  On(M.MMIManual, &TVDXMainForm::ShowManual);
  On(M.MMIAbout, &TVDXMainForm::ShowAbout);

  // The Module items run the parameter page's commands and the parameter file transfers; the
  // pages' buttons below are forwarded to them.
  OnDo(M.MMIModuleSave, [this] { FParamPage->Save(); });
  OnDo(M.MMIModuleDefault, [this] { FParamPage->LoadDefaults(); });
  OnDo(M.MMIModuleLoadBack, [this] { FParamPage->LoadBack(); });
  OnDo(M.MMIUpload, [this] { FParamFileActions->Export(); });
  OnDo(M.MMIDownload, [this] { FParamFileActions->Import(); });
  // Both pages' buttons run the menu's items.
  for (const TModuleCommandButtons& C : FPages.Commands) {
    // Each page's five buttons forward to the Module menu's items, so a button, its menu item and
    // the guarded handler stay one path.
    const std::pair<QPushButton*, QAction*> Runs[] = {{C.BtnSave, M.MMIModuleSave},
                                                      {C.BtnDefault, M.MMIModuleDefault},
                                                      {C.BtnLoadBack, M.MMIModuleLoadBack},
                                                      {C.BBtnUpload, M.MMIUpload},
                                                      {C.BBtnDownload, M.MMIDownload}};
    for (const auto& [Button, Item] : Runs)
      connect(Button, &QPushButton::clicked, Item, &QAction::trigger);
  }

  // activated fires only on the user's choice, not on setCurrentIndex. PreselectPort and the
  // drop-down refresh therefore do not run CBoxPortSelChange, and PreselectPort applies the port
  // itself without remembering it.
  connect(FButtons.CBoxPortSel, &QComboBox::activated, this,
          [this] { RunGuarded([this] { CBoxPortSelChange(); }); });
  // currentChanged fires only when the index really changes, so reselecting the shown page runs
  // nothing.
  connect(FPages.NbMain, &QStackedWidget::currentChanged, this,
          [this] { RunGuarded([this] { NbMainPageChanged(); }); });

  // The rate the detection tries, told from the connecting thread.
  FModProt->OnBaudrateProbe = [this](TVDXModCommProt&, TModBaudrate Baud) {
    // Runs in the connecting thread. The text is built here and captured by value, and the status
    // bar is touched only in the lambda handed to FPost.
    const QString Text = ToolText("Looking for the module at %1 bit/s ...").arg(BaudrateBps(Baud));
    FPost.Post([this, Text] { FStatus->ShowMessage(Text); });
  };
}

}  // namespace vdx::ui
