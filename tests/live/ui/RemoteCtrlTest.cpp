// The remote-control group of page "Monitor": status lamps from the status bits, analogue
// input edits from the remote-controlled inputs, and the switch, digital boxes and track bar
// against a virtual module.
#include <QCheckBox>
#include <QLabel>
#include <QtTest>
#include <memory>

#include "MainWindowFixture.h"
#include "base/ColumnText.h"
#include "base/ui/NamedLed.h"
#include "comm/ModCommProt.h"
#include "live/ui/LabeledEdit.h"
#include "live/ui/MonitorPage.h"
#include "live/ui/RemoteCtrlPanel.h"
#include "live/ui/TrackBar.h"

using namespace vdx;
using namespace vdx::ui;
using namespace vdx::testing;

namespace {

// Builds a status-bit entry whose hint is "hint of " plus its name, which the tooltip check below
// expects word for word; Color is passed through raw, and the test expects codes 1 and 7 both to
// show as red and 2 as green.
std::unique_ptr<TModStatusBitCommand> StatusBit(const std::string& Name, uint8_t Color) {
  auto Cmd = std::make_unique<TModStatusBitCommand>();
  Cmd->Name = Name;
  Cmd->BitHint = "hint of " + Name;
  Cmd->BColor = Color;
  return Cmd;
}

// Builds a remote-controlled input whose Val becomes the text of its analogue edit once the panel
// prepares the inputs, as "-7" for "RC:14" shows below.
std::unique_ptr<TModRemoteCtrlCmd> RemoteInput(const std::string& Name, int32_t Val) {
  auto Cmd = std::make_unique<TModRemoteCtrlCmd>();
  Cmd->Name = Name;
  Cmd->Val = Val;
  return Cmd;
}

// Page "Monitor" on an identified virtual module, remote-control questions answered by Answers.
struct TRemoteBench : TMainWindowFixture {
  // Identifies the virtual module, opens page "Monitor", stops polling and then empties what the
  // module received, so Sim.Heard() later holds only the exchanges a test itself causes.
  TRemoteBench() {
    Identify();
    Control<QAction>(*Form, "ShowMonitorAct")->trigger();
    // Polling would mix its exchanges into what the module heard.
    Form->ModProt().SetOperatingMode(omIdle);
    Sim.Module.ClearReceivedCommands();
  }
  TRemoteCtrlPanel& Panel() { return Form->MonitorPage().RemoteCtrl(); }
  void ClickSwitch() { Panel().CBoxRemoteCtrlEnable()->click(); }
  // Queues a Yes for the confirmation box before the click, then clears messages and received
  // commands so that later checks see only their own; a failed QVERIFY here returns from this
  // helper only, and the failure is still recorded for the test.
  void EnableRemoteControl() {
    Messages.Answers = {QMessageBox::Yes};
    ClickSwitch();
    QVERIFY(Panel().CBoxRemoteCtrlEnable()->isChecked());
    Messages.Clear();
    Sim.Module.ClearReceivedCommands();
  }
  // Indexes the panel's edits without a range check; the tests use indexes 0 to 4.
  TLabeledEdit* Edit(int I) { return Panel().AnalogInputEdits()[I]; }
};

}  // namespace

// QtTest runs each private slot as its own test, and each one builds a fresh panel or bench, so no
// state carries over between slots.
class TRemoteCtrlTest : public QObject {
  Q_OBJECT

 private slots:
  // 0x0005 has bits 0 and 2 set, so lamps 0 and 2 must be on and lamp 1 off; the "ST:" prefix is
  // dropped from the lamp text, and only as many of the 16 lamps as there are bits stay visible.
  void StatusLampsFollowTheStatusBits() {
    TRemoteCtrlPanel Panel;
    TModStatusInfoData Bits;
    Bits.Add(StatusBit("ST:READY", 1));
    Bits.Add(StatusBit("ST:ENABLE", 2));
    Bits.Add(StatusBit("ST:ODD", 7));
    Panel.show();
    Panel.VDXMonitorStatusInfoStrucInit(Bits);
    Panel.VDXMonitorNewStatusInfo(0x0005);
    const auto& Leds = Panel.StatusLeds();
    QCOMPARE(Leds[0]->LedText(), QStringLiteral("READY"));
    QCOMPARE(Leds[1]->toolTip(), QStringLiteral("hint of ST:ENABLE"));
    QCOMPARE(Leds[0]->State(), lsOn);
    QCOMPARE(Leds[1]->State(), lsOff);
    QCOMPARE(Leds[2]->State(), lsOn);
    QCOMPARE(Leds[0]->Color(), lcRed);
    QCOMPARE(Leds[1]->Color(), lcGreen);
    QCOMPARE(Leds[2]->Color(), lcRed);
    for (int I = 0; I < 16; ++I) QCOMPARE(Leds[I]->isVisible(), I < 3);

    // A lamp ignores states and colours it does not have, and keeps its height.
    Leds[0]->SetState(7);
    Leds[0]->SetColor(-1);
    Leds[0]->resize(200, 60);
    // State 7 and colour -1 were refused, so the lamp keeps the on state and red colour it had
    // before.
    QCOMPARE(Leds[0]->State(), lsOn);
    QCOMPARE(Leds[0]->Color(), lcRed);
    // The resize to a height of 60 is expected to leave the lamp 25 pixels high.
    QCOMPARE(Leds[0]->height(), 25);
    // The on and off pictures of the same colour must differ, or a lamp would look the same in
    // both states.
    QVERIFY(TNamedLed::LampPicture(lcGreen, lsOn).toImage() !=
            TNamedLed::LampPicture(lcGreen, lsOff).toImage());
  }

  // Captions come from PinNames by pin code: "RC:14" gets pin code 4 and so the caption "PIN 14"
  // set here.
  void AnalogEditsFromTheRemoteInputs() {
    PinNames()[1] = "PIN 9/10";
    PinNames()[4] = "PIN 14";
    TVDXModCommProt Prot;
    TRemoteCtrlPanel Panel;
    Panel.SetModProt(&Prot);
    Panel.show();
    Prot.RemoteCtrlList().Add(RemoteInput("RC:910", 250));
    Prot.RemoteCtrlList().Add(RemoteInput("RC:14", -7));
    Panel.PrepareAnalogInputs();
    const auto& Edits = Panel.AnalogInputEdits();
    // Two remote inputs give two visible edits; the third edit stays hidden together with its
    // caption.
    QVERIFY(Edits[0]->isVisible() && Edits[1]->isVisible() && !Edits[2]->isVisible());
    QCOMPARE(Edits[1]->PinCode(), 4);
    QCOMPARE(Edits[1]->EditLabel()->text(), QStringLiteral("PIN 14"));
    QCOMPARE(Edits[1]->text(), QStringLiteral("-7"));
    QVERIFY(!Edits[2]->EditLabel()->isVisible());

    // This adds four more names, one of them a repeat of "RC:6", and after a second preparation
    // the test expects no edit to be visible at all.
    for (const char* Name : {"RC:6", "RC:13", "RC:29", "RC:6"})
      Prot.RemoteCtrlList().Add(RemoteInput(Name, 0));
    Panel.PrepareAnalogInputs();
    for (TLabeledEdit* Edit : Edits) QVERIFY(!Edit->isVisible());
  }

  void SwitchAskedAndAnsweredNo() {
    TRemoteBench B;
    QVERIFY(B.Panel().CBoxRemoteCtrlEnable()->isEnabled());
    QVERIFY(!B.Panel().CBoxRemoteCtrlEnable()->isChecked());
    B.Messages.Answers = {QMessageBox::No};
    B.ClickSwitch();
    // The warning is compared exactly, including its "\r" line separators.
    QCOMPARE(B.Messages.Texts(),
             QStringList(QStringLiteral(
                 "Attention! You will enable remote control!!!\r"
                 "After that all analogue and digital input values will be changed!!!\r"
                 "Are you really sure that you want to continue?")));
    QVERIFY(!B.Panel().CBoxRemoteCtrlEnable()->isChecked());
    // Answering No must leave the switch off and send nothing to the module.
    QVERIFY(B.Sim.Heard().isEmpty());

    B.EnableRemoteControl();
    for (QCheckBox* Box : B.Panel().DigitalInputBoxes()) QVERIFY(Box->isEnabled());
    B.Messages.Answers = {QMessageBox::Yes};
    B.ClickSwitch();
    QVERIFY(B.Messages.Texts()[0].startsWith(QStringLiteral("Attention! You will disable ")));
    // Disabling after a Yes sends "RC:M 0", turns the digital boxes off and empties the track-bar
    // labels.
    QVERIFY(B.Sim.Heard().contains(QStringLiteral("RC:M 0\r")));
    QVERIFY(!B.Panel().CBoxRemoteCtrlEnable()->isChecked());
    QVERIFY(!B.Panel().DigitalInputBoxes()[0]->isEnabled());
    QVERIFY(B.Panel().LabelTBarMin()->text().isEmpty());
  }

  void DigitalBoxWritesTheReadByte() {
    TRemoteBench B;
    B.EnableRemoteControl();
    uint8_t Inputs = 0x01;
    // The module's input byte starts at 0x01; clicking the box of pin 5 (bit 2) sends "RC:S 5",
    // and the boxes then show 0x01 | 0x04 = 0x05, that is bits 0 and 2.
    QVERIFY(B.Form->ModProt().SetDigitalInputs(Inputs));
    B.Sim.Module.ClearReceivedCommands();
    QCheckBox* Pin5 = B.Panel().DigitalInputBoxes()[2];
    QCOMPARE(Pin5->text(), QStringLiteral("Pin 5"));
    Pin5->click();
    QVERIFY(B.Sim.Heard().contains(QStringLiteral("RC:S 5\r")));
    const auto& Boxes = B.Panel().DigitalInputBoxes();
    for (int Bit = 0; Bit < 8; ++Bit) QCOMPARE(Boxes[Bit]->isChecked(), Bit == 0 || Bit == 2);
  }

  void TrackBarDrivesTheSelectedInput() {
    TRemoteBench B;
    B.EnableRemoteControl();
    TLabeledEdit* Setpoint = B.Edit(0);  // RC:910, -10000 ... 10000
    // Nothing is selected: keys do nothing in the edits.
    const QString Before = Setpoint->text();
    // While no input is selected, key presses leave the edit unchanged.
    QTest::keyClicks(Setpoint, QStringLiteral("5"));
    QCOMPARE(Setpoint->text(), Before);

    QTest::mouseDClick(Setpoint, Qt::LeftButton);
    QCOMPARE(B.Panel().SelectedInput(), Setpoint);
    QVERIFY(B.Panel().TBarAnaInputs()->isEnabled());
    // For a range of -10000 to 10000 the bar carries a tick every 2000, with no ticks at the two
    // ends.
    QCOMPARE(B.Panel().TBarAnaInputs()->Ticks(),
             std::vector<int>({-8000, -6000, -4000, -2000, 0, 2000, 4000, 6000, 8000}));
    QCOMPARE(B.Panel().LabelTBarMin()->text(), QStringLiteral("-10000"));
    QCOMPARE(B.Panel().LabelTBarMax()->text(), QStringLiteral("10000"));
    QVERIFY(Setpoint->EditLabel()->font().bold());

    Setpoint->clear();
    // Letters are dropped as they are typed, so "-x12" becomes "-12".
    QTest::keyClicks(Setpoint, QStringLiteral("-x12"));
    QCOMPARE(Setpoint->text(), QStringLiteral("-12"));
    Setpoint->clear();
    QTest::keyClicks(Setpoint, QStringLiteral("20000"));
    B.Sim.Module.ClearReceivedCommands();
    // Return clamps 20000 to the upper limit 10000, sends that value, ends the selection, turns
    // the bar off and removes the bold from the caption.
    QTest::keyClick(Setpoint, Qt::Key_Return);
    QVERIFY(B.Sim.Heard().contains(QStringLiteral("RC:910 10000\r")));
    QCOMPARE(Setpoint->text(), QStringLiteral("10000"));
    QCOMPARE(B.Panel().SelectedInput(), nullptr);
    QVERIFY(!B.Panel().TBarAnaInputs()->isEnabled());
    QVERIFY(!Setpoint->EditLabel()->font().bold());

    // An input that cannot go below 0 refuses "-"; moving the bar sends its position.
    TLabeledEdit* Pin6 = B.Edit(1);
    QTest::mouseDClick(Pin6, Qt::LeftButton);
    Pin6->clear();
    QTest::keyClicks(Pin6, QStringLiteral("-3"));
    // This input's lower limit is not below 0, so the "-" is refused and only "3" remains.
    QCOMPARE(Pin6->text(), QStringLiteral("3"));
    B.Sim.Module.ClearReceivedCommands();
    // Moving the bar sends its position for the selected input and writes the same number into the
    // edit.
    B.Panel().TBarAnaInputs()->setValue(4321);
    QVERIFY(B.Sim.Heard().contains(QStringLiteral("RC:6 4321\r")));
    QCOMPARE(Pin6->text(), QStringLiteral("4321"));

    // Leaving the group takes the edit's number over and lets it go.
    Pin6->setText(QStringLiteral("77"));
    // Leaving the group sends the number in the edit, here 77, and clears both the selection and
    // the bar labels.
    B.Panel().GBoxAnaInputsExit();
    QVERIFY(B.Sim.Heard().contains(QStringLiteral("RC:6 77\r")));
    QCOMPARE(B.Panel().SelectedInput(), nullptr);
    QVERIFY(B.Panel().LabelTBarMax()->text().isEmpty());
  }

  // The captions are in the window's type, bold only while their input is selected, and the
  // edits keep the type of the others after an adjustment.
  void AdjustedInputKeepsTheFontOfTheOthers() {
    TRemoteBench B;
    B.EnableRemoteControl();
    const QFont Window = B.Panel().LabelTBarMin()->font();
    // The lambda compares family and sizes but not weight, so a bold caption still counts as the
    // same type.
    const auto SameType = [&](const QFont& Font) {
      return Font.family() == Window.family() && Font.pointSizeF() == Window.pointSizeF() &&
             Font.pixelSize() == Window.pixelSize();
    };
    TLabeledEdit* Pin6 = B.Edit(1);
    for (int I = 0; I < 5; ++I) QVERIFY(SameType(B.Edit(I)->EditLabel()->font()));
    QTest::mouseDClick(Pin6, Qt::LeftButton);
    QVERIFY(Pin6->EditLabel()->font().bold());
    QVERIFY(SameType(Pin6->EditLabel()->font()));
    Pin6->clear();
    QTest::keyClicks(Pin6, QStringLiteral("1500"));
    QTest::keyClick(Pin6, Qt::Key_Return);
    QCOMPARE(B.Panel().SelectedInput(), nullptr);
    QVERIFY(!Pin6->EditLabel()->font().bold());
    QVERIFY(SameType(Pin6->EditLabel()->font()));
    // QFontInfo compares the pixel sizes actually resolved, not only the requested ones, for both
    // the edit and its caption.
    QCOMPARE(QFontInfo(Pin6->font()).pixelSize(), QFontInfo(B.Edit(2)->font()).pixelSize());
    QCOMPARE(QFontInfo(Pin6->EditLabel()->font()).pixelSize(),
             QFontInfo(B.Edit(2)->EditLabel()->font()).pixelSize());
  }

  void SecondInputTakesOverTheFirst() {
    TRemoteBench B;
    B.EnableRemoteControl();
    TLabeledEdit* A = B.Edit(1);
    TLabeledEdit* C = B.Edit(2);
    QTest::mouseDClick(A, Qt::LeftButton);
    A->clear();
    QTest::keyClicks(A, QStringLiteral("1500"));
    B.Sim.Module.ClearReceivedCommands();
    // Selecting a second input first sends the number pending in the first one, so "RC:6 1500"
    // must be the first exchange heard, and the bar then takes C's value.
    QTest::mouseDClick(C, Qt::LeftButton);
    QCOMPARE(B.Sim.Heard().first(), QStringLiteral("RC:6 1500\r"));
    QCOMPARE(B.Panel().SelectedInput(), C);
    QCOMPARE(B.Panel().TBarAnaInputs()->value(), C->text().toInt());
  }
};

// QTEST_MAIN supplies main() and runs the slots; the .moc include is needed because a Q_OBJECT
// class is defined in this .cpp file.
QTEST_MAIN(TRemoteCtrlTest)
#include "RemoteCtrlTest.moc"
