// The commissioning report against the virtual module: the PDF written through the File menu
// holds the module's ID text, every listed parameter, one plot per curve, the input scalings and
// the process values, adds the oscilloscope's page only when it has data and the step test's
// only after a test, and is shown in the viewer window.
#include <QComboBox>
#include <QMenu>
#include <QPdfDocument>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include "MainWindowFixture.h"
#include "app/ui/CommissioningReport.h"
#include "app/ui/DocumentViewer.h"
#include "base/ui/DropDownComboBox.h"
#include "live/ui/ScopePage.h"
#include "live/ui/StepTestDlg.h"
#include "live/ui/VDXScope.h"

using namespace vdx;
using namespace vdx::testing;

namespace {

// The text of every page of a PDF; empty when it cannot be loaded.
QString PdfText(const QString& FileName) {
  QPdfDocument Doc;
  if (Doc.load(FileName) != QPdfDocument::Error::None) return {};
  QString Text;
  for (int Page = 0; Page < Doc.pageCount(); ++Page) Text += Doc.getAllText(Page).text() + '\n';
  return Text;
}

// Exports the report into Dir through the File menu, as the user does; its text, or why there
// is none.
QString ExportReport(TMainWindowFixture& B, const QTemporaryDir& Dir) {
  TFileDialogLog Dialogs;
  const QString File = Dir.filePath(QStringLiteral("report.pdf"));
  Dialogs.Answers = {File};
  emit Control<QMenu>(*B.Form, "MMFile")->aboutToShow();
  if (!Control<QAction>(*B.Form, "MMIExportReport")->isEnabled())
    return QStringLiteral("ERROR: item disabled");
  Control<QAction>(*B.Form, "MMIExportReport")->trigger();
  auto* Viewer = dynamic_cast<ui::TWebBrowserDlg*>(
      B.Form->findChild<QWidget*>(QStringLiteral("WebBrowserDlg")));
  if (!Viewer || !Viewer->isVisible() || Viewer->windowTitle() != File ||
      Viewer->Document()->pageCount() < 1)
    return QStringLiteral("ERROR: not in the viewer");
  return PdfText(File);
}

constexpr uint16_t GroupXAVO = 1u << 6;
constexpr uint16_t GroupPassword = 1u << 7;

}  // namespace

class CommissioningReportTest : public QObject {
  Q_OBJECT

 private slots:
  void holdsTheModuleAndEveryListedParameter() {
    TMainWindowFixture B;
    B.Identify();
    QTemporaryDir Dir;
    const QString Text = ExportReport(B, Dir);
    QVERIFY2(!Text.isEmpty() && !Text.startsWith(QStringLiteral("ERROR")), qPrintable(Text));
    QVERIFY(B.Messages.Entries.empty());
    TVDXModCommProt& Prot = B.Form->ModProt();
    QVERIFY(Text.contains(QString::fromLatin1(Prot.ModuleId())));
    QVERIFY(Text.contains(QStringLiteral("0x003C")));

    // The module's access code 0x003C hides group "Password"; "X.A.VO." is never listed.
    int Curves = 0;
    for (int I = 0; I < Prot.CmdList().Count(); ++I) {
      const auto* Cmd = dynamic_cast<const TModCtrlCommand*>(Prot.CmdList().Objects(I));
      if (!Cmd || (Cmd->Type != ctTextPara && Cmd->Type != ctNumPara && Cmd->Type != ctCCPara &&
                   Cmd->Type != ctAinPara))
        continue;
      const QString Name = QString::fromLatin1(Cmd->Name);
      const bool Listed = !(Cmd->GCode & (GroupXAVO | GroupPassword));
      if (Listed) QVERIFY2(Text.contains(Name), qPrintable(Name));
      if (Cmd->Type == ctCCPara) {
        QCOMPARE(Text.count(QStringLiteral("Curve ") + Name + QLatin1Char('\n')), Listed ? 1 : 0);
        Curves += Listed;
      }
    }
    QCOMPARE(Curves, 1);
    QCOMPARE(Text.count(QStringLiteral("Curve ")), Curves);
    // The PDF's text gives runs of blanks as one.
    QVERIFY(Text.contains(QStringLiteral("AIN:W: Y = 1000 / 1000 * (X - 0) X: voltage input")));
    for (int I = 0; I < Prot.ProcessData().Count(); ++I) {
      const TModProcCommand* Value = Prot.ProcessData().Items(I);
      QVERIFY(Text.contains(QString::fromLatin1(Value->Name)));
      QVERIFY(Text.contains(QString::fromLatin1(Value->PhysUnit)));
    }
    QVERIFY(!Text.contains(QStringLiteral("not read")));
    QVERIFY(Text.contains(QStringLiteral("Status lamps lit")));
    QVERIFY(!Text.contains(QStringLiteral("Oszilloskop Display at:")));
    QVERIFY(!Text.contains(QStringLiteral("Step test")));
  }

  // With samples on a channel the oscilloscope's printout page follows.
  void addsTheScopePageWhenItHasData() {
    TMainWindowFixture B;
    B.Identify();
    Control<QAction>(*B.Form, "ShowScopeAct")->trigger();
    ui::TDropDownComboBox* Box = B.Form->ScopePage().Controls().CBChCustSignal[0];
    Box->showPopup();
    Box->hidePopup();
    Box->setCurrentIndex(1);
    emit Box->activated(1);
    B.Form->ScopePage().Scope().SetCursorEnable(TCursors{ckAmplitude, ckTime});
    QTest::mouseClick(B.Form->ScopePage().Controls().BtnStart, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(ui::ScopeHasData(B.Form->ScopePage().Scope()) &&
                                 B.Form->ScopePage().Scope().FramesShown() > 2,
                             10000);
    QTest::mouseClick(B.Form->ScopePage().Controls().BtnStop, Qt::LeftButton);
    QTemporaryDir Dir;
    const QString Text = ExportReport(B, Dir);
    QVERIFY2(!Text.isEmpty() && !Text.startsWith(QStringLiteral("ERROR")), qPrintable(Text));
    QVERIFY(Text.contains(QStringLiteral("Oszilloskop Display at:")));
    QVERIFY(Text.contains(QStringLiteral("Cha.1: ") + Box->currentText()));
  }

  // A step test run from the Options menu adds its page with the figures of each step.
  void addsTheLastStepTest() {
    sim::TSimOptions Plant;
    Plant.Plant = {100, 50};
    TMainWindowFixture B(Plant);
    B.Identify();
    B.Messages.Answers = {QMessageBox::Yes};
    QTimer::singleShot(0, qApp, [] {
      auto* Dlg = dynamic_cast<ui::TStepTestDlg*>(QApplication::activeModalWidget());
      if (!Dlg) return;
      Dlg->ChannelBox(0)->setCurrentText(QStringLiteral("X"));
      Dlg->HoldEdit()->setValue(600);
      Dlg->StepsEdit()->setValue(1);
      // A test still running when the wait ends is cancelled by the first reject.
      if (Dlg->StartTest() && !QTest::qWaitFor([Dlg] { return !Dlg->Running(); }, 20000))
        Dlg->reject();
      Dlg->reject();
    });
    emit Control<QMenu>(*B.Form, "MMOptions")->aboutToShow();
    Control<QAction>(*B.Form, "MMIStepTest")->trigger();
    QTemporaryDir Dir;
    const QString Text = ExportReport(B, Dir);
    QVERIFY2(!Text.isEmpty() && !Text.startsWith(QStringLiteral("ERROR")), qPrintable(Text));
    QVERIFY(Text.contains(QStringLiteral("Step test")));
    QVERIFY(Text.contains(QStringLiteral("Step 1: 0 -> 5000 at")));
    QVERIFY(Text.contains(QStringLiteral("Rise time 10-90 %")));
    QVERIFY(Text.contains(QStringLiteral("input and remote control back")));
  }
};

QTEST_MAIN(CommissioningReportTest)
#include "CommissioningReportTest.moc"
