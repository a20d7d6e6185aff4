// The about box: its texts, its links and the hidden input that opens the hidden options.
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>
#include <memory>

#include "app/ApplInfo.h"
#include "app/ui/AboutBox.h"
#include "app/ui/ApplOptions.h"
#include "app/ui/DesktopOpen.h"

using namespace vdx;
using namespace vdx::ui;

namespace {

// Runs Steps on the modal dialog on top once the event loop runs, unless Scope has gone by
// then. The steps must close it; a dialog still open afterwards is cancelled so a failed step
// cannot hang the test.
void WhenOpen(QObject* Scope, const std::function<void(QDialog&)>& Steps) {
  // The zero delay fires only once the modal dialog's own event loop runs, so this must be called
  // before the call that shows the dialog; Scope as the context object drops the call if Scope is
  // destroyed first.
  QTimer::singleShot(0, Scope, [Steps] {
    // The QPointer turns null if the steps delete the dialog, so the visibility check below is
    // then skipped.
    QPointer<QDialog> Dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    // QFAIL returns only from this lambda; the failure is recorded and the test then ends when the
    // modal call returns.
    if (!Dlg) QFAIL("no dialog is open");
    Steps(*Dlg);
    if (Dlg && Dlg->isVisible()) {
      // Rejecting ends the modal loop, so the test function gets control back and can report the
      // failure.
      Dlg->reject();
      QFAIL("the dialog is still open");
    }
  });
}

// Keys as the window system delivers them; '\b' is backspace.
void Type(QDialog& Dlg, const QString& Keys) {
  for (const QChar Char : Keys) {
    if (Char == '\b')
      QTest::keyClick(Dlg.windowHandle(), Qt::Key_Backspace);
    else
      QTest::keyClick(Dlg.windowHandle(), Char.toLatin1());
  }
}

// A missing label yields a text that names it, so a failed comparison shows which label is absent.
QString LabelText(QDialog& Dlg, const char* Name) {
  auto* Label = Dlg.findChild<QLabel*>(Name);
  return Label ? Label->text() : QString("<no label %1>").arg(Name);
}

}  // namespace

// The hidden-input and link tests rely on init giving each test a fresh TApplInfo, an empty
// FOpened and a new FScope.
class AboutBoxTest : public QObject {
  Q_OBJECT

  QTemporaryDir FFacts;
  // Rebuilt in init for each test from the files written in initTestCase.
  std::unique_ptr<TApplInfo> FInfo;
  // Every URL the box asked to open, in order; cleared in init.
  QList<QUrl> FOpened;
  // The handler that was set before, put back by cleanupTestCase.
  TOpenUrlHandler FPreviousOpen;
  std::unique_ptr<QObject> FScope;  // steps still pending when a test ends are dropped with it

  // Binds the steps to this test's scope, so cleanup drops any that never ran.
  void WhenOpen(const std::function<void(QDialog&)>& Steps) { ::WhenOpen(FScope.get(), Steps); }

 private slots:
  void initTestCase() {
    QVERIFY(FFacts.isValid());
    const auto Write = [this](const char* Name, const QByteArray& Text) {
      QFile File(FFacts.filePath(Name));
      // QVERIFY here returns only from the lambda; the failed check is still recorded.
      QVERIFY(File.open(QIODevice::WriteOnly));
      File.write(Text);
    };
    // showsTheTexts expects PRETTY_NAME, not NAME, at the start of the system info label.
    Write("os-release", "NAME=Testix\nPRETTY_NAME=\"Testix 7 (quiet)\"\n");
    // The label shows MemTotal as total and MemAvailable as free: 2097152 kB gives "Total Physical
    // Memory: 2097152 KB", 524288 kB gives "Free: 524288 KB".
    Write("meminfo", "MemTotal:        2097152 kB\nMemAvailable:     524288 kB\n");
    // URLs are recorded instead of being opened on the desktop, for the whole test case.
    FPreviousOpen = SetOpenUrlHandler([this](const QUrl& Url) {
      FOpened << Url;
      return true;
    });
  }

  void cleanupTestCase() { SetOpenUrlHandler(FPreviousOpen); }

  // The main window's set-up: brand applied, hidden input text set.
  void init() {
    TSysInfoSources Sources;
    Sources.OsRelease = {FFacts.filePath("os-release").toStdString()};
    Sources.MemInfo = FFacts.filePath("meminfo").toStdString();
    // No cpuinfo file is written, so this source names a file that does not exist.
    Sources.CpuInfo = FFacts.filePath("cpuinfo").toStdString();
    FInfo = std::make_unique<TApplInfo>(Sources);
    FInfo->ApplyBrand(BuildBrandRecord());
    // The hiddenInput rows type exactly this text, or variants of it, to test the match.
    FInfo->HiddenInputText = "/$KMTR";
    FOpened.clear();
    FScope = std::make_unique<QObject>();
  }

  // Destroying the scope discards steps still pending, so they cannot fire into the next test's
  // dialog.
  void cleanup() { FScope.reset(); }

  void showsTheTexts() {
    TAboutBox Box(*FInfo);
    const TBrandRecord& Brand = BuildBrandRecord();
    // The steps run inside ShowAboutBox below, while Box and Brand are still alive, so capturing
    // by reference is sound.
    WhenOpen([&](QDialog& Dlg) {
      QCOMPARE(LabelText(Dlg, "LabProdukt"), QString("KORVA/20"));
      QCOMPARE(LabelText(Dlg, "LabVersion"),
               "Version " + QString::fromStdString(FInfo->FormatVersion(vfLong)));
      // A value such as "Version 1.2.3 (Build: 45)" matches.
      QVERIFY(QRegularExpression(R"(^Version \d+\.\d+\.\d+ \(Build: \d+\)$)")
                  .match(LabelText(Dlg, "LabVersion"))
                  .hasMatch());
      QCOMPARE(LabelText(Dlg, "LabCopyRight"), QString::fromStdString(Brand.CopyRight));
      QCOMPARE(Dlg.findChild<QPlainTextEdit*>("MemoProduktDes")->toPlainText(),
               QString("Startup-Tool for digital control modules"));
      QStringList Address{QString::fromStdString(Brand.CompanyName)};
      for (const std::string& Line : Brand.Address) Address << QString::fromStdString(Line);
      QCOMPARE(LabelText(Dlg, "AdrLabel"), Address.join('\n'));
      QCOMPARE(LabelText(Dlg, "EMailLabel"), QString("mailto:service@example.com"));
      QCOMPARE(LabelText(Dlg, "WebLabel"), QString("https://www.example.com"));
      // Only the start is fixed because the build text after "(Build " comes from the running
      // system.
      QVERIFY(LabelText(Dlg, "LabelSysInfo").startsWith("Testix 7 (quiet)  (Build "));
      QCOMPARE(LabelText(Dlg, "LabelMemInfo"),
               QString("Total Physical Memory: 2097152 KB  Free: 524288 KB"));
      QVERIFY(!Dlg.findChild<QLabel*>("CompanyLogo")->pixmap().isNull());
      // Equal minimum and maximum sizes leave the user no way to resize the box.
      QCOMPARE(Dlg.minimumSize(), Dlg.maximumSize());  // sized to its content, fixed
      Dlg.findChild<QPushButton*>("BtnOk")->click();
    });
    // Closing with OK makes ShowAboutBox return true.
    QVERIFY(Box.ShowAboutBox());
  }

  void linksOpenOnTheDesktop_data() {
    QTest::addColumn<QString>("Label");
    QTest::addColumn<QUrl>("Target");
    QTest::newRow("e-mail") << "EMailLabel" << QUrl("mailto:service@example.com");
    QTest::newRow("web") << "WebLabel" << QUrl("https://www.example.com");
  }

  void linksOpenOnTheDesktop() {
    QFETCH(QString, Label);
    QFETCH(QUrl, Target);
    TAboutBox Box(*FInfo);
    WhenOpen([&](QDialog& Dlg) {
      auto* Link = Dlg.findChild<QLabel*>(Label);
      QVERIFY(Link);
      QTest::mouseClick(Link, Qt::LeftButton);
      // The label must open its target without ending the dialog's modal loop.
      QVERIFY(Dlg.isVisible());  // a click does not close the box
      Dlg.accept();
    });
    Box.ShowAboutBox();
    // Exactly one URL is opened per click, and it is the label's own target.
    QCOMPARE(FOpened, QList<QUrl>{Target});
  }

  // Typing the hidden text opens the options; checking "Xavo" there raises the state change.
  void hiddenInput_data() {
    QTest::addColumn<QString>("Keys");
    QTest::addColumn<bool>("Opens");
    QTest::newRow("exact text") << "/$KMTR" << true;
    // A stray key before the text spoils the match for this whole opening.
    QTest::newRow("a wrong key first") << "x/$KMTR" << false;
    QTest::newRow("letter case counts") << "/$kmtr" << false;
    // Backspace counts as a key of its own, so "X" followed by backspace breaks the sequence.
    QTest::newRow("backspace does not correct a typo") << "/$KX\bMTR" << false;
  }

  void hiddenInput() {
    QFETCH(QString, Keys);
    QFETCH(bool, Opens);
    TApplOptions Options;
    // Added first, "Xavo" gets index 0 and id 0, which the expected event below checks.
    Options.AddOption("Xavo");
    Options.AddOption("Halden Vers");
    QStringList Changes;
    // The handler formats the name, index, id and the option's state as it is when the event is
    // raised.
    Options.OnOptionStateChanged = [&](TApplOptions& Sender, const QString& Name, int Index,
                                       int Id) {
      Changes << QString("%1 %2 %3 %4")
                     .arg(Name)
                     .arg(Index)
                     .arg(Id)
                     .arg(Sender.Options()[Index].Enabled);
    };
    TAboutBox Box(*FInfo);
    // With options set, the hidden input opens their dialog instead of raising OnHiddenOptSetReq.
    Box.SetApplOptions(&Options);
    bool OptionsShown = false;
    WhenOpen([&](QDialog& About) {
      Type(About, Keys);  // (delivering keys runs the event loop: schedule what follows after)
      // When the hidden input matched, the box has already closed itself, so OK is clicked only
      // when it is still open.
      if (About.isVisible()) About.findChild<QPushButton*>("BtnOk")->click();
      if (Opens)
        WhenOpen([&](QDialog& OptionsDlg) {
          auto* List = OptionsDlg.findChild<QListWidget*>("ChkLBox");
          QVERIFY(List);
          OptionsShown = true;
          QCOMPARE(OptionsDlg.windowTitle(), QString("Options"));
          QCOMPARE(List->count(), 2);
          QCOMPARE(List->item(0)->text(), QString("Xavo"));
          QCOMPARE(List->item(1)->text(), QString("Halden Vers"));
          QCOMPARE(List->item(0)->checkState(), Qt::Unchecked);
          List->item(0)->setCheckState(Qt::Checked);
          OptionsDlg.findChild<QPushButton*>("BtnOk")->click();
        });
    });
    // The box returns false when the hidden input closed it and true when OK closed it.
    QCOMPARE(Box.ShowAboutBox(), !Opens);
    QCOMPARE(OptionsShown, Opens);
    // "Xavo 0 0 1" reads: name Xavo, index 0, id 0, enabled 1.
    QCOMPARE(Changes, Opens ? QStringList{"Xavo 0 0 1"} : QStringList{});
    QCOMPARE(Options.IsEnabled("Xavo"), Opens);
  }

  void aWrongStartNeedsTheBoxOpenedAgain() {
    TAboutBox Box(*FInfo);
    int Requests = 0;
    Box.OnHiddenOptSetReq = [&](TAboutBox& Sender) {
      QCOMPARE(&Sender, &Box);
      ++Requests;
    };
    WhenOpen([&](QDialog& About) {
      // The second '/' spoils the first attempt, and the full text typed after it within the same
      // opening is not matched.
      Type(About, "//$KMTR/$KMTR");
      About.accept();
    });
    QVERIFY(Box.ShowAboutBox());
    QCOMPARE(Requests, 0);
    // The steps do not close the box; only a matching hidden input can, or WhenOpen rejects it and
    // the test fails.
    WhenOpen([&](QDialog& About) { Type(About, "/$KMTR"); });
    QVERIFY(!Box.ShowAboutBox());
    QCOMPARE(Requests, 1);
  }

  // Without options (never set, or destroyed since) the request event is raised instead.
  void destroyedOptionsAreForgotten() {
    TAboutBox Box(*FInfo);
    auto Options = std::make_unique<TApplOptions>();
    Box.SetApplOptions(Options.get());
    // Destroying the options clears the box's pointer to them, as the next check shows.
    Options.reset();
    QCOMPARE(Box.ApplOptions(), nullptr);
    int Requests = 0;
    Box.OnHiddenOptSetReq = [&](TAboutBox&) { ++Requests; };
    WhenOpen([&](QDialog& About) { Type(About, "/$KMTR"); });
    QVERIFY(!Box.ShowAboutBox());
    QCOMPARE(Requests, 1);
  }
};

QTEST_MAIN(AboutBoxTest)
#include "AboutBoxTest.moc"
