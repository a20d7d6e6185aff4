// The step test dialog on an identified virtual module with a plant: the question, the run with
// its plot and figures, Cancel, the CSV export, and the menu item that needs remote control;
// and remote control found on at an identification, as a test whose link was lost leaves it.
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QtTest>

#include "MainWindowFixture.h"
#include "live/ui/MonitorPage.h"
#include "live/ui/RemoteCtrlPanel.h"
#include "live/ui/StepTestDlg.h"
#include "live/ui/StepTestPlot.h"

using namespace vdx;
using namespace vdx::ui;
using namespace vdx::testing;

namespace {

// Simulator options with a plant set on the virtual module; each TStepBench starts from these,
// while MenuItemNeedsAModuleWithRemoteControl builds its own options without a plant.
sim::TSimOptions WithPlant() {
  sim::TSimOptions Options;
  Options.Plant = {100, 50};
  return Options;
}

// The dialog on an identified module whose RC:910 stands at 1234, recording X.
struct TStepBench : TMainWindowFixture {
  // RC:910 is set before Identify so that identification reads 1234, the dialog is built only
  // after Identify on the identified ModProt, and the received commands are cleared last so
  // Writes() sees only the traffic of the test itself.
  TStepBench() : TMainWindowFixture(WithPlant()) {
    Sim.Module.SetParameterValue("RC:910", "1234");
    Identify();
    Dlg = std::make_unique<TStepTestDlg>(Form->ModProt(), Form.get());
    Dlg->ChannelBox(0)->setCurrentText(QStringLiteral("X"));
    Dlg->HoldEdit()->setValue(900);  // settled for more than half the hold
    Dlg->StepsEdit()->setValue(1);
    Sim.Module.ClearReceivedCommands();
  }
  // StartTest short-circuits the wait: when it refuses, nothing is awaited; otherwise this polls
  // Running() for up to 30 s and returns false on a timeout.
  bool RunToEnd() {
    return Dlg->StartTest() && QTest::qWaitFor([this] { return !Dlg->Running(); }, 30000);
  }
  // Only heard lines holding a space count as writes; lines without one are left out, so an empty
  // list means nothing was written.
  QStringList Writes() const {
    QStringList W;
    for (const QString& Line : Sim.Heard())
      if (Line.contains(QLatin1Char(' '))) W << Line;
    return W;
  }
  // Checks the state the constructor set up: RC:910 back at 1234 and remote control off again.
  void VerifyPutBack() {
    QCOMPARE(Sim.Module.ParameterValue("RC:910"), std::string("1234"));
    QVERIFY(!Form->ModProt().RemoteCtrlEnabled());
  }
  std::unique_ptr<TStepTestDlg> Dlg;
};

}  // namespace

// Each slot builds its own bench, so no module state, message answer or file carries over from one
// test to the next.
class TStepTestDlgTest : public QObject {
  Q_OBJECT

 private slots:
  // The queued No answers the remote control warning: the run still ends, with exactly that one
  // message, no writes and no result.
  void AnsweredNoSendsNothing() {
    TStepBench B;
    B.Messages.Answers = {QMessageBox::No};
    QVERIFY(B.RunToEnd());
    QCOMPARE(B.Messages.Entries.size(), size_t{1});
    QVERIFY(B.Messages.Texts().first().startsWith(
        QStringLiteral("Attention! You will enable remote control!!!")));
    QVERIFY(B.Writes().isEmpty());
    QVERIFY(!B.Dlg->Result());
    QVERIFY(B.Dlg->StatusLabel()->text().contains(QStringLiteral("nothing was sent")));
  }

  // With the only chosen channel box reset to its first entry, StartTest refuses before any
  // question, so the single message is the settings sentence and not the warning.
  void SettingsThatDoNotFitAreToldAsASentence() {
    TStepBench B;
    B.Dlg->ChannelBox(0)->setCurrentIndex(0);
    QVERIFY(!B.Dlg->StartTest());
    QCOMPARE(B.Messages.Texts(),
             QStringList{QStringLiteral("A step test records one to four process values.")});
    QVERIFY(B.Writes().isEmpty());
  }

  void RunShowsFiguresAndPutsTheInputBack() {
    TStepBench B;
    B.Messages.Answers = {QMessageBox::Yes};
    QVERIFY(B.Form->findChild<QAction*>(QStringLiteral("MMIStepTest"))->isEnabled());
    QVERIFY(B.RunToEnd());
    QVERIFY(B.Dlg->Result() && B.Dlg->Result()->Ok());
    // The plot shows the dialog's own result object, compared by address and not by content.
    QCOMPARE(B.Dlg->Plot()->Result(), &*B.Dlg->Result());
    QTableWidget* Grid = B.Dlg->FiguresTable();
    QCOMPARE(Grid->rowCount(), 1);
    QCOMPARE(Grid->item(0, TStepTestDlg::tcValue)->text(), QStringLiteral("X"));
    QVERIFY(Grid->item(0, TStepTestDlg::tcRise)->text().endsWith(QStringLiteral(" ms)")));
    QVERIFY(B.Dlg->StatusLabel()->text().contains(QStringLiteral("back as before")));
    // Only the analogue input was written: the digital input byte stays untouched.
    for (const QString& Line : B.Writes()) QVERIFY2(!Line.startsWith("RC:S"), qPrintable(Line));
    B.VerifyPutBack();

    // The queued name is what the export's file dialog returns, so the CSV lands inside the bench
    // settings root.
    TFileDialogLog Files;
    const QString Csv = B.Settings.Root() + QStringLiteral("/step.csv");
    Files.Answers = {Csv};
    B.Dlg->findChild<QPushButton*>(QStringLiteral("BtnExportCsv"))->click();
    QFile File(Csv);
    QVERIFY(File.open(QIODevice::ReadOnly));
    QVERIFY(File.readLine().startsWith("time [ms],RC:910,X [%]"));
  }

  void CancelEndsTheTestAndPutsBack() {
    TStepBench B;
    // Five steps keep the test running long enough to cancel it during step 1.
    B.Dlg->StepsEdit()->setValue(5);
    B.Messages.Answers = {QMessageBox::Yes};
    QVERIFY(B.Dlg->StartTest());
    // While it runs, the plot grows and the dialog tells how far the test has got.
    QVERIFY(QTest::qWaitFor([&B] { return !B.Dlg->StatusLabel()->text().isEmpty(); }, 5000));
    QVERIFY(QTest::qWaitFor(
        [&B] { return B.Dlg->StatusLabel()->text().contains(QStringLiteral("step 1 of 5")); },
        5000));
    const TStepTestResult* Live = B.Dlg->Plot()->Result();
    QVERIFY(Live && !Live->Channels.at(0).Samples.empty());
    QVERIFY(!B.Dlg->StepsEdit()->isEnabled());
    B.Dlg->findChild<QPushButton*>(QStringLiteral("BtnCancel"))->click();
    QVERIFY(QTest::qWaitFor([&B] { return !B.Dlg->Running(); }, 10000));
    QVERIFY(B.Dlg->StatusLabel()->text().contains(QStringLiteral("cancelled")));
    B.VerifyPutBack();
  }

  void RemoteControlFoundOnIsSaidAndOffered() {
    TStepBench B;
    // Remote control left on before a new identification stands for a test whose link was lost;
    // identification must say so and offer the off button.
    B.Form->ModProt().SetRemoteCtrlEnabled(true);
    B.RunLinkAction(B.Form->findChild<QAction*>(QStringLiteral("IdentifyAct")));
    QVERIFY(B.Form->StatusText(spMessage).contains(QStringLiteral("Remote control")));
    TRemoteCtrlPanel& Panel = B.Form->MonitorPage().RemoteCtrl();
    QVERIFY(!Panel.BtnRemoteOff()->isHidden());
    B.Messages.Answers = {QMessageBox::Yes};
    Panel.BtnRemoteOff()->click();
    QVERIFY(B.Messages.Texts().last().contains(QStringLiteral(" disable remote control!!!")));
    QVERIFY(!B.Form->ModProt().RemoteCtrlEnabled());
    QVERIFY(Panel.BtnRemoteOff()->isHidden());
  }

  void MenuItemNeedsAModuleWithRemoteControl() {
    // AnswersRemote is set; although identification gives valid module data, MMIStepTest stays
    // disabled.
    sim::TSimOptions NoRemote;
    NoRemote.AnswersRemote = true;
    TMainWindowFixture Bench(NoRemote);
    Bench.Identify();
    QVERIFY(Bench.Form->ModProt().ModuleDataValid());
    QVERIFY(!Bench.Form->findChild<QAction*>(QStringLiteral("MMIStepTest"))->isEnabled());
  }
};

// QTEST_MAIN supplies main, which runs every private slot in turn; the moc include is needed
// because Q_OBJECT is declared in this .cpp file.
QTEST_MAIN(TStepTestDlgTest)
#include "StepTestDlgTest.moc"
