// The parameter page's file actions on their own, on a protocol component without a link:
// a command list file loaded offline, exported to both formats and imported again; data that
// are not to be saved refused before a name is asked for; a cancelled dialog does nothing.
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "TestPaths.h"
#include "UiFixture.h"
#include "comm/ModCommProt.h"
#include "params/ParameterFiles.h"
#include "params/ui/ParameterFileActions.h"

using namespace vdx;
using namespace vdx::testing;
using TOfflineLoad = ui::TParameterFileActions::TOfflineLoad;

namespace {

// The actions on a component of their own; their dialogs start in a temporary folder, and
// what they report is collected.
struct TActionsFixture {
  TMessageLog Messages;
  TFileDialogLog Dialogs;
  QTemporaryDir Folder;
  TVDXModCommProt Prot;
  TParameterFiles Files{Prot};
  QStringList Used;
  QStringList Status;
  ui::TParameterFileActions Actions{
      Files, ui::TParameterFileActions::TContext{nullptr, [this] { return Folder.path(); },
                                                 [this](const QString& Name) { Used << Name; },
                                                 [this](const QString& Text) { Status << Text; },
                                                 [] { return false; }}};
};

const QString Sample = QString::fromStdString(TestDataDir() + "/vdx/golden_sample.vdx");

}  // namespace

class ParameterFileActionsTest : public QObject {
  Q_OBJECT

 private slots:
  void offlineDataExportedAndImported() {
    TActionsFixture F;
    F.Dialogs.Answers = {Sample};
    QCOMPARE(F.Actions.LoadOffline(), TOfflineLoad::Loaded);
    QCOMPARE(F.Dialogs.Requests[0].Directory, F.Folder.path());
    QVERIFY(F.Prot.ModuleDataValid());

    for (const QString Name : {"set.par", "set.vdx"}) {
      const QString File = F.Folder.filePath(Name);
      F.Dialogs.Answers = {File};
      F.Messages.Clear();
      F.Actions.Export();
      QVERIFY2(QFile::exists(File), qPrintable(File));
      QCOMPARE(F.Messages.Texts(), QStringList{"Data saved in \"" + File + "\""});

      F.Dialogs.Answers = {File};
      F.Messages.Clear();
      F.Actions.Import();
      QVERIFY2(F.Messages.Entries.empty(), qPrintable(F.Messages.Texts().join('\n')));
      QCOMPARE(F.Used.back(), File);
    }
    QVERIFY(F.Status.isEmpty());
  }

  void nothingToSaveIsRefusedBeforeAName() {
    TActionsFixture F;
    F.Actions.Export();
    F.Actions.SaveOffline();
    QVERIFY(F.Dialogs.Requests.empty());
    QCOMPARE(F.Status, (QStringList{"Not saved: no module is identified",
                                    "Not saved: no module is identified"}));
  }

  // Comparing needs module data and a file that loads; each refusal is told in a box.
  void compareRefusals() {
    TActionsFixture F;
    F.Actions.Compare();
    QVERIFY(F.Dialogs.Requests.empty());
    QCOMPARE(F.Messages.Texts(), QStringList{"It was no module identified!"});

    F.Dialogs.Answers = {Sample};
    QCOMPARE(F.Actions.LoadOffline(), TOfflineLoad::Loaded);
    F.Messages.Clear();
    const QString Missing = F.Folder.filePath("missing.vdx");
    F.Dialogs.Answers = {Missing};
    F.Actions.Compare();
    QCOMPARE(F.Messages.Entries.size(), size_t(1));
    QVERIFY2(F.Messages.Texts()[0].contains(Missing), qPrintable(F.Messages.Texts()[0]));
    QCOMPARE(F.Used.back(), Missing);
  }

  void cancelledOrUnknownNamesDoNothing() {
    TActionsFixture F;
    QCOMPARE(F.Actions.LoadOffline(), TOfflineLoad::Cancelled);
    F.Dialogs.Answers = {Sample};
    QCOMPARE(F.Actions.LoadOffline(), TOfflineLoad::Loaded);
    const QString Text = F.Folder.filePath("set.txt");
    F.Dialogs.Answers = {Text};
    F.Actions.Export();
    QVERIFY(!QFile::exists(Text));
    QVERIFY(F.Messages.Entries.empty());
    QCOMPARE(F.Used, QStringList{Sample});
  }
};

QTEST_MAIN(ParameterFileActionsTest)
#include "ParameterFileActionsTest.moc"
