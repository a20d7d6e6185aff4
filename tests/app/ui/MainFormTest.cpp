// The main window against a virtual module on a pseudo-terminal: connect and identify through
// the actions, the status bar and the enabling of the controls in each state, page switching
// and the operating mode, the module commands and the window's messages.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QPdfSearchModel>
#include <QPdfView>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScreen>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <functional>
#include <memory>

#include "MainWindowFixture.h"
#include "TestPaths.h"
#include "app/ui/ApplOptions.h"
#include "app/ui/DocumentViewer.h"
#include "app/ui/MainForm.h"
#include "app/ui/OptionsDlg.h"
#include "app/ui/PdfFindBar.h"
#include "base/ui/ColorPicker.h"
#include "base/ui/RadioGroup.h"
#include "comm/ComPort.h"
#include "live/ui/ScopePage.h"
#include "live/ui/VDXScope.h"

using namespace vdx;
using namespace vdx::ui;
using namespace vdx::testing;

namespace {

// States the window is driven into for the table tests.
enum TState {
  stClosed,
  stOpen,
  stIdentified,
  stIdentifiedTerminal,
  stIdentifiedMonitor,
  stOpenTerminal,
  stDisconnected
};

// Drives the window into one table state by the same steps a user takes. Closed only chooses the
// port. The two Open states connect without identifying; every other state identifies. The
// terminal and monitor states then switch pages, and Disconnected identifies first and then runs
// the connect action once more.
void DriveTo(TMainWindowFixture& B, TState State) {
  if (State == stClosed) {
    B.ChoosePort(B.Sim.ComName);
    return;
  }
  if (State == stOpen || State == stOpenTerminal)
    B.Connect();
  else
    B.Identify();
  if (State == stIdentifiedTerminal || State == stOpenTerminal)
    Control<QAction>(*B.Form, "ShowTerminalAct")->trigger();
  if (State == stIdentifiedMonitor) Control<QAction>(*B.Form, "ShowMonitorAct")->trigger();
  // On a live link the connect action toggles the link off, as connectAndIdentifyThroughTheActions
  // shows, so this leaves a closed port that had been identified.
  if (State == stDisconnected) B.RunLinkAction(Control<QAction>(*B.Form, "ConnectAct"));
}

// Every table fed to DriveTo starts with this one column. It holds the state as an int, which
// QTest can store without registering TState as a metatype.
void AddStateRows() { QTest::addColumn<int>("state"); }

}  // namespace

class MainFormTest : public QObject {
  Q_OBJECT

 private slots:
  // Loads the port layer's message catalogues from the build's locale folder before any test runs;
  // connectRefusals expects their German text.
  void initTestCase() { BindPortMessages(BinDir() + "/locale"); }

  void firstStartGivesDefaultsAndCreatesTheFolder() {
    TMainWindowFixture B;
    QVERIFY(QDir(B.Settings.Folder()).exists());
    // Five panels in order: port state, port number, duplex, baud rate and module ID; with nothing
    // chosen, only the state and the default full duplex show.
    QCOMPARE(B.Panels(), QStringList({"port closed", "", "FDX", "", ""}));
    QCOMPARE(B.Form->windowTitle(),
             QString::fromStdString("KORVA/20 3.6 - Startup-Tool for digital control modules"
                                    "   -  " +
                                    BuildBrandRecord().CompanyName));
    // No stored port: nothing selected, and the empty port is written.
    QCOMPARE(Control<QComboBox>(*B.Form, "CBoxPortSel")->currentIndex(), -1);
    // The "missing" default tells an absent key from an empty one, so an empty result proves the
    // empty port name was written.
    QCOMPARE(ReadIniExact(B.Settings.IniPath())["Interface"].value("Port", "missing"), "");
    // The link takes the settings' defaults: full duplex, fixed 9600 bit/s.
    QCOMPARE(B.Form->ModProt().TransferMode(), tmFullDuplex);
    QVERIFY(!B.Form->ModProt().AutoBaudDetection());
    QCOMPARE(B.Form->ModProt().FixBaudrate(), mb9600);
    // The automatic rate keeps its own default of 38400 even though automatic detection is off.
    QCOMPARE(B.Form->ModProt().AutoBaudrate(), mb38400);
    QCOMPARE(B.Form->CurrentPage(), mpParameter);
    QCOMPARE(B.Form->ModProt().OperatingMode(), omIdle);
  }

  void storedPortAtStartUp_data() {
    QTest::addColumn<bool>("present");
    QTest::newRow("present") << true;
    QTest::newRow("absent") << false;
  }
  void storedPortAtStartUp() {
    QFETCH(bool, present);
    TPrivateSettings Settings;
    TSimPort Sim;
    // The absent row stores a name that the simulated port does not provide, so it cannot be in
    // the port list.
    const QString Stored = present ? Sim.ComName : QStringLiteral("COM99");
    TApplIni().WriteString("Interface", "Port", Stored.toStdString());
    TVDXMainForm Form;
    Form.show();
    QComboBox* Box = Control<QComboBox>(Form, "CBoxPortSel");
    if (present) {
      QCOMPARE(Box->currentText(), Sim.ComName);
      // The port number read back and formatted as COM%1 equals the simulated name, which is why
      // mid(3) elsewhere leaves just the number.
      QCOMPARE(QStringLiteral("COM%1").arg(Form.ModProt().PortNo()), Sim.ComName);
      QCOMPARE(Form.StatusText(spPortNo), "Port: " + Sim.ComName.mid(3));
      QCOMPARE(TApplIni().ReadString("Interface", "Port", "?"), Sim.ComName.toStdString());
    } else {
      QCOMPARE(Box->currentIndex(), -1);
      QCOMPARE(Form.StatusText(spPortNo), QString());
      // The "?" default proves the unknown stored port was overwritten with an empty value rather
      // than left alone or removed.
      QCOMPARE(TApplIni().ReadString("Interface", "Port", "?"), "");
    }
  }

  void connectAndIdentifyThroughTheActions() {
    TMainWindowFixture B;
    B.ChoosePort(B.Sim.ComName);
    // A port chosen in the box is stored by its full name.
    QCOMPARE(ReadIniExact(B.Settings.IniPath())["Interface"]["Port"], B.Sim.ComName);
    QCOMPARE(B.Form->StatusText(spPortNo), "Port: " + B.Sim.ComName.mid(3));

    // The same connect action opens the port here and closes it again further down.
    B.RunLinkAction(Control<QAction>(*B.Form, "ConnectAct"));
    QVERIFY(B.Form->Connected());
    QVERIFY(B.Form->ModProt().PortOpen());
    B.RunLinkAction(Control<QAction>(*B.Form, "IdentifyAct"));
    QVERIFY(B.Form->ModProt().ModuleDataValid());
    QCOMPARE(B.Form->StatusText(spModuleId), QString::fromStdString(B.Sim.Module.IdText()));
    const QStringList Heard = B.Sim.Heard();
    // Identification sends the ID request and then the readout, and the module hears both.
    QVERIFY(Heard.contains("ID\r"));
    QVERIFY(Heard.contains("Readout\r"));

    B.RunLinkAction(Control<QAction>(*B.Form, "ConnectAct"));
    QVERIFY(!B.Form->Connected());
    QVERIFY(!B.Form->ModProt().PortOpen());
    // Closing the link also drops the identified module data.
    QVERIFY(!B.Form->ModProt().ModuleDataValid());
    // None of connect, identify or disconnect raised a message box.
    QVERIFY(B.Messages.Entries.empty());
  }

  void statusPanelsInEachState_data() {
    AddStateRows();
    QTest::addColumn<bool>("halfDuplex");
    // "#" stands for the port number, "<id>" for the module's ID text.
    QTest::addColumn<QStringList>("panels");
    // Each row gives the state, the line's duplex mode and the five expected panel texts; the baud
    // panel stays empty while the port is closed.
    QTest::newRow("closed") << int(stClosed) << false
                            << QStringList{"port closed", "Port: #", "FDX", "", ""};
    QTest::newRow("open") << int(stOpen) << false
                          << QStringList{"port open", "Port: #", "FDX", "9.6 KBaud", ""};
    QTest::newRow("identified") << int(stIdentified) << false
                                << QStringList{"port open", "Port: #", "FDX", "9.6 KBaud", "<id>"};
    QTest::newRow("disconnected") << int(stDisconnected) << false
                                  << QStringList{"port closed", "Port: #", "FDX", "", ""};
    // A half-duplex line always runs at 19200 bit/s.
    QTest::newRow("identified, half duplex")
        << int(stIdentified) << true
        << QStringList{"port open", "Port: #", "HDX", "19.2 KBaud", "<id>"};
  }
  void statusPanelsInEachState() {
    QFETCH(int, state);
    QFETCH(bool, halfDuplex);
    QFETCH(QStringList, panels);
    sim::TSimOptions Line;
    Line.HalfDuplex = halfDuplex;
    // The simulated line runs at the rate the form is expected to use: 9600 bit/s fixed in full
    // duplex, 19200 in half duplex.
    Line.BaudRate = halfDuplex ? 19200 : 9600;
    TMainWindowFixture B(
        Line, [&] { TApplIni().WriteInteger("Interface", "TranferMode", halfDuplex ? 1 : 0); });
    DriveTo(B, static_cast<TState>(state));
    // Fills in the placeholders; a port named COM7 turns "Port: #" into "Port: 7".
    panels.replaceInStrings("#", B.Sim.ComName.mid(3));
    panels.replaceInStrings("<id>", QString::fromStdString(B.Sim.Module.IdText()));
    QCOMPARE(B.Panels(), panels);
  }

  void controlsEnabledPerState_data() {
    AddStateRows();
    // Columns: port box, connect, identify, parameter list, monitor, oscilloscope, terminal page,
    // password, print, terminal buttons and items, Load Offline Data, Save Offline Data.
    QTest::addColumn<QString>("enabled");
    // One character per column, in the order listed above. Closed reads 1,1 for the port box and
    // connect, then 1 for Load Offline Data and 0 for Save Offline Data: offline data can be
    // loaded but not saved without a module.
    QTest::newRow("closed") << int(stClosed) << "110000000010";
    QTest::newRow("open") << int(stOpen) << "011000100000";
    QTest::newRow("identified") << int(stIdentified) << "011011111001";
    // On the terminal page its own button is off (position 7) and the terminal controls are on
    // (position 10).
    QTest::newRow("identified, terminal") << int(stIdentifiedTerminal) << "011111011101";
    QTest::newRow("identified, monitor") << int(stIdentifiedMonitor) << "011101110001";
    // Connected but not identified, the terminal page still offers the parameter list, print and
    // the terminal controls, while monitor, oscilloscope and password stay off.
    QTest::newRow("open, terminal") << int(stOpenTerminal) << "011100001100";
    QTest::newRow("disconnected") << int(stDisconnected) << "110000000010";
  }
  void controlsEnabledPerState() {
    QFETCH(int, state);
    QFETCH(QString, enabled);
    TMainWindowFixture B;
    DriveTo(B, static_cast<TState>(state));
    auto On = [&B](const char* Name) { return Control<QWidget>(*B.Form, Name)->isEnabled(); };
    auto ItemOn = [&B](const char* Name) { return Control<QAction>(*B.Form, Name)->isEnabled(); };
    // The File menu items are read after its aboutToShow signal, which a real opening of the menu
    // would fire first.
    emit Control<QMenu>(*B.Form, "MMFile")->aboutToShow();
    // The Clear button stands for all the terminal controls: the other terminal buttons, the file
    // and edit items and the Edit menu must each agree with it. It then fills column 10 of the
    // row.
    const bool TerminalControls = On("SBtnClearTerminal");
    for (const char* Other : {"SBtnOpenTerminal", "SBtnSaveTerminal"})
      QCOMPARE(On(Other), TerminalControls);
    for (const char* Item :
         {"MMINew", "MMIOpen", "MMISave", "MMISaveAs", "MMICut", "MMICopy", "MMIPaste"})
      QCOMPARE(ItemOn(Item), TerminalControls);
    QCOMPARE(Control<QMenu>(*B.Form, "MMEdit")->menuAction()->isEnabled(), TerminalControls);
    // Same order as the table's columns, so the string built below compares directly with the row.
    const bool Actual[] = {On("CBoxPortSel"),
                           On("SBtnConnect"),
                           On("SBIdentify"),
                           On("SBtnParamList"),
                           On("SBtnMonitor"),
                           On("SBtnScope"),
                           On("SBtnTerminal"),
                           ItemOn("PasswordAct"),
                           On("SBtnPrint"),
                           TerminalControls,
                           ItemOn("MMILoadOfflineCmdList"),
                           ItemOn("MMISaveCmdList")};
    QString Seen;
    for (bool E : Actual) Seen += E ? '1' : '0';
    QCOMPARE(Seen, enabled);
    // The password button follows its action; "&Print..." follows the print button.
    QCOMPARE(On("SBtnPassword"), ItemOn("PasswordAct"));
    QCOMPARE(ItemOn("MMIPrint"), On("SBtnPrint"));
  }

  void pagesSetTheOperatingMode_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("heard");
    QTest::newRow("terminal") << "ShowTerminalAct" << int(mpTerminal) << int(omTerminal)
                              << QStringList{"\r"};
    // The monitor page refreshes the remote-control group (a ping first), then polls.
    QTest::newRow("monitor") << "ShowMonitorAct" << int(mpMonitor) << int(omMonitor)
                             << QStringList{"\r", "RC:M\r"};
    QTest::newRow("scope") << "ShowScopeAct" << int(mpScope) << int(omScope) << QStringList{};
  }
  void pagesSetTheOperatingMode() {
    QFETCH(QString, action);
    QFETCH(int, page);
    QFETCH(int, mode);
    QFETCH(QStringList, heard);
    TMainWindowFixture B;
    B.Identify();
    QAction* Show = Control<QAction>(*B.Form, action);
    // Cleared after identifying, so only what the page switch sends is compared.
    B.Sim.Module.ClearReceivedCommands();
    Show->trigger();
    QCOMPARE(int(B.Form->CurrentPage()), page);
    QCOMPARE(int(B.Form->ModProt().OperatingMode()), mode);
    // The monitor keeps polling after its first commands, so only the leading entries are compared
    // and the repeat check is skipped.
    if (mode == omMonitor) {
      QCOMPARE(B.Sim.Heard().mid(0, heard.size()), heard);
    } else {
      // Showing the page again changes nothing and sends nothing more.
      Show->trigger();
      // Waits until exactly the expected traffic has arrived. The 50 ms pause after it lets any
      // late or repeated command arrive, so the second comparison catches a resend.
      QTRY_COMPARE(B.Sim.Heard(), heard);
      QTest::qWait(50);
      QCOMPARE(B.Sim.Heard(), heard);
    }

    // Going back to the parameter list returns the module to idle.
    Control<QAction>(*B.Form, "ShowParamlistAct")->trigger();
    QCOMPARE(B.Form->CurrentPage(), mpParameter);
    QCOMPARE(B.Form->ModProt().OperatingMode(), omIdle);
  }

  void monitorAndScopeNeedAnIdentifiedModule_data() {
    QTest::addColumn<bool>("scope");
    QTest::addColumn<QString>("message");
    QTest::newRow("monitor") << false << "Befor running monitor, the module needed identified!";
    QTest::newRow("scope") << true << "Befor running oscilloscope, the module needed identified!";
  }
  void monitorAndScopeNeedAnIdentifiedModule() {
    QFETCH(bool, scope);
    QFETCH(QString, message);
    TMainWindowFixture B;
    // Connected but not identified.
    B.Connect();
    // The buttons are disabled; the keys still reach the actions.
    (scope ? Control<QAction>(*B.Form, "ShowScopeAct")
           : Control<QAction>(*B.Form, "ShowMonitorAct"))
        ->trigger();
    // Exactly one message, with the page and mode unchanged below.
    QCOMPARE(B.Messages.Texts(), QStringList{message});
    QCOMPARE(B.Messages.Entries[0].Kind, TMessageKind::Information);
    QCOMPARE(B.Form->CurrentPage(), mpParameter);
    QCOMPARE(B.Form->ModProt().OperatingMode(), omIdle);
  }

  void failedIdentifyLeavesNoFreedCommand_data() {
    QTest::addColumn<int>("fault");
    QTest::newRow("no answer to ID") << int(sim::TSimFault::Silence);
    QTest::newRow("readout refused") << int(sim::TSimFault::CommandError);
  }
  // A failed identification after a good one: the grid holds no freed command, so a
  // double-click, Enter and Settings with Cancel touch none (AddressSanitizer checks).
  void failedIdentifyLeavesNoFreedCommand() {
    QFETCH(int, fault);
    TMainWindowFixture B;
    B.Identify();
    QVERIFY(B.Form->ModProt().ModuleDataValid());
    // The next exchange fails, with either a silent ID or a refused readout, depending on the row.
    B.Sim.Module.SetFault(static_cast<sim::TSimFault>(fault));
    // An OK answer is queued for each message box the failed identification may raise.
    B.Messages.Answers = {QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok};
    B.RunLinkAction(Control<QAction>(*B.Form, "IdentifyAct"));
    QVERIFY(!B.Form->ModProt().ModuleDataValid());
    QCOMPARE(B.Form->StatusText(spModuleId), QString());

    // Whatever dialog a row opens is closed again.
    const auto CloseDialogs = [&B] {
      QTimer::singleShot(100, B.Form.get(), [] {
        if (auto* Dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget())) Dlg->reject();
      });
    };
    QTableWidget* Grid = Control<QTableWidget>(*B.Form, "ParamGrid");
    // The centre of the cell at row 1, column 1, where a command would sit in the grid.
    const QPoint At = Grid->visualRect(Grid->model()->index(1, 1)).center();
    CloseDialogs();
    // A single click selects the cell first, then the double-click acts on it.
    QTest::mouseClick(Grid->viewport(), Qt::LeftButton, {}, At);
    QTest::mouseDClick(Grid->viewport(), Qt::LeftButton, {}, At);
    CloseDialogs();
    Grid->setFocus();
    QTest::keyClick(Grid, Qt::Key_Return);
    CloseDialogs();
    Control<QAction>(*B.Form, "MMISettings")->trigger();
    // Still invalid after the grid, Enter and a cancelled Settings: none of them brought back the
    // stale module data.
    QVERIFY(!B.Form->ModProt().ModuleDataValid());
  }

  void connectRefusals_data() {
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("message");
    // An empty port skips choosing one, so the connect action runs with nothing selected.
    QTest::newRow("no port selected") << ""
                                      << "No valid com-port selected!";
    // The port layer's message, in German from the "cport" catalogue.
    QTest::newRow("port cannot be opened")
        << "/dev/vdx-no-such-port"
        << "/dev/vdx-no-such-port existiert nicht (ausgesteckt?)";
  }
  void connectRefusals() {
    QFETCH(QString, port);
    QFETCH(QString, message);
    TMainWindowFixture B;
    // Lists a port name with no device behind it, so the port layer's own open error is shown.
    if (!port.isEmpty()) B.ChoosePort(QString::fromStdString(AddTransientPort(port.toStdString())));
    B.RunLinkAction(Control<QAction>(*B.Form, "ConnectAct"));
    QCOMPARE(B.Messages.Texts(), QStringList{message});
    QCOMPARE(B.Messages.Entries[0].Kind, TMessageKind::Error);
    QVERIFY(!B.Form->Connected());
    QCOMPARE(B.Form->StatusText(spPortState), "port closed");
    // Removes the listed name again so later tests do not see it.
    if (!port.isEmpty()) RemoveTransientPort(port.toStdString());
  }

  void moduleCommandButtons_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("connected");
    QTest::addColumn<QString>("command");  // the memory command the module heard
    QTest::addColumn<bool>("identifiesFirst");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("kind");
    // Save sends its memory command directly, while Default and LoadBack identify first. The
    // closed-port rows expect only an error message and leave the command empty.
    QTest::newRow("save") << "BtnSave" << true << "SAVE \r" << false << "Data saved!"
                          << int(TMessageKind::Information);
    QTest::newRow("default") << "BtnDefault" << true << "DEFAULT \r" << true
                             << "Data set to default!" << int(TMessageKind::Information);
    QTest::newRow("loadback on the terminal page")
        << "BtnLoadBack2" << true << "Loadback\r" << true << "Data loadback ok!"
        << int(TMessageKind::Information);
    QTest::newRow("save, port closed")
        << "BtnSave2" << false << "" << false << "Couldn`t save!!!" << int(TMessageKind::Error);
    QTest::newRow("default, port closed")
        << "BtnDefault" << false << "" << false << "Couldn`t set to default!!!"
        << int(TMessageKind::Error);
    QTest::newRow("loadback, port closed")
        << "BtnLoadBack" << false << "" << false << "Couldn`t loadback data!!!"
        << int(TMessageKind::Error);
  }
  void moduleCommandButtons() {
    QFETCH(QString, button);
    QFETCH(bool, connected);
    QFETCH(QString, command);
    QFETCH(bool, identifiesFirst);
    QFETCH(QString, message);
    QFETCH(int, kind);
    TMainWindowFixture B;
    // Connected rows identify here, and the heard list is cleared afterwards, so any ID found
    // below comes from the button itself.
    if (connected) B.Identify();
    B.Sim.Module.ClearReceivedCommands();
    auto* Button = B.Form->findChild<QPushButton*>(button);
    QVERIFY(Button);
    Button->click();
    // Default and LoadBack identify the module first, off the GUI thread.
    QTRY_COMPARE(B.Messages.Texts(), QStringList{message});
    QCOMPARE(int(B.Messages.Entries[0].Kind), kind);
    if (!connected) {
      // With the port closed, the status bar also says how to get going.
      QCOMPARE(B.Form->StatusText(spMessage),
               QStringLiteral("The port is closed: press Connect first"));
      return;
    }
    const QStringList Heard = B.Sim.Heard();
    // Example: the default row hears ID, then the readout, then "DEFAULT \r", so ID lies before it
    // and identifiesFirst holds. After the clear, the save row hears no ID, so indexOf gives -1
    // and the check is false.
    const qsizetype At = Heard.indexOf(command);
    QVERIFY2(At >= 0, qPrintable(Heard.join('|')));
    QCOMPARE(Heard.indexOf("ID\r") >= 0 && Heard.indexOf("ID\r") < At, identifiesFirst);
  }

  void settingsTakeEffectOnlyAfterOk_data() {
    QTest::addColumn<bool>("ok");
    QTest::newRow("OK") << true;
    QTest::newRow("Cancel") << false;
  }
  void settingsTakeEffectOnlyAfterOk() {
    QFETCH(bool, ok);
    TMainWindowFixture B;
    TVDXToolOptionsDlg& Dlg = B.Form->OptionsDlg();
    // The maker tab must be visible for its boxes, the file viewer and the short firmware update,
    // to take effect.
    Dlg.SetMakerTabVisible(true);
    // Fires once the dialog's modal loop is running, since triggering Settings blocks until the
    // dialog closes.
    QTimer::singleShot(0, &Dlg, [&] {
      const TOptionsControls& C = Dlg.Controls();
      C.CBPort->setCurrentIndex(C.CBPort->findText(B.Sim.ComName));
      // Button 1 is half duplex, the value the settings store as TranferMode 1.
      C.RGrpTransferMode->Button(1)->click();
      C.CBoxEnableVDXFileViewer->setChecked(true);
      C.CBoxEnableShortFirmwareUpdate->setChecked(true);
      // Index 2 is the fat line width, checked against swFat below.
      C.CBoxSigLineWidth->setCurrentIndex(2);
      C.CBoxChaColor[0]->SetColor(clRed);
      C.CBoxGridColor->SetColor(clBlack);
      ok ? Dlg.accept() : Dlg.reject();
    });
    Control<QAction>(*B.Form, "SettingsAct")->trigger();
    // Everything below keeps its startup value after Cancel: full duplex, no port, no viewer item,
    // no F12 key and the default blue scope colours.
    QCOMPARE(B.Form->ModProt().TransferMode(), ok ? tmHalfDuplex : tmFullDuplex);
    QCOMPARE(Control<QComboBox>(*B.Form, "CBoxPortSel")->currentText(),
             ok ? B.Sim.ComName : QString());
    QCOMPARE(B.Form->StatusText(spPortNo), ok ? "Port: " + B.Sim.ComName.mid(3) : QString());
    QCOMPARE(Control<QAction>(*B.Form, "MMIViewVDXFile")->isVisible(), ok);
    // Turning on the short firmware update gives the update item the F12 key.
    QCOMPARE(Control<QAction>(*B.Form, "MMIFirmwareUpdate")->shortcut(),
             ok ? QKeySequence(Qt::Key_F12) : QKeySequence());
    // The oscilloscope takes its line width and colours, and the channel's swatch shows it.
    TVDXScope& Scope = B.Form->ScopePage().Scope();
    QCOMPARE(Scope.SignalLineWidth(), ok ? swFat : swSmall);
    // The first colour box belongs to channel 1.
    QCOMPARE(Scope.Channel(1).Color(), ok ? clRed : clBlue);
    QCOMPARE(Scope.GridColor(), ok ? clBlack : clBlue);
    // The swatch of the first channel carries red as #ff0000 in its style sheet only after OK.
    QCOMPARE(B.Form->ScopePage().Controls().ShapeCustChaCol[0]->styleSheet().contains("#ff0000"),
             ok);
  }

  void xavoOptionShowsTheMakerTab() {
    TMainWindowFixture B;
    QVERIFY(!B.Form->OptionsDlg().MakerTabVisible());
    // The hidden options dialog: check "Xavo" and confirm.
    QTimer::singleShot(0, B.Form.get(), [] {
      QWidget* Dlg = QApplication::activeModalWidget();
      QVERIFY(Dlg);
      auto* List = Dlg->findChild<QListWidget*>();
      QVERIFY(List && List->count() == 2);
      QCOMPARE(List->item(0)->text(), "Xavo");
      List->item(0)->setCheckState(Qt::Checked);
      static_cast<QDialog*>(Dlg)->accept();
    });
    // Confirming with Xavo checked returns true and turns on the maker tab of the settings dialog.
    QVERIFY(B.Form->ApplOptions().EditOptions());
    QVERIFY(B.Form->OptionsDlg().MakerTabVisible());
  }

  void passwordGoesToTheModule_data() {
    QTest::addColumn<QString>("password");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("accepted") << "kv20pass" << QStringList{};
    QTest::newRow("refused, no retry")
        << "guess" << QStringList{"The password is incorrect! Retry?"};
  }
  void passwordGoesToTheModule() {
    QFETCH(QString, password);
    QFETCH(QStringList, messages);
    TMainWindowFixture B;
    B.Identify();
    QVERIFY(Control<QAction>(*B.Form, "PasswordAct")->isEnabled());
    B.Sim.Module.ClearReceivedCommands();
    // Cancel answers the retry question of the refused row, so the password dialog is not opened
    // again.
    B.Messages.Answers = {QMessageBox::Cancel};
    QTimer::singleShot(0, B.Form.get(), [&] {
      QWidget* Form = QApplication::activeModalWidget();
      QVERIFY(Form);
      auto* Edit = Form->findChild<QLineEdit*>(QStringLiteral("LEditPassword"));
      QVERIFY(Edit);
      // Typed key by key into the dialog's password field, then confirmed with its OK button.
      QTest::keyClicks(Edit, password);
      Form->findChild<QPushButton*>(QStringLiteral("BBtnOk"))->click();
    });
    Control<QAction>(*B.Form, "PasswordAct")->trigger();
    // The password goes out as "PASSWORD <password>\r" whether the module accepts it or not.
    QVERIFY(B.Sim.Heard().contains("PASSWORD " + password + "\r"));
    QCOMPARE(B.Messages.Texts(), messages);
  }

  // The description file of a module whose readout fails: read when it is beside the tool, in
  // its shared data folder or in the settings folder; missing (or a folder of that name) told
  // in the dialog words, naming the settings folder; too large to read told in the status bar.
  void readoutDescriptionFile_data() {
    QTest::addColumn<QString>("file");
    QTest::newRow("present") << "present";
    QTest::newRow("in the shared data folder") << "shared";
    QTest::newRow("in the settings folder") << "settings";
    QTest::newRow("missing") << "missing";
    QTest::newRow("a folder") << "folder";
    QTest::newRow("too large") << "too large";
    QTest::newRow("link lost during the readout") << "link lost";
  }
  void readoutDescriptionFile() {
    QFETCH(QString, file);
    sim::TSimOptions Type;
    // This simulated module type refuses the readout, so identification has to fall back to the
    // description file.
    Type.ModuleType = "noreadout";
    TMainWindowFixture B(Type);
    QTemporaryDir Folder;
    const QString ToolFolder = Folder.filePath("bin/");
    const QString Settings = Folder.filePath("settings/");
    // Builds bin/, share/vdxtool and settings/Xavo in one temporary root; the shared folder lies
    // beside the tool's bin folder.
    QVERIFY(QDir().mkpath(ToolFolder) && QDir().mkpath(Folder.filePath("share/vdxtool")) &&
            QDir().mkpath(Settings + "Xavo"));
    B.Form->SetToolFolder(ToolFolder.toStdString());
    const QByteArray OldAppData = qgetenv("appdata");
    // Points the appdata variable at the temporary settings folder. The scope guard restores the
    // old value on every exit from the test, failed checks included.
    qputenv("appdata", Settings.toLocal8Bit());
    const auto RestoreAppData = qScopeGuard([&] { qputenv("appdata", OldAppData); });
    // Rows other than shared and settings use the path beside the tool; for missing and link lost,
    // nothing is created there.
    const QString Path = file == "shared"     ? Folder.filePath("share/vdxtool/KV20NORD.rdd")
                         : file == "settings" ? Settings + "Xavo/KV20NORD.rdd"
                                              : ToolFolder + "KV20NORD.rdd";
    // A directory of the file's exact name, which must be reported like a missing file.
    if (file == "folder") QVERIFY(QDir().mkdir(Path));
    // A lost link is told as such, never as a missing description file.
    if (file == "link lost") B.Sim.Module.SetDropAt("Readout");
    if (file == "present" || file == "shared" || file == "settings" || file == "too large") {
      QFile File(Path);
      QVERIFY(File.open(QIODevice::WriteOnly));
      // The file holds the module's own readout lines, each ended by CR LF.
      for (const auto& Line : B.Sim.Module.ReadoutLines())
        File.write(QByteArray::fromStdString(Line) + "\r\n");
      // 2 << 20 is 2097152 spaces, 2 MiB, past the 1 MiB limit named in the status message.
      if (file == "too large") File.write(QByteArray(2 << 20, ' '));
    }
    B.Identify();
    if (file == "present" || file == "shared" || file == "settings") {
      QVERIFY(B.Messages.Entries.empty());
      QCOMPARE(B.Form->StatusText(spModuleId), QString::fromStdString(B.Sim.Module.IdText()));
      return;
    }
    QCOMPARE(B.Form->StatusText(spModuleId), QString());
    // These two cases are told in the status bar and raise no message box.
    if (file == "too large" || file == "link lost") {
      QVERIFY(B.Messages.Entries.empty());
      QCOMPARE(B.Form->StatusText(spMessage),
               file == "link lost"
                   ? QStringLiteral("The connection to the module was lost")
                   : "The module's readout failed; " + Path + " is larger than 1 MiB; not read");
    } else {
      // The message names the settings folder with its Xavo subfolder, where the file is meant to
      // be placed.
      QCOMPARE(B.Messages.Texts(),
               QStringList{"The file: KV20NORD.rdd could not found in the VDXTOOL working "
                           "directory! Please make sure that the file is located in the \"" +
                           Settings + "Xavo/\" directory!"});
    }
  }

  void manual() {
    TMainWindowFixture B;
    QTemporaryDir Empty;
    // An empty folder, so the manual cannot be found and a message names the full path looked for.
    B.Form->SetToolFolder(Empty.path().toStdString() + "/");
    Control<QAction>(*B.Form, "MMIManual")->trigger();
    QCOMPARE(B.Messages.Texts(), QStringList{"The manual file \"" + Empty.path() +
                                             "/KORVA 20 3.6 rev2 QMT.pdf\" do not exists!"});
    // The built manual lies beside the executables.
    B.Form->SetToolFolder(BinDir() + "/");
    Control<QAction>(*B.Form, "MMIManual")->trigger();
    // The viewer is found by object name and cast to its dialog type.
    auto* Viewer =
        dynamic_cast<TWebBrowserDlg*>(B.Form->findChild<QWidget*>(QStringLiteral("WebBrowserDlg")));
    QVERIFY(Viewer && Viewer->isVisible());
    // The viewer is modeless and stays open beside the main window.
    QVERIFY(!Viewer->isModal());
    QCOMPARE(Viewer->windowTitle(),
             QString::fromStdString(BinDir()) + "/KORVA 20 3.6 rev2 QMT.pdf");
    QCOMPARE(Viewer->size(), QSize(1000, 800));
    QVERIFY(Viewer->Document()->pageCount() > 0);
    // Installed, the manual lies in the shared data folder beside the executables' folder.
    QTemporaryDir Root;
    QVERIFY(QDir().mkpath(Root.filePath("bin")) && QDir().mkpath(Root.filePath("share/vdxtool")));
    const QString Installed = Root.filePath("share/vdxtool/KORVA 20 3.6 rev2 QMT.pdf");
    // The window title holds the path of the manual now shown, so it serves as the copy's source.
    QVERIFY(QFile::copy(Viewer->windowTitle(), Installed));
    B.Form->SetToolFolder(Root.filePath("bin/").toStdString());
    Control<QAction>(*B.Form, "MMIManual")->trigger();
    // The same viewer is reused and now shows the installed copy.
    QCOMPARE(Viewer->windowTitle(), Installed);
    Viewer->close();
    // After closing, its position is what PlaceOver gives for the form's frame, a 1000 x 800
    // viewer and the screen's free area.
    QCOMPARE(Viewer->pos(), TWebBrowserDlg::PlaceOver(B.Form->frameGeometry(), QSize(1000, 800),
                                                      B.Form->screen()->availableGeometry())
                                .topLeft());
    // Esc and Ctrl+W close it.
    for (const QKeyCombination Key :
         {QKeyCombination(Qt::Key_Escape), QKeyCombination(Qt::ControlModifier, Qt::Key_W)}) {
      Control<QAction>(*B.Form, "MMIManual")->trigger();
      QVERIFY(QTest::qWaitForWindowActive(Viewer));
      QTest::keyClick(Viewer, Key.key(), Key.keyboardModifiers());
      QVERIFY(!Viewer->isVisible());
    }
  }

  // The manual viewer finds a word and jumps from hit to hit (Enter, F3, Shift+F3, wrapping
  // round), says when nothing is found, and zooms by keys and back to the page width.
  void manualViewerFindsAndZooms() {
    TMainWindowFixture B;
    B.Form->SetToolFolder(BinDir() + "/");
    Control<QAction>(*B.Form, "MMIManual")->trigger();
    auto* Viewer =
        dynamic_cast<TWebBrowserDlg*>(B.Form->findChild<QWidget*>(QStringLiteral("WebBrowserDlg")));
    QVERIFY(Viewer && QTest::qWaitForWindowActive(Viewer));
    TPdfFindBar* Bar = Viewer->FindBar();
    QVERIFY(Bar->isVisible());
    QPdfSearchModel* Search = Bar->SearchModel();
    // The page the view currently shows.
    const auto Location = [&] { return Viewer->PdfView()->pageNavigator()->currentPage(); };

    QTest::keyClick(Viewer, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(Bar->FindEdit()->hasFocus());
    QTest::keyClicks(Bar->FindEdit(), QStringLiteral("baud rate"));
    // The search runs in the background, so this waits up to 10 s. At least three hits make the
    // backward wrap below land on a different hit than a forward step would.
    QTRY_VERIFY_WITH_TIMEOUT(Search->rowCount({}) >= 3, 10000);
    QTRY_COMPARE(Bar->CurrentHit(), 0);
    const int Hits = Search->rowCount({});
    QCOMPARE(Location(), Search->resultAtIndex(0).page());
    QTest::keyClick(Bar->FindEdit(), Qt::Key_Return);
    QCOMPARE(Bar->CurrentHit(), 1);
    QCOMPARE(Location(), Search->resultAtIndex(1).page());
    // The label counts from 1, so hit index 1 reads "2 of N".
    QCOMPARE(Bar->HitLabel()->text(), QStringLiteral("2 of %1").arg(Hits));
    // From hit 1, two backward steps go to 0 and then wrap to the last hit; with 5 hits, that is
    // 1, 0, 4.
    QTest::keyClick(Viewer, Qt::Key_F3, Qt::ShiftModifier);
    QTest::keyClick(Viewer, Qt::Key_F3, Qt::ShiftModifier);
    QCOMPARE(Bar->CurrentHit(), Hits - 1);
    QCOMPARE(Location(), Search->resultAtIndex(Hits - 1).page());
    // A forward step from the last hit wraps back to the first.
    QTest::keyClick(Viewer, Qt::Key_F3);
    QCOMPARE(Bar->CurrentHit(), 0);

    // New text starts a new search; with no hits the label says so.
    Bar->FindEdit()->setText(QStringLiteral("no such words anywhere"));
    QTRY_COMPARE(Bar->HitLabel()->text(), QStringLiteral("Not found"));

    QPdfView* View = Viewer->PdfView();
    QCOMPARE(View->zoomMode(), QPdfView::ZoomMode::FitToWidth);
    // Ctrl+Plus leaves page-width mode for a custom zoom factor; Ctrl+Minus makes it smaller, and
    // Ctrl+0 returns to page width.
    QTest::keyClick(Viewer, Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(View->zoomMode(), QPdfView::ZoomMode::Custom);
    const qreal Larger = View->zoomFactor();
    QTest::keyClick(Viewer, Qt::Key_Minus, Qt::ControlModifier);
    QVERIFY(View->zoomFactor() < Larger);
    QTest::keyClick(Viewer, Qt::Key_0, Qt::ControlModifier);
    QCOMPARE(View->zoomMode(), QPdfView::ZoomMode::FitToWidth);
  }

  void viewerPlacement_data() {
    QTest::addColumn<QRect>("owner");
    QTest::addColumn<QRect>("workArea");
    QTest::addColumn<QRect>("placed");
    // Centred on the owner: its centre (640, 512) minus half of 1000 x 800 gives (140, 112).
    QTest::newRow("centred") << QRect(128, 128, 1024, 768) << QRect(0, 0, 1280, 1024)
                             << QRect(140, 112, 1000, 800);
    // The centred x would be 900 - 500 = 400, but 400 + 1000 passes 1280, so x becomes 1280 - 1000
    // = 280; y = 600 - 400 = 200 fits.
    QTest::newRow("pushed off the right edge")
        << QRect(600, 400, 600, 400) << QRect(0, 0, 1280, 1024) << QRect(280, 200, 1000, 800);
    // Centring gives (-100, -100), which is clamped to the work area's corner, while the size
    // stays 1000 x 800.
    QTest::newRow("larger than the screen")
        << QRect(0, 0, 800, 600) << QRect(0, 0, 800, 600) << QRect(0, 0, 1000, 800);
  }
  void viewerPlacement() {
    QFETCH(QRect, owner);
    QFETCH(QRect, workArea);
    QTEST(TWebBrowserDlg::PlaceOver(owner, QSize(1000, 800), workArea), "placed");
  }

  void closingSetsIdleAndDisconnects() {
    TMainWindowFixture B;
    B.Identify();
    // On the monitor page, the module is in monitor mode when the window closes.
    Control<QAction>(*B.Form, "ShowMonitorAct")->trigger();
    B.Form->close();
    QCOMPARE(B.Form->ModProt().OperatingMode(), omIdle);
    QVERIFY(!B.Form->ModProt().PortOpen());
  }

  void portListIsReadAgainWhenItOpens() {
    TMainWindowFixture B;
    // A port that appears only after the form has filled its list.
    TSimPort Later;
    QComboBox* Box = Control<QComboBox>(*B.Form, "CBoxPortSel");
    QCOMPARE(Box->findText(Later.ComName), -1);
    // Opening the drop-down reads the port list again, so the new port appears.
    Box->showPopup();
    Box->hidePopup();
    QVERIFY(Box->findText(Later.ComName) >= 0);
  }

  void initialGeometry_data() {
    QTest::addColumn<QRect>("workArea");
    QTest::addColumn<QRect>("window");
    // (1280 - 1024) / 2 = 128 and (1024 - 768) / 2 = 128 centre a 1024 x 768 window. The smaller
    // area is filled from its top-left corner.
    QTest::newRow("large, centred") << QRect(0, 0, 1280, 1024) << QRect(128, 128, 1024, 768);
    QTest::newRow("small, top left") << QRect(0, 0, 800, 600) << QRect(0, 0, 800, 600);
  }
  void initialGeometry() {
    QFETCH(QRect, workArea);
    QFETCH(QRect, window);
    QCOMPARE(TVDXMainForm::InitialGeometry(workArea), window);
  }
};

QTEST_MAIN(MainFormTest)
#include "MainFormTest.moc"
