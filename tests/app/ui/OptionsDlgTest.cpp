// The options dialog: OK writes the controls under the settings file's exact names, Cancel
// writes nothing, stored values show in the controls, and the controls enable each other.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "UiFixture.h"
#include "app/ui/OptionsDlg.h"
#include "base/ui/ColorPicker.h"
#include "base/ui/RadioGroup.h"

using namespace vdx;
using namespace vdx::ui;
using namespace vdx::testing;

namespace {

// A dialog on a private settings file with one listed port.
struct TDialogBench {
  // The dialog reads and writes through the bench's own settings object, which sits on the private
  // settings file.
  TDialogBench() {
    Dlg.SetApplIni(&Ini);
    Dlg.SetApplInfo(&Info);
  }
  ~TDialogBench() { RemoveTransientPort("/dev/vdx-options-port"); }

  // Runs the dialog; While changes the controls while it is open, then OK or Cancel.
  bool Run(const std::function<void(const TOptionsControls&)>& While, bool Ok) {
    // Runs inside the dialog's modal loop once Execute has started it.
    QTimer::singleShot(0, &Dlg, [&] {
      While(Dlg.Controls());
      Ok ? Dlg.accept() : Dlg.reject();
    });
    // True after OK and false after Cancel, as the tests expect.
    return Dlg.Execute();
  }

  // Members are built in declaration order, so the private settings and the listed port exist
  // before the dialog is made, and the dialog is destroyed first.
  TPrivateSettings Settings;
  QString Port = QString::fromStdString(AddTransientPort("/dev/vdx-options-port"));
  TApplIni Ini;
  TApplInfo Info;
  TVDXToolOptionsDlg Dlg;
};

// The button is clicked as a user would, so what the group does on a click runs too.
void Choose(TRadioGroup* Group, int Index) { Group->Button(Index)->click(); }

}  // namespace

class OptionsDlgTest : public QObject {
  Q_OBJECT

 private slots:
  void okWritesEveryKeyUnderItsName() {
    TDialogBench B;
    B.Dlg.SetMakerTabVisible(true);
    QVERIFY(B.Run(
        [&](const TOptionsControls& C) {
          C.CBPort->setCurrentIndex(C.CBPort->findText(B.Port));
          Choose(C.RGrpTransferMode, 1);
          C.DelayOnFirmwareUpdateEdit->setValue(42);
          C.CBoxGridColor->SetColor(clRed);
          C.CBoxChaColor[3]->SetColor(MakeColor(1, 2, 3));
          C.CBoxSigLineWidth->setCurrentIndex(2);
          Choose(C.RGVisibleParaKind, 1);
          C.CBoxVisParCnt->setCurrentIndex(6);
          C.CBoxEnableVDXFileViewer->setChecked(true);
          C.CBoxULimLLimManually->setChecked(true);
        },
        true));
    const auto Ini = ReadIniExact(B.Settings.IniPath());
    // The whole section is compared, so any extra or missing key fails. Besides the changed port,
    // transfer mode and delay, the untouched rate keys are written with their defaults.
    const QMap<QString, QString> Interface = {{"AutoSetBR", "0"},
                                              {"Port", B.Port},
                                              {"AutoBR", "38400"},
                                              {"AutoBRDetection", "0"},
                                              {"FixBR", "9600"},
                                              {"TranferMode", "1"},
                                              {"DelayOnFirmwareUpdate", "42"}};
    QCOMPARE(Ini["Interface"], Interface);
    // The colours are stored as the integers the settings file uses: channels 1 to 3 and the
    // background keep their defaults, and channel 4 and the grid take the chosen colours.
    const QMap<QString, QString> Scope = {
        {"BackgoundColor", "-16777201"}, {"GridColor", "255"},
        {"Cha1Color", "16711680"},       {"Cha2Color", "255"},
        {"Cha3Color", "32768"},          {"Cha4Color", "197121"},
        {"SignalLineWidth", "2"},        {"ULimLLimManually", "1"}};
    QCOMPARE(Ini["Scope"], Scope);
    // The count is stored one above the chosen index: index 6 is written as 7.
    QCOMPARE(Ini["Monitor"], (QMap<QString, QString>{{"VisParaKind", "1"}, {"VisParaCnt", "7"}}));
    QCOMPARE(Ini["Xavo"], (QMap<QString, QString>{{"ShowCmdGrpInfo", "0"},
                                                  {"VDXFileViewer", "1"},
                                                  {"SFWUpdate", "0"},
                                                  {"TermFWUpdate", "0"}}));
    // Written on OK even though no control of this section was changed.
    QCOMPARE(Ini["TableInput"],
             (QMap<QString, QString>{{"ShowDecimals", "0"}, {"AinCommandUI", "0"}}));
  }

  void cancelWritesNothing() {
    TDialogBench B;
    // Cancel returns false and leaves the settings file uncreated.
    QVERIFY(!B.Run(
        [&](const TOptionsControls& C) {
          Choose(C.RGrpTransferMode, 1);
          C.CBoxSigLineWidth->setCurrentIndex(1);
          C.CBoxULimLLimManually->setChecked(true);
        },
        false));
    QVERIFY(!QFile::exists(B.Settings.IniPath()));
  }

  void makerTab_data() {
    QTest::addColumn<bool>("visible");
    QTest::newRow("shown") << true;
    QTest::newRow("hidden") << false;
  }
  void makerTab() {
    QFETCH(bool, visible);
    TDialogBench B;
    B.Dlg.SetMakerTabVisible(visible);
    bool TabShown = false;
    int TabOnShow = -1;
    B.Run(
        [&](const TOptionsControls& C) {
          // Read while the dialog is open; the dialog starts on the interface tab in both rows.
          TabShown = C.PCtrlOptions->isTabVisible(TVDXToolOptionsDlg::tabXavo);
          TabOnShow = C.PCtrlOptions->currentIndex();
          C.CBoxShowCmdGrp->setChecked(true);
          C.CBoxULimLLimManually->setChecked(true);
        },
        true);
    QCOMPARE(TabShown, visible);
    QCOMPARE(TabOnShow, int(TVDXToolOptionsDlg::tabInterface));
    const auto Ini = ReadIniExact(B.Settings.IniPath());
    // The maker section is written only when its tab is shown.
    QCOMPARE(Ini.contains("Xavo"), visible);
    if (visible) QCOMPARE(Ini["Xavo"]["ShowCmdGrpInfo"], "1");
    // Its last box is written in any case.
    QCOMPARE(Ini["Scope"]["ULimLLimManually"], "1");
  }

  void storedValuesShowInTheControls_data() {
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("shows");
    // Stored values outside the controls' range show a fallback rather than fail: a count of 15
    // shows 10, kind 3 shows the default, and a width of 5 shows Small.
    QTest::newRow("count above ten") << "Monitor"
                                     << "VisParaCnt" << 15 << "CBoxVisParCnt"
                                     << "10";
    QTest::newRow("unknown kind") << "Monitor"
                                  << "VisParaKind" << 3 << "RGVisibleParaKind"
                                  << "Default (4)";
    QTest::newRow("custom kind") << "Monitor"
                                 << "VisParaKind" << 1 << "RGVisibleParaKind"
                                 << "Custom";
    QTest::newRow("fixed rate") << "Interface"
                                << "FixBR" << 19200 << "CBoxFixBR"
                                << "19.2 KBaud";
    // A stored rate of 1 is no known rate and shows as 9.6 KBaud; an automatic rate of 4 likewise
    // falls back to 38.4 KBaud.
    QTest::newRow("fixed rate no rate") << "Interface"
                                        << "FixBR" << 1 << "CBoxFixBR"
                                        << "9.6 KBaud";
    QTest::newRow("auto rate no rate") << "Interface"
                                       << "AutoBR" << 4 << "CBoxHighBR"
                                       << "38.4 KBaud";
    QTest::newRow("line width out of range") << "Scope"
                                             << "SignalLineWidth" << 5 << "CBoxSigLineWidth"
                                             << "Small";
    QTest::newRow("half duplex") << "Interface"
                                 << "TranferMode" << 1 << "RGrpTransferMode"
                                 << "Half-Duplex (19200 Baud)";
    QTest::newRow("auto detection") << "Interface"
                                    << "AutoBRDetection" << 1 << "NBBROptions"
                                    << "AutoBRDetection";
  }
  void storedValuesShowInTheControls() {
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(int, value);
    QFETCH(QString, control);
    QFETCH(QString, shows);
    TDialogBench B;
    B.Ini.WriteInteger(section.toStdString(), key.toStdString(), value);
    // The value is written first, then read into the controls.
    B.Dlg.LoadControls();
    QWidget* W = B.Dlg.findChild<QWidget*>(control);
    QVERIFY(W);
    QString Text;
    // Reads the shown text by the control's kind: a combo box's text, the stacked widget's page
    // name or the checked radio button's caption.
    if (auto* Box = qobject_cast<QComboBox*>(W)) Text = Box->currentText();
    if (auto* Pages = qobject_cast<QStackedWidget*>(W)) Text = Pages->currentWidget()->objectName();
    if (auto* Group = dynamic_cast<TRadioGroup*>(W))
      Text = Group->Button(Group->ItemIndex())->text();
    QCOMPARE(Text, shows);
  }

  void openPortLocksTheInterfaceAndKeepsItsValues() {
    TDialogBench B;
    B.Ini.WriteString("Interface", "Port", B.Port.toStdString());
    B.Ini.WriteInteger("Interface", "FixBR", 57600);
    // The dialog as it is opened while the port is in use.
    B.Dlg.SetPortSettingsEnabled(false);
    QVERIFY(B.Run(
        [&](const TOptionsControls& C) {
          for (QWidget* W : std::initializer_list<QWidget*>{
                   C.CBPort, C.LabPort, C.RGrpTransferMode, C.RGrpBROptions, C.CBoxFixBR,
                   C.LabFixBR, C.CBAutoSetBR, C.LabHighBR, C.CBoxHighBR})
            QVERIFY2(!W->isEnabled(), qPrintable(W->objectName()));
          // The firmware delay is not a port setting and stays editable.
          QVERIFY(C.DelayOnFirmwareUpdateEdit->isEnabled());
        },
        true));
    // The locked values are written back unchanged, so OK does not lose the stored port, the 57600
    // rate or full duplex.
    const auto Interface = ReadIniExact(B.Settings.IniPath())["Interface"];
    QCOMPARE(Interface["Port"], B.Port);
    QCOMPARE(Interface["FixBR"], "57600");
    QCOMPARE(Interface["TranferMode"], "0");
  }

  void controlsEnableEachOther() {
    TDialogBench B;
    B.Dlg.LoadControls();
    const TOptionsControls& C = B.Dlg.Controls();
    auto Enabled = [](std::initializer_list<QWidget*> Ws) {
      QString Flags;
      for (QWidget* W : Ws) Flags += W->isEnabled() ? '1' : '0';
      return Flags;
    };
    const auto Baud = {static_cast<QWidget*>(C.RGrpBROptions), static_cast<QWidget*>(C.CBAutoSetBR),
                       static_cast<QWidget*>(C.CBoxFixBR), static_cast<QWidget*>(C.CBoxHighBR)};
    // The flags follow the order rate options, automatic setting, fixed rate, high rate. The
    // high-rate box needs the automatic setting, so it is off until that box is clicked.
    QCOMPARE(Enabled(Baud), "1110");
    C.CBAutoSetBR->click();
    QCOMPARE(Enabled(Baud), "1111");
    Choose(C.RGrpTransferMode, 1);  // half duplex runs at a fixed rate
    // Half duplex turns off all four rate controls, and going back to full duplex restores them.
    QCOMPARE(Enabled(Baud), "0000");
    Choose(C.RGrpTransferMode, 0);
    QCOMPARE(Enabled(Baud), "1111");
    Choose(C.RGrpBROptions, 1);
    // The second rate option switches the stacked page to automatic detection.
    QCOMPARE(C.NBBROptions->currentWidget()->objectName(), "AutoBRDetection");
    // The count box is usable only for the custom kind, button 1.
    QVERIFY(!C.CBoxVisParCnt->isEnabled());
    Choose(C.RGVisibleParaKind, 1);
    QVERIFY(C.CBoxVisParCnt->isEnabled());
  }
};

QTEST_MAIN(OptionsDlgTest)
#include "OptionsDlgTest.moc"
