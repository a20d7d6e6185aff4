// The parameter file workflows of the main window against a virtual module: export and
// import through the two buttons, offline data, and the messages and questions on the way.
#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include "MainWindowFixture.h"
#include "TestPaths.h"
#include "base/ui/GettextTranslator.h"
#include "live/ui/SaveScopeDataDlg.h"
#include "live/ui/ScopePage.h"
#include "params/ui/ParamList.h"

using namespace vdx;
using namespace vdx::ui;
using namespace vdx::testing;

namespace {

QString ReadText(const QString& Path) {
  QFile File(Path);
  return File.open(QIODevice::ReadOnly) ? QString::fromLatin1(File.readAll()) : QString();
}

// Writes the text as Latin-1, the same encoding ReadText reads, so a read, replace and write round
// trip keeps every byte. A failing QVERIFY here only returns from this helper: the test is marked
// failed, but the caller goes on.
void WriteText(const QString& Path, const QString& Text) {
  QFile File(Path);
  QVERIFY(File.open(QIODevice::WriteOnly));
  File.write(Text.toLatin1());
}

// Finds the push button by object name among the form's children; a wrong name fails the test
// instead of dereferencing null. click() runs the slot at once, so any answers for dialogs and
// messages must be queued before the call.
void Click(TMainWindowFixture& B, const char* Button) {
  auto* Found = B.Form->findChild<QPushButton*>(QString::fromLatin1(Button));
  QVERIFY(Found);
  Found->click();
}

// Picks the first entry of the module selection dialog once it is open.
void ChooseFirstModuleWhenAsked(QObject* Context) {
  // The zero-delay shot runs from the event loop, after the next call has opened the modal
  // selection dialog and entered that dialog's own loop. With Context as receiver, the shot is
  // dropped if the form is gone first.
  QTimer::singleShot(0, Context, [] {
    auto* Dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    QVERIFY(Dlg);
    auto* List = Dlg->findChild<QListWidget*>();
    // At least one module must be offered. Row 0 becomes the choice before accept() closes the
    // dialog as accepted.
    QVERIFY(List && List->count() > 0);
    List->setCurrentRow(0);
    Dlg->accept();
  });
}

}  // namespace

// Each slot builds its own window fixture, file-dialog log and temporary folder. The file-dialog
// answers must be pushed before the click that asks for them, and they are taken in order.
class MainFormFilesTest : public QObject {
  Q_OBJECT

 private slots:
  // Only the lower-case extensions .vdx and .par are written; a .txt or .VDX name is expected to
  // leave no file and no message.
  void exportThroughTheUploadButton_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("written");
    QTest::newRow("command list file") << "set.vdx" << true;
    QTest::newRow("legacy file") << "set.par" << true;
    QTest::newRow("other extension") << "set.txt" << false;
    QTest::newRow("upper-case extension") << "set.VDX" << false;
  }
  void exportThroughTheUploadButton() {
    QFETCH(QString, name);
    QFETCH(bool, written);
    TMainWindowFixture B;
    TFileDialogLog Dialogs;
    QTemporaryDir Folder;
    const QString File = Folder.filePath(name);
    Dialogs.Answers.push_back(File);
    B.Identify();
    Click(B, "BBtnUpload");

    // Exactly one save dialog is asked for. ConfirmOverwrite is off, because the window asks its
    // own overwrite question (see overwriteQuestionOnExport).
    QCOMPARE(Dialogs.Requests.size(), size_t(1));
    const TFileDialogRequest& R = Dialogs.Requests[0];
    QCOMPARE(R.Kind, TFileDialogRequest::fdSave);
    QVERIFY(!R.ConfirmOverwrite);
    // The preselected filter is the .vdx one, also in the rows that answer with a .par name.
    QCOMPARE(R.Filters[R.SelectedFilter], "Modulparameter *.vdx (new) (*.vdx)");
    QCOMPARE(QFile::exists(File), written);
    if (!written) {
      QVERIFY(B.Messages.Entries.empty());
      return;
    }
    // Success is told by a single information message that quotes the full path.
    QCOMPARE(B.Messages.Texts(), QStringList{"Data saved in \"" + File + "\""});
    QCOMPARE(B.Messages.Entries[0].Kind, TMessageKind::Information);
    // The exported text carries KV20DEMO, the same text that fileOfAnotherModule replaces to fake
    // another module.
    QVERIFY(ReadText(File).contains("KV20DEMO"));
    // The next dialog starts in the folder just used.
    QCOMPARE(QString::fromStdString(TApplIni().ReadString("Application", "ParaFilePath", "")),
             Folder.path() + "/");
  }

  // No export saves what an identification that did not finish left (empty values, no module
  // ID), and a file that cannot be written says why: in the status bar, as the flow has no
  // message on failure, in the language of the tool's own texts.
  void exportNotSaved_data() {
    // The message column may hold %1, which exportNotSaved replaces with the file's full path.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("module");  // "killed" while its values are read, "silent" to a
                                          // second identification, else taken
    QTest::addColumn<QByteArray>("language");
    QTest::addColumn<QString>("message");  // %1: the file
    const QString NoModule = "Not saved: no module is identified";
    const QString Incomplete =
        "Not saved: the module's data are incomplete: its identification failed or was broken "
        "off";
    const QString NoFolder = "Not saved: cannot write %1: No such file or directory";
    // A drop while CURRENT is read leaves no identified module at all. The silent rows instead
    // keep a module whose data are incomplete.
    QTest::newRow("killed, vdx") << "set.vdx"
                                 << "killed" << QByteArray("en") << NoModule;
    QTest::newRow("killed, par") << "set.par"
                                 << "killed" << QByteArray("en") << NoModule;
    QTest::newRow("silent, vdx") << "set.vdx"
                                 << "silent" << QByteArray("en") << Incomplete;
    QTest::newRow("silent, par") << "set.par"
                                 << "silent" << QByteArray("en") << Incomplete;
    // The subfolder "none" does not exist in the temporary folder, so the write fails and the
    // system's error text follows the file name.
    QTest::newRow("no folder, vdx") << "none/set.vdx"
                                    << "" << QByteArray("en") << NoFolder;
    QTest::newRow("no folder, par") << "none/set.par"
                                    << "" << QByteArray("en") << NoFolder;
    // The only non-English row: it checks that the status text comes from the gettext catalogue
    // under BinDir()/locale, chosen through LANGUAGE.
    QTest::newRow("silent, German")
        << "set.vdx"
        << "silent" << QByteArray("de")
        << "Nicht gespeichert: die Daten des Moduls sind unvollständig: seine Identifizierung "
           "schlug fehl oder wurde abgebrochen";
  }
  void exportNotSaved() {
    QFETCH(QString, name);
    QFETCH(QString, module);
    QFETCH(QByteArray, language);
    QFETCH(QString, message);
    // The old LANGUAGE value is saved here and put back right after the status text is read,
    // before any check can return early and leave it changed for later slots.
    const QByteArray LanguageBefore = qgetenv("LANGUAGE");
    qputenv("LANGUAGE", language);
    // The translator is built after LANGUAGE is set, so it loads that language, and it lives until
    // the end of the slot.
    const TGettextTranslator Translator(QString::fromStdString(BinDir() + "/locale"));
    TMainWindowFixture B;
    TFileDialogLog Dialogs;
    QTemporaryDir Folder;
    const QString File = Folder.filePath(name);
    // The drop must be armed before Identify, so that the identification breaks while the module's
    // values are read.
    if (module == "killed") B.Sim.Module.SetDropAt("CURRENT");
    B.Identify();
    // The first identification succeeds. A second one, called directly on the protocol while the
    // module is silent, must fail and leave the module's data marked invalid.
    if (module == "silent") {
      B.Sim.Module.SetFault(sim::TSimFault::Silence);
      std::string Id;
      QVERIFY(!B.Form->ModProt().Identify(Id));
    }
    // The data stay valid only in the rows with an empty module column, the missing-folder ones.
    QCOMPARE(B.Form->ModProt().ModuleDataValid(), module.isEmpty());
    // Clearing drops the messages from identification, so the emptiness check below sees only the
    // export's messages.
    B.Messages.Clear();
    Dialogs.Answers.push_back(File);
    Click(B, "BBtnUpload");
    const QString Shown = B.Form->StatusText(spMessage);
    qputenv("LANGUAGE", LanguageBefore);
    QVERIFY(!QFile::exists(File));
    QVERIFY(B.Messages.Entries.empty());
    // For example, the row "no folder, vdx" expects "Not saved: cannot write <temporary
    // folder>/none/set.vdx: No such file or directory".
    QCOMPARE(Shown, message.contains("%1") ? message.arg(File) : message);
    // Data that are refused anyway are refused before a file name is asked for.
    QCOMPARE(int(Dialogs.Requests.size()), module.isEmpty() ? 1 : 0);
  }

  void importThroughTheDownloadButton_data() {
    QTest::addColumn<bool>("identified");
    QTest::addColumn<QString>("name");
    // "x" and "garbage" are written as the file itself. An empty value means the file is first
    // exported through BBtnUpload.
    QTest::addColumn<QString>("content");  // empty: a file exported from the module
    QTest::addColumn<QStringList>("messages");
    const QString NotUsable = "The selected file is not correct or empty!";
    // The .vdx and .par paths answer with differently worded messages, and both are compared
    // exactly.
    QTest::newRow("vdx, no module") << false << "a.vdx"
                                    << "x" << QStringList{"It was no module identified!"};
    QTest::newRow("par, no module") << false << "a.par"
                                    << "x" << QStringList{"It was no modul identified!"};
    QTest::newRow("vdx, not usable") << true << "a.vdx"
                                     << "garbage" << QStringList{NotUsable};
    QTest::newRow("par, not usable") << true << "a.par"
                                     << "garbage" << QStringList{NotUsable};
    QTest::newRow("vdx, round trip") << true << "a.vdx"
                                     << "" << QStringList{};
    QTest::newRow("par, round trip") << true << "a.par"
                                     << "" << QStringList{};
  }
  void importThroughTheDownloadButton() {
    QFETCH(bool, identified);
    QFETCH(QString, name);
    QFETCH(QString, content);
    QFETCH(QStringList, messages);
    TMainWindowFixture B;
    TFileDialogLog Dialogs;
    QTemporaryDir Folder;
    const QString File = Folder.filePath(name);
    if (identified) B.Identify();
    // CURRENT is read before any export, so the round-trip rows can check that the import restored
    // it.
    const std::string Exported = B.Sim.Module.ParameterValue("CURRENT");
    // After the round-trip export, its "Data saved" message is cleared so that the expected list
    // holds only the import's messages.
    if (content.isEmpty()) {
      Dialogs.Answers.push_back(File);
      Click(B, "BBtnUpload");
      B.Messages.Clear();
      // Changed on the module after the export; the import brings the exported value back.
      B.Sim.Module.SetParameterValue("CURRENT", Exported == "2000" ? "2100" : "2000");
    } else {
      // For the other rows the file's content is written directly, and no export takes place.
      WriteText(File, content);
    }
    Dialogs.Answers.push_back(File);
    // The import goes through BBtnDownload2; fileOfAnotherModule and the legacy tests use
    // BBtnDownload.
    Click(B, "BBtnDownload2");
    QCOMPARE(B.Messages.Texts(), messages);
    // For example, an exported 2000 is changed to 2100 on the module, and the import must bring
    // back 2000.
    if (content.isEmpty()) QCOMPARE(B.Sim.Module.ParameterValue("CURRENT"), Exported);
    // The folder is remembered in every case.
    QCOMPARE(QString::fromStdString(TApplIni().ReadString("Application", "ParaFilePath", "")),
             Folder.path() + "/");
  }

  void fileOfAnotherModule_data() {
    QTest::addColumn<bool>("chooseOther");
    QTest::newRow("declined") << false;
    QTest::newRow("other module's data taken") << true;
  }
  void fileOfAnotherModule() {
    QFETCH(bool, chooseOther);
    TMainWindowFixture B;
    TFileDialogLog Dialogs;
    QTemporaryDir Folder;
    const QString File = Folder.filePath("other.vdx");
    // The ID line of a test-data command list is swapped, so the file names a module other than
    // the identified one.
    QString Content = ReadText(QString::fromStdString(TestDataDir() + "/vdx/apply_values.vdx"));
    Content.replace("KV20DEMO, V2.14, SN004711, 2026", "KV20OTHER, V1.00, SN000001, 2020");
    WriteText(File, Content);
    B.Identify();
    Dialogs.Answers.push_back(File);
    // Ok answers the compatibility question by asking to load other data; Cancel declines it.
    B.Messages.Answers = {chooseOther ? QMessageBox::Ok : QMessageBox::Cancel};
    // The selection dialog opens only after Ok, so the helper is armed only then.
    if (chooseOther) ChooseFirstModuleWhenAsked(B.Form.get());
    Click(B, "BBtnDownload");

    // Both rows give at least the question and a final message.
    QVERIFY(B.Messages.Entries.size() >= 2);
    QCOMPARE(B.Messages.Entries[0].Text,
             "The selected file do not include 100% compatible module data (please check it "
             "after loading)! Do you want try to load other data?");
    QCOMPARE(B.Messages.Entries[0].Buttons, TMessageButtons::OkCancel);
    const TMessageLog::TEntry& Last = B.Messages.Entries.back();
    if (!chooseOther) {
      QCOMPARE(Last.Kind, TMessageKind::Warning);
      QCOMPARE(Last.Text,
               "The selected file is not 100 % compatible to the identified module "
               "(please check it after loading!");
    } else {
      // Names the module does not have are told in one message, the out-of-range value the
      // module refused in the next.
      QVERIFY(B.Messages.Entries.size() >= 3);
      // The second-to-last entry lists the unknown commands, with GONE followed by a line break.
      const TMessageLog::TEntry& Missing = B.Messages.Entries[B.Messages.Entries.size() - 2];
      QCOMPARE(Missing.Kind, TMessageKind::Error);
      QVERIFY2(Missing.Text.startsWith("The commands ") && Missing.Text.contains("GONE\n") &&
                   Missing.Text.endsWith(" are not valid!"),
               qPrintable(Missing.Text));
      QCOMPARE(Last.Kind, TMessageKind::Error);
      // The last message names RA, whose out-of-range value the module refused.
      QCOMPARE(Last.Text, "The module refused or did not answer: RA");
    }
  }

  void legacyFileOfAnotherModuleAsks_data() {
    QTest::addColumn<bool>("load");
    QTest::newRow("Yes loads it") << true;
    QTest::newRow("No keeps the module") << false;
  }
  void legacyFileOfAnotherModuleAsks() {
    QFETCH(bool, load);
    TMainWindowFixture B;
    TFileDialogLog Dialogs;
    QTemporaryDir Folder;
    const QString File = Folder.filePath("other.par");
    B.Identify();
    Dialogs.Answers.push_back(File);
    Click(B, "BBtnUpload");
    // An exported .par is rewritten in place with another module's ID, so the module ID check
    // fails while the parameter section stays usable.
    WriteText(File, ReadText(File).replace("KV20DEMO", "KV20OTHR"));
    B.Messages.Clear();
    // Clearing the module's received commands lets Heard() below reflect only the import.
    B.Sim.Module.ClearReceivedCommands();
    B.Messages.Answers = {load ? QMessageBox::Yes : QMessageBox::No};
    Dialogs.Answers.push_back(File);
    Click(B, "BBtnDownload");
    QCOMPARE(B.Messages.Texts(),
             QStringList{"The selected file is not 100 % compatible to the identified module "
                         "(please check it after loading! Do you want to load it?"});
    QCOMPARE(B.Messages.Entries[0].Buttons, TMessageButtons::YesNo);
    // Yes sends commands to the module; No sends none.
    QCOMPARE(B.Sim.Heard().isEmpty(), !load);
  }

  // Loaded all the same, a legacy file of another module that holds no parameter section is
  // told as not usable, not passed over.
  void legacyFileOfAnotherModuleLoadedAllTheSameCanFail() {
    TMainWindowFixture B;
    TFileDialogLog Dialogs;
    QTemporaryDir Folder;
    const QString File = Folder.filePath("other.par");
    // The first line names another module, and no parameter section follows, so loading after Yes
    // must fail.
    WriteText(File, "KV20OTHR,1,2,3\r\nno section\r\nhere\r\n");
    B.Identify();
    B.Messages.Answers = {QMessageBox::Yes};
    Dialogs.Answers.push_back(File);
    Click(B, "BBtnDownload");
    // The compatibility question comes first and the not-usable notice second, both as separate
    // messages.
    QCOMPARE(B.Messages.Texts(),
             (QStringList{"The selected file is not 100 % compatible to the identified module "
                          "(please check it after loading! Do you want to load it?",
                          "The selected file is not correct or empty!"}));
  }

  void overwriteQuestionOnExport_data() {
    QTest::addColumn<bool>("overwrite");
    QTest::newRow("OK") << true;
    QTest::newRow("Cancel") << false;
  }
  void overwriteQuestionOnExport() {
    QFETCH(bool, overwrite);
    TMainWindowFixture B;
    TFileDialogLog Dialogs;
    QTemporaryDir Folder;
    const QString File = Folder.filePath("set.vdx");
    B.Identify();
    // The first answer serves the export through BBtnUpload and the second serves BBtnUpload2.
    // Both name the same file, so the second export finds existing data.
    Dialogs.Answers = {File, File};
    Click(B, "BBtnUpload");
    B.Messages.Clear();
    B.Messages.Answers = {overwrite ? QMessageBox::Ok : QMessageBox::Cancel};
    Click(B, "BBtnUpload2");
    // The question quotes the module's ID text as the simulated module reports it.
    const QString Question = "Do you want to overwrite the existing data for the module: " +
                             QString::fromStdString(B.Sim.Module.IdText()) + " ?";
    QStringList Expected{Question};
    // Only OK leads on to the save and its confirmation message.
    if (overwrite) Expected << "Data saved in \"" + File + "\"";
    QCOMPARE(B.Messages.Texts(), Expected);
    QCOMPARE(B.Messages.Entries[0].Kind, TMessageKind::Warning);
  }

  void fileDialogsStartInAWritableFolder_data() {
    QTest::addColumn<bool>("writable");
    QTest::newRow("the tool's folder") << true;
    QTest::newRow("documents, the tool's folder not writable") << false;
  }
  // HOME is pointed at a temporary folder with a Documents subfolder, so the fallback folder is
  // known. HOME is restored before the checks.
  void fileDialogsStartInAWritableFolder() {
    QFETCH(bool, writable);
    QTemporaryDir Home, Tool;
    const QByteArray HomeBefore = qgetenv("HOME");
    qputenv("HOME", Home.path().toLocal8Bit());
    const QString Documents = Home.filePath(QStringLiteral("Documents"));
    QVERIFY(QDir().mkpath(Documents));
    TMainWindowFixture B;
    B.Identify();  // without a module's data no file name is asked for
    // The not-writable case uses a subfolder named "missing" that is never created; the trailing
    // slash is part of the folder string.
    B.Form->SetToolFolder(writable ? Tool.path().toStdString() + "/"
                                   : Tool.filePath("missing").toStdString() + "/");
    // The log is created after Identify, so only the four requests below are counted.
    TFileDialogLog Files;
    Click(B, "BBtnUpload");
    Control<QAction>(*B.Form, "OpenTerminalAct")->trigger();
    Control<QAction>(*B.Form, "SaveTerminalAct")->trigger();
    // The save dialog for scope data is modal. This shot clicks its file-name button, which adds
    // the fourth request, and then rejects the dialog so that the click below returns.
    QTimer::singleShot(0, B.Form.get(), [&B] {
      B.Form->ScopePage().SaveDataDlg().SBtnFilename->click();
      B.Form->ScopePage().SaveDataDlg().reject();
    });
    B.Form->ScopePage().Controls().SaveToFileButton->click();
    qputenv("HOME", HomeBefore);
    // Four requests: export, terminal open, terminal save and the scope file name.
    QCOMPARE(int(Files.Requests.size()), 4);
    for (const TFileDialogRequest& Request : Files.Requests)
      QCOMPARE(QDir(Request.Directory).absolutePath(), writable ? Tool.path() : Documents);
  }

  void offlineData() {
    TMainWindowFixture B;
    TFileDialogLog Dialogs;
    QTemporaryDir Folder;
    const QString Saved = Folder.filePath("offline.vdx");
    B.Identify();
    Dialogs.Answers.push_back(Saved);
    // Saving offline data offers a single filter, checked below.
    Control<QAction>(*B.Form, "MMISaveCmdList")->trigger();
    QCOMPARE(B.Messages.Texts(), QStringList{"Data saved in \"" + Saved + "\""});
    QCOMPARE(Dialogs.Requests.back().Filters, QStringList{"Offline Modulparameter (*.vdx)"});

    B.RunLinkAction(
        Control<QAction>(*B.Form, "ConnectAct"));  // offline data load with the port closed only
    // The load action must be enabled after the link action, or the trigger below would do
    // nothing.
    QVERIFY(Control<QAction>(*B.Form, "MMILoadOfflineCmdList")->isEnabled());
    Dialogs.Answers.push_back(Saved);
    Control<QAction>(*B.Form, "MMILoadOfflineCmdList")->trigger();
    // Loading restores the module ID, valid data and the page buttons without a link to the
    // module.
    QCOMPARE(B.Form->StatusText(spModuleId), QString::fromStdString(B.Sim.Module.IdText()));
    QVERIFY(B.Form->ModProt().ModuleDataValid());
    QVERIFY(Control<QToolButton>(*B.Form, "SBtnMonitor")->isEnabled());
    QVERIFY(Control<QToolButton>(*B.Form, "SBtnScope")->isEnabled());
    QVERIFY(Control<QToolButton>(*B.Form, "SBtnPrint")->isEnabled());
    // The monitor page works on offline data too.
    Control<QAction>(*B.Form, "ShowMonitorAct")->trigger();
    QCOMPARE(B.Form->CurrentPage(), mpMonitor);

    // A file that is no command list file clears the module ID panel.
    const QString Broken = Folder.filePath("broken.vdx");
    // Loading a file that is not a command list empties the module ID panel again.
    WriteText(Broken, "not xml");
    Dialogs.Answers.push_back(Broken);
    Control<QAction>(*B.Form, "MMILoadOfflineCmdList")->trigger();
    QCOMPARE(B.Form->StatusText(spModuleId), QString());
  }

  // Offline, an edit confirmed in the grid changes the value, shows in its row and is kept by
  // "Save Offline Data"; nothing goes to the module.
  void offlineEditIsSavedWithTheOfflineData() {
    TMainWindowFixture B;
    TFileDialogLog Dialogs;
    QTemporaryDir Folder;
    const QString Saved = Folder.filePath("offline.vdx");
    B.Identify();
    Dialogs.Answers.push_back(Saved);
    Control<QAction>(*B.Form, "MMISaveCmdList")->trigger();
    // As in offlineData, the link action runs before the offline load, which needs a closed port.
    B.RunLinkAction(Control<QAction>(*B.Form, "ConnectAct"));
    Dialogs.Answers.push_back(Saved);
    Control<QAction>(*B.Form, "MMILoadOfflineCmdList")->trigger();
    QVERIFY(B.Form->ModProt().ModuleDataValid());

    vdx::ui::TVDXParamList& Grid = B.Form->ParamList();
    int Row = 0;
    while (Grid.RowCommand(Row) && Grid.RowCommand(Row)->Name != "RA") ++Row;
    auto* Ra = dynamic_cast<vdx::TModNumParaCmd*>(Grid.RowCommand(Row));
    QVERIFY(Ra);
    const std::string Before = B.Sim.Module.ParameterValue("RA");
    // The value is set on the command directly, as the input dialog's OK would do, and the grid
    // then handles the send request.
    Ra->Val = 4321;
    Grid.OnCmdSendRequest(Grid, Ra);  // what the input dialog's OK leads to
    // Column 1 shows the new value, trimmed of padding.
    QCOMPARE(Grid.ParamGrid()->item(Row, 1)->text().trimmed(), QString("4321"));
    // Offline, the edit must not reach the module, so the module's value is unchanged.
    QCOMPARE(B.Sim.Module.ParameterValue("RA"), Before);

    // The edit is saved into the same file and reloaded, and the reloaded command list must hold
    // 4321.
    Dialogs.Answers.push_back(Saved);
    Control<QAction>(*B.Form, "MMISaveCmdList")->trigger();
    Dialogs.Answers.push_back(Saved);
    Control<QAction>(*B.Form, "MMILoadOfflineCmdList")->trigger();
    auto* Reloaded = dynamic_cast<vdx::TModNumParaCmd*>(B.Form->ModProt().CmdList().FindCtrl("RA"));
    QVERIFY(Reloaded);
    QCOMPARE(Reloaded->Val, 4321);
  }
};

// QTEST_MAIN creates the application and runs every private slot, with each data row as its own
// run. The moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(MainFormFilesTest)
#include "MainFormFilesTest.moc"
