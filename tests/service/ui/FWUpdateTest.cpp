// The firmware update dialog against the virtual module's bootloader: the key page, step and
// short mode on both kinds of line, leaving the bootloader whichever way the dialog is closed,
// nothing reaching the module while the file goes out, a failed parameter backup, the restore
// at a detected rate, a module found waiting in its bootloader, damaged files refused when they
// are chosen, and a line lost while the file goes out. The main window's classic update through
// the terminal.
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <QtTest>
#include <functional>
#include <map>

#include "MainWindowFixture.h"
#include "TestPaths.h"
#include "app/ToolSettings.h"
#include "app/ui/OptionsDlg.h"
#include "comm/ModCommProt.h"
#include "service/ui/FWUpdateDlg.h"

using namespace vdx;
using namespace vdx::testing;
using ui::TFWUpdateDlg;

namespace {

QString Firmware() { return QString::fromStdString(TestDataDir() + "/KV20FW.s19"); }

// One S-record of type S1 at Address with Data, checksum computed.
QByteArray S1(int Address, const QByteArray& Data) {
  QByteArray Bytes;
  Bytes.append(char(Data.size() + 3));
  Bytes.append(char(Address >> 8));
  Bytes.append(char(Address & 0xFF));
  Bytes.append(Data);
  unsigned Sum = 0;
  for (char C : Bytes) Sum += static_cast<unsigned char>(C);
  Bytes.append(char(~Sum & 0xFF));
  return "S1" + Bytes.toHex().toUpper();
}

// A sound file of Records data records; Damaged > 0 spoils the checksum of that line.
QString WriteFirmware(const QTemporaryDir& Dir, int Records, int Damaged = 0) {
  QByteArray Text = "S00600004844521B\r\n";
  for (int I = 0; I < Records; ++I) {
    QByteArray Line = S1(0x1000 + I * 16, QByteArray(16, char(I)));
    if (I + 2 == Damaged) Line[Line.size() - 1] = Line.endsWith('0') ? '1' : '0';
    Text += Line + "\r\n";
  }
  Text += "S9031000EC\r\n";
  const QString Name = Dir.filePath(QStringLiteral("fw%1-%2.s19").arg(Records).arg(Damaged));
  QFile File(Name);
  if (!File.open(QIODevice::WriteOnly)) return {};
  File.write(Text);
  return Name;
}

sim::TSimOptions Line(bool HalfDuplex) {
  sim::TSimOptions Options;
  Options.HalfDuplex = HalfDuplex;
  Options.BaudRate = HalfDuplex ? 19200 : 9600;
  return Options;
}

const QString WaitText = QStringLiteral("Please wait: the step must end first.");

// The message of a damaged firmware file.
QString DamagedText(const QString& File, int Line, const QString& Reason) {
  return QStringLiteral(
             "The firmware file \"%1\" is damaged in line %2: %3. Nothing was sent to "
             "the module.")
      .arg(File)
      .arg(Line)
      .arg(Reason);
}

bool AnyLineContains(const QStringList& Lines, const QString& Part) {
  for (const QString& Line : Lines)
    if (Line.contains(Part)) return true;
  return false;
}

// The window on the module's line; the dialog prepared but not yet shown.
struct TFWBench : TMainWindowFixture {
  // Connected. Classic: the classic update's menu items are shown.
  explicit TFWBench(bool HalfDuplex = false, bool Classic = false)
      : TFWBench(Line(HalfDuplex), [HalfDuplex, Classic](TApplIni& Ini) {
          Ini.WriteInteger("Interface", "TranferMode", HalfDuplex ? 1 : 0);
          Ini.WriteBool("Xavo", "TermFWUpdate", Classic);
        }) {
    Connect();
  }
  // Not connected, no port chosen; Setup writes the settings before the window starts.
  TFWBench(sim::TSimOptions Options, const std::function<void(TApplIni&)>& Setup)
      : TMainWindowFixture(std::move(Options), [Setup] {
          TApplIni Ini;
          Setup(Ini);
        }) {}
  TFWUpdateDlg& Dlg() { return Form->FWUpdateDlg(); }
  const TFWUpdateDlg::TControls& C() { return Dlg().Controls(); }
  void Open(const QString& LastFile, bool ShortMode) {
    QVERIFY(Dlg().Prepare(&Form->ModProt(), LastFile, ShortMode));
    Dlg().show();
  }
  void Unlock() {
    QTest::keyClick(C().LBoxSecKeyInput, Qt::Key_F12, Qt::ControlModifier | Qt::ShiftModifier);
  }
  // Runs the dialog modally from the menu item, as the user does; Steps run inside it, and the
  // dialog is closed afterwards when they left it open.
  void RunFromMenu(const std::function<void()>& Steps) {
    QTimer::singleShot(100, &Dlg(), [this, Steps] {
      Steps();
      if (Dlg().isVisible()) Dlg().reject();
    });
    Control<QAction>(*Form, "MMIFirmwareUpdate")->trigger();
  }
};

}  // namespace

class FWUpdateTest : public QObject {
  Q_OBJECT

 private slots:
  // Only F12 with exactly Ctrl and Shift opens page "Main"; any other key locks again.
  void keyPage() {
    TFWBench B;
    B.Open(QString(), false);
    QCOMPARE(B.C().NB->currentIndex(), int(TFWUpdateDlg::pgKey));
    QCOMPARE(B.C().LBoxSecKeyInput->item(2)->text(),
             QString(20, QLatin1Char(' ')) + QStringLiteral("please enter security key"));
    QTest::keyClick(B.C().LBoxSecKeyInput, Qt::Key_F12,
                    Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    QVERIFY(!B.C().BtnStart->isEnabled());
    QTest::keyClick(B.C().LBoxSecKeyInput, Qt::Key_F12, Qt::ControlModifier);
    QVERIFY(!B.C().BtnStart->isEnabled());
    B.Unlock();
    QVERIFY(B.C().BtnStart->isEnabled());
    QCOMPARE(B.C().NB->currentIndex(), int(TFWUpdateDlg::pgMain));
    QVERIFY(!B.C().BtnErase->isEnabled());
    QVERIFY(!B.C().BtnProgram->isEnabled());
  }

  void lastFileOffered_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("offered");
    QTest::newRow("existing .s19") << QStringLiteral("fw.s19") << true;
    QTest::newRow("capital extension") << QStringLiteral("FW.S19") << false;
    QTest::newRow("missing file") << QStringLiteral("gone.s19") << false;
  }
  // The stored file is offered only with ".s19" in small letters and when it exists; in short
  // mode it enables Program at once.
  void lastFileOffered() {
    QFETCH(QString, name);
    QFETCH(bool, offered);
    TFWBench B;
    QTemporaryDir Dir;
    const QString File = Dir.filePath(name);
    if (!name.startsWith(QStringLiteral("gone"))) QVERIFY(QFile::copy(Firmware(), File));
    B.Open(File, true);
    QCOMPARE(B.C().LEditFWFile->text(), offered ? File : QString());
    QCOMPARE(B.Dlg().FirmwareFile(), offered ? File : QString());
    QCOMPARE(B.C().BtnProgram->isEnabled(), offered);
  }

  void stepMode_data() {
    QTest::addColumn<bool>("halfDuplex");
    QTest::newRow("full duplex") << false;
    QTest::newRow("half duplex") << true;
  }
  // Start, a file, Erase, Program: Erase waits for a checked file, the module takes the file and
  // runs its application again, and "Cancel" becomes "Finish".
  void stepMode() {
    QFETCH(bool, halfDuplex);
    TFWBench B(halfDuplex);
    TFileDialogLog Dialogs;
    B.Open(QString(), false);
    B.Unlock();
    B.C().BtnStart->click();
    QVERIFY(B.C().ErrLabelStartUpdate->isHidden());
    QVERIFY(!B.C().BtnStart->isEnabled());
    QVERIFY(!B.C().BtnErase->isEnabled());  // no file yet: nothing is erased without one
    Dialogs.Answers = {Firmware()};
    B.C().SBtnSelFWFile->click();
    QCOMPARE(Dialogs.Requests.at(0).DefaultSuffix, QStringLiteral("s19"));
    QCOMPARE(B.C().LEditFWFile->text(), Firmware());
    QVERIFY(B.C().BtnErase->isEnabled());
    QVERIFY(!B.C().BtnProgram->isEnabled());  // not erased yet
    B.C().BtnErase->click();
    QVERIFY(B.C().BtnProgram->isEnabled());
    B.Sim.Module.ClearReceivedCommands();
    B.C().BtnProgram->click();
    QCOMPARE(B.C().BtnCancel->text(), QStringLiteral("Finish"));
    QVERIFY(B.C().BtnCancel->isEnabled());
    QVERIFY(B.C().ProgressBar->isHidden());
    // The application is back: "G" left the bootloader, "y" answered its question after the
    // firmware change, and the tool's "ID" followed.
    QTRY_COMPARE(B.Sim.Heard().last(), QStringLiteral("GyID\r"));
    B.C().BtnCancel->click();
    QVERIFY(!B.Dlg().isVisible());
    QVERIFY(B.Messages.Entries.empty());
  }

  void backupAndRestore_data() {
    QTest::addColumn<bool>("identified");
    QTest::newRow("module identified before") << true;
    QTest::newRow("module identified by Start") << false;
  }
  // "Start" first saves the module's parameters, identifying it when nobody did, and says
  // where; after "Finish" the restore button writes them into the module, whose firmware change
  // reset them.
  void backupAndRestore() {
    QFETCH(bool, identified);
    TFWBench B;
    TFileDialogLog Dialogs;
    B.Sim.Module.SetParameterValue("RA", "321");
    if (identified) B.RunLinkAction(Control<QAction>(*B.Form, "IdentifyAct"));
    B.Open(QString(), false);
    B.Unlock();
    Dialogs.Answers = {Firmware()};
    B.C().SBtnSelFWFile->click();
    QVERIFY(B.C().BackupInfoLabel->isHidden());
    B.C().BtnStart->click();
    QVERIFY(B.C().BtnErase->isEnabled());
    const QString Backups = B.Settings.Folder() + QStringLiteral("/backups/");
    const QString File = QString::fromStdString(B.Dlg().Backup().FileName);
    QVERIFY(B.C().BackupInfoLabel->isVisible());
    QVERIFY2(File.startsWith(Backups + QStringLiteral("KV20DEMO-")), qPrintable(File));
    QVERIFY(QFileInfo::exists(File));
    QCOMPARE(B.C().BackupInfoLabel->text(),
             QStringLiteral("Parameter backup saved in \"%1\"").arg(File));
    B.C().BtnErase->click();
    QVERIFY(B.C().BtnRestore->isHidden());
    B.C().BtnProgram->click();
    QCOMPARE(B.C().BtnCancel->text(), QStringLiteral("Finish"));
    QTRY_VERIFY(B.Sim.Heard().last().startsWith(QStringLiteral("Gy")));
    QVERIFY(B.Sim.Module.ParameterValue("RA") != "321");  // the new firmware's default
    QVERIFY(B.C().BtnRestore->isVisible());
    B.C().BtnRestore->click();
    QCOMPARE(B.Sim.Module.ParameterValue("RA"), std::string("321"));
    QCOMPARE(B.C().BackupInfoLabel->text(),
             QStringLiteral("Parameters restored from \"%1\"").arg(File));
    QVERIFY(!B.C().BtnRestore->isEnabled());
    QVERIFY(B.Messages.Entries.empty());
  }

  // The short update closes the dialog at once; the window then tells where the backup went.
  void shortModeTellsTheBackup() {
    TFWBench B;
    B.RunLinkAction(Control<QAction>(*B.Form, "IdentifyAct"));
    B.Form->OptionsDlg().Settings().SetLastFirmware(Firmware().toStdString());
    B.Form->OptionsDlg().Settings().SetSFWUpdate(true);
    QTimer::singleShot(100, [&] { B.C().BtnProgram->click(); });
    Control<QAction>(*B.Form, "MMIFirmwareUpdate")->trigger();
    QCOMPARE(B.Dlg().result(), int(QDialog::Accepted));
    QCOMPARE(B.Messages.Entries.size(), size_t(1));
    QCOMPARE(B.Messages.Entries[0].Kind, ui::TMessageKind::Information);
    QVERIFY(B.Messages.Entries[0].Text.startsWith(
        QStringLiteral("Parameter backup saved in \"%1\".\n")
            .arg(QString::fromStdString(B.Dlg().Backup().FileName))));
  }

  // One click does the whole update and closes the dialog.
  void shortMode() {
    QFETCH(bool, halfDuplex);
    TFWBench B(halfDuplex);
    B.Open(Firmware(), true);
    QVERIFY(B.C().BtnStart->isHidden());
    QVERIFY(B.C().BtnErase->isHidden());
    QVERIFY(B.C().BtnProgram->isEnabled());
    B.C().BtnProgram->click();
    QVERIFY(!B.Dlg().isVisible());
    QCOMPARE(B.Dlg().result(), int(QDialog::Accepted));
    QVERIFY(B.Messages.Entries.empty());
  }
  void shortMode_data() { stepMode_data(); }

  void cancelAfterStartLeavesTheBootloader_data() {
    QTest::addColumn<QString>("way");
    QTest::newRow("Cancel button") << QStringLiteral("Cancel");
    QTest::newRow("Esc") << QStringLiteral("Esc");
    QTest::newRow("close button") << QStringLiteral("close");
  }
  // Closing after "Start" leaves the bootloader with "G" and finds the application at the
  // fixed rate; closing before "Start" only closes. "Cancel", Esc (to the focused widget, as
  // typed) and the window's close button alike.
  void cancelAfterStartLeavesTheBootloader() {
    QFETCH(QString, way);
    TFWBench B;
    const auto CloseDialog = [&] {
      if (way == QStringLiteral("Cancel")) {
        B.C().BtnCancel->click();
      } else if (way == QStringLiteral("Esc")) {
        QWidget* Focused = B.Dlg().focusWidget();
        QTest::keyClick(Focused ? Focused : &B.Dlg(), Qt::Key_Escape);
      } else {
        B.Dlg().close();
      }
    };
    B.Open(QString(), false);
    B.Sim.Module.ClearReceivedCommands();
    CloseDialog();
    QVERIFY(!B.Dlg().isVisible());
    QTest::qWait(100);
    QVERIFY(B.Sim.Heard().isEmpty());

    B.Open(QString(), false);
    B.Unlock();
    B.C().BtnStart->click();
    QVERIFY(!B.C().BtnStart->isEnabled());
    QCOMPARE(B.Sim.Module.CurrentBaudRate(), 57600);  // the bootloader's rate
    B.Sim.Module.ClearReceivedCommands();
    CloseDialog();
    QVERIFY(!B.Dlg().isVisible());
    QCOMPARE(B.C().StatusInfoLabel->text(),
             QStringLiteral("Leaving the bootloader, waiting for the module..."));
    QCOMPARE(B.Form->ModProt().BaudRate(), mb9600);
    QCOMPARE(B.Sim.Module.CurrentBaudRate(), 9600);
    // "G" heard by the bootloader, "ID" by the application at its own rate.
    QTRY_COMPARE(B.Sim.Heard(), QStringList{QStringLiteral("GID\r")});
    QVERIFY(B.Messages.Entries.empty());
  }

  void silentModuleInShortMode_data() {
    QTest::addColumn<int>("fault");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("label");
    QTest::newRow("silent bootloader")
        << int(sim::TSimFault::SilentBootloader) << QStringLiteral("starting!")
        << QString::fromLatin1(StartFailedText);
    QTest::newRow("silent module")
        << int(sim::TSimFault::Silence) << QString()
        << QString::fromLatin1(StartFailedText) + QStringLiteral(
                                                      " No module answered on the port; "
                                                      "nothing was sent to it.");
  }
  // A module whose bootloader does not answer "BOOTLOADER", or that answers nothing at all: the
  // red label says so, the status still says how far it came ("starting!", or nothing), and
  // Program and Cancel are usable again.
  void silentModuleInShortMode() {
    QFETCH(int, fault);
    QFETCH(QString, status);
    QFETCH(QString, label);
    TFWBench B;
    B.Sim.Module.SetFault(static_cast<sim::TSimFault>(fault));
    B.Open(Firmware(), true);
    B.C().BtnProgram->click();
    QVERIFY(B.Dlg().isVisible());
    QVERIFY(B.C().ErrLabelStartUpdate->isVisible());
    QVERIFY2(B.C().ErrLabelStartUpdate->text().startsWith(label),
             qPrintable(B.C().ErrLabelStartUpdate->text()));
    QCOMPARE(B.C().StatusInfoLabel->isVisible() ? B.C().StatusInfoLabel->text() : QString(),
             status);
    QVERIFY(B.C().BtnProgram->isEnabled());
    QVERIFY(B.C().BtnCancel->isEnabled());
  }

  void damagedFileIsRefusedBeforeErasing_data() {
    QTest::addColumn<bool>("shortMode");
    QTest::newRow("short mode") << true;
    QTest::newRow("step mode") << false;
  }
  // A damaged stored file is not offered: the red status names the first bad line and its
  // fault, no message box interrupts the opening, and neither Program nor, after Start, Erase
  // can be used.
  void damagedFileIsRefusedBeforeErasing() {
    QFETCH(bool, shortMode);
    TFWBench B;
    QTemporaryDir Dir;
    const QString File = WriteFirmware(Dir, 5, 4);
    B.Open(File, shortMode);
    QVERIFY(!B.C().StatusInfoLabel->isHidden());
    QCOMPARE(B.C().StatusInfoLabel->text(), DamagedText(File, 4, QStringLiteral("checksum error")));
    QVERIFY(B.C().LEditFWFile->text().isEmpty());
    QVERIFY(B.Dlg().FirmwareFile().isEmpty());
    QVERIFY(B.Messages.Entries.empty());
    QVERIFY(!B.C().BtnProgram->isEnabled());
    if (shortMode) return;
    B.Unlock();
    B.C().BtnStart->click();
    QVERIFY(!B.C().BtnStart->isEnabled());  // in the bootloader
    QVERIFY(!B.C().BtnErase->isEnabled());
    QVERIFY(!B.C().BtnProgram->isEnabled());
  }

  void damagedFileChosenIsRefused_data() {
    const QByteArray Head = "S00E00004B56323020465720332E367A\r\n";
    const QByteArray Data = "S1131000A54DCA182530BB1D6D132CDED6237B2EAF\r\n";
    const QByteArray End = "S9031000EC\r\n";
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("reason");
    QTest::newRow("bad checksum") << Head + "S1131000A54DCA182530BB1D6D132CDED6237B2EAE\r\n" + End
                                  << 2 << QStringLiteral("checksum error");
    QTest::newRow("wrong length") << Head + "S1121000A54DCA182530BB1D6D132CDED6237B2EAF\r\n" + End
                                  << 2 << QStringLiteral("wrong record length");
    QTest::newRow("garbage text") << QByteArray("This is no firmware.\r\n") << 1
                                  << QStringLiteral("unknown record type");
    QTest::newRow("empty file") << QByteArray() << 1 << QStringLiteral("no data record");
    const QString Text = QString::fromLatin1(Head + Data + End);
    QTest::newRow("UTF-16")
        << QByteArray("\xFF\xFE") +
               QByteArray(reinterpret_cast<const char*>(Text.utf16()), Text.size() * 2)
        << 1 << QStringLiteral("byte 0xFF is not plain ASCII text (another encoding?)");
    QTest::newRow("over-long line") << Head + "S1" + QByteArray(600, 'A') + "\r\n" + End << 2
                                    << QStringLiteral("line longer than 514 characters");
    QTest::newRow("data after the closing record")
        << Head + Data + End + Data << 4 << QStringLiteral("record after the closing record");
    QTest::newRow("cut off") << Head + Data << 3 << QStringLiteral("closing record missing");
  }
  // A damaged file chosen with the selection button, after a sound one: an error box names the
  // line and the fault, the selection is emptied, Erase and Program cannot be used, and the
  // module waiting in its bootloader hears nothing.
  void damagedFileChosenIsRefused() {
    QFETCH(QByteArray, content);
    QFETCH(int, line);
    QFETCH(QString, reason);
    TFWBench B;
    TFileDialogLog Dialogs;
    QTemporaryDir Dir;
    const QString File = Dir.filePath(QStringLiteral("damaged.s19"));
    {
      QFile Out(File);
      QVERIFY(Out.open(QIODevice::WriteOnly));
      Out.write(content);
    }
    B.Open(Firmware(), false);
    B.Unlock();
    B.C().BtnStart->click();
    QVERIFY(B.C().BtnErase->isEnabled());
    B.Sim.Module.ClearReceivedCommands();
    Dialogs.Answers = {File};
    B.C().SBtnSelFWFile->click();
    QCOMPARE(B.Messages.Entries.size(), size_t(1));
    QCOMPARE(B.Messages.Entries[0].Kind, ui::TMessageKind::Error);
    QCOMPARE(B.Messages.Entries[0].Text, DamagedText(File, line, reason));
    QVERIFY(B.C().LEditFWFile->text().isEmpty());
    QVERIFY(B.Dlg().FirmwareFile().isEmpty());
    QVERIFY(!B.C().BtnErase->isEnabled());
    QVERIFY(!B.C().BtnProgram->isEnabled());
    QTest::qWait(100);
    QVERIFY2(B.Sim.Heard().isEmpty(), qPrintable(B.Sim.Heard().join('|')));
  }

  // The line goes while the file is sent: the step ends saying the link was lost and that the
  // module's state is unknown, Cancel usable.
  void lineLostWhileProgramming() {
    TFWBench B;
    QTemporaryDir Dir;
    B.Open(WriteFirmware(Dir, 200), false);
    B.Unlock();
    B.C().BtnStart->click();
    B.C().BtnErase->click();
    QVERIFY(B.C().BtnProgram->isEnabled());
    QTimer::singleShot(500, [&] { B.Sim.Module.Stop(); });
    B.C().BtnProgram->click();
    QVERIFY(B.C().StatusInfoLabel->isVisible());
    QCOMPARE(B.C().StatusInfoLabel->text(), QStringLiteral("The link to the module was lost. ") +
                                                QString::fromStdString(ModuleWhereText(mwUnknown)));
    QCOMPARE(B.C().BtnCancel->text(), QStringLiteral("Cancel"));
    QVERIFY(B.C().BtnCancel->isEnabled());
  }

  // While Program sends the file, Esc, the close button, the Identify action and the main
  // window's shortcuts (Ctrl+A would disconnect, Ctrl+I identify) change nothing: the dialog
  // stays and says why, the update finishes, and the bootloader hears the file's records with
  // nothing between them.
  void nothingInterruptsProgramming() {
    TFWBench B;
    QTemporaryDir Dir;
    const QString File = WriteFirmware(Dir, 200);
    B.Form->OptionsDlg().Settings().SetLastFirmware(File.toStdString());
    bool Running = false, Visible = false;
    QString During, After, Finish;
    B.RunFromMenu([&] {
      B.Unlock();
      B.C().BtnStart->click();
      B.C().BtnErase->click();
      QTimer::singleShot(300, &B.Dlg(), [&] {
        Running = B.Dlg().StepRunning();
        QTest::keyClick(&B.Dlg(), Qt::Key_Escape);
        B.Dlg().close();
        B.RunLinkAction(Control<QAction>(*B.Form, "IdentifyAct"));
        B.Form->activateWindow();  // as a click on the main window asks for
        QTest::keyClick(B.Form->windowHandle(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(B.Form->windowHandle(), Qt::Key_I, Qt::ControlModifier);
        Visible = B.Dlg().isVisible();
        if (B.C().StatusInfoLabel->isVisible()) During = B.C().StatusInfoLabel->text();
      });
      B.Sim.Module.ClearReceivedCommands();
      B.C().BtnProgram->click();
      Finish = B.C().BtnCancel->text();
      if (B.C().StatusInfoLabel->isVisible()) After = B.C().StatusInfoLabel->text();
      B.C().BtnCancel->click();
    });
    QVERIFY(Running);
    QVERIFY(Visible);
    QCOMPARE(During, WaitText);
    QCOMPARE(Finish, QStringLiteral("Finish"));
    QVERIFY2(After != WaitText, "the notice outlives the step");
    QVERIFY(!B.Dlg().isVisible());
    QVERIFY(B.Form->ModProt().PortOpen());

    // The menu keys "1" (erase) and "2" (program) open the first record's line; the records
    // follow one a line, and then "G".
    QFile In(File);
    QVERIFY(In.open(QIODevice::ReadOnly));
    QStringList Records =
        QString::fromLatin1(In.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    for (QString& Record : Records) Record += QLatin1Char('\r');
    // The module records "G" with the next line's end: the "ID" the tool sends, without waiting,
    // once the application runs. The paced module may hear it after the dialog has closed.
    QTRY_VERIFY2_WITH_TIMEOUT(B.Sim.Heard().size() > Records.size(),
                              qPrintable(B.Sim.Heard().join('|')), 5000);
    const QStringList Heard = B.Sim.Heard();
    QCOMPARE(Heard.first(), QStringLiteral("12") + Records.first());
    QCOMPARE(Heard.mid(1, Records.size() - 1), Records.mid(1));
    QVERIFY2(Heard.at(Records.size()).startsWith(QLatin1Char('G')), qPrintable(Heard.join('|')));
    QVERIFY(B.Messages.Entries.empty());
  }

  void failedBackupAsksFirst_data() {
    QTest::addColumn<bool>("goOn");
    QTest::newRow("No") << false;
    QTest::newRow("Yes") << true;
  }
  // The backup cannot be written (a file stands where its folder must go): Start asks whether
  // to update without one. "No" leaves the module in its application and says why; "Yes"
  // enters the bootloader.
  void failedBackupAsksFirst() {
    QFETCH(bool, goOn);
    TFWBench B;
    B.RunLinkAction(Control<QAction>(*B.Form, "IdentifyAct"));
    QVERIFY(B.Form->ModProt().ModuleDataValid());
    QVERIFY(QDir().mkpath(B.Settings.Folder()));
    const QString Blocker = B.Settings.Folder() + QStringLiteral("/backups");
    {
      QFile File(Blocker);
      QVERIFY(File.open(QIODevice::WriteOnly));
    }
    B.Open(Firmware(), false);
    B.Unlock();
    B.Sim.Module.ClearReceivedCommands();
    B.Messages.Answers = {goOn ? QMessageBox::Yes : QMessageBox::No};
    B.C().BtnStart->click();

    QCOMPARE(B.Messages.Entries.size(), size_t(1));
    const TMessageLog::TEntry& Question = B.Messages.Entries[0];
    QCOMPARE(Question.Kind, ui::TMessageKind::Warning);
    QCOMPARE(Question.Buttons, ui::TMessageButtons::YesNo);
    const QString Reason =
        QStringLiteral("No parameter backup: the folder \"%1\" could not be created").arg(Blocker);
    QVERIFY2(Question.Text.startsWith(Reason), qPrintable(Question.Text));
    QVERIFY(
        Question.Text.contains(QStringLiteral("Update the firmware without a parameter backup?")));
    QVERIFY(B.C().BackupInfoLabel->text().startsWith(Reason));
    QVERIFY(B.C().BackupInfoLabel->isVisible());
    QVERIFY(!B.Dlg().Backup().Saved);

    QCOMPARE(AnyLineContains(B.Sim.Heard(), QStringLiteral("BOOTLOADER")), goOn);
    QCOMPARE(B.C().BtnErase->isEnabled(), goOn);
    QCOMPARE(B.C().BtnStart->isEnabled(), !goOn);
    QVERIFY(B.C().ErrLabelStartUpdate->isHidden());
    if (goOn) {
      QCOMPARE(B.Sim.Module.CurrentBaudRate(), 57600);
      return;
    }
    QVERIFY(B.C().StatusInfoLabel->isVisible());
    QCOMPARE(B.C().StatusInfoLabel->text(),
             B.C().BackupInfoLabel->text() + QStringLiteral("; the update did not start. ") +
                 QString::fromStdString(ModuleWhereText(mwApplication)));
    QCOMPARE(B.Sim.Module.CurrentBaudRate(), 9600);
    QVERIFY(B.Form->ModProt().PortOpen());
  }

  // A module found at 57600 bit/s by the baud rate detection, the fixed rate being 9600: after
  // the update the tool finds the application at that rate again, the restore brings back
  // every value the firmware change reset, and the stored link settings stay as they were.
  void restoreAfterUpdateAtDetectedRate() {
    sim::TSimOptions Options;
    Options.BaudRate = 57600;
    TFWBench B(Options, [](TApplIni& Ini) {
      Ini.WriteBool("Interface", "AutoBRDetection", true);
      Ini.WriteInteger("Interface", "FixBR", 9600);
    });
    const std::map<std::string, std::string> Values = {{"RA", "321"},   {"RD", "654"},
                                                       {"CTRL", "PID"}, {"CURRENT", "2000"},
                                                       {"KP", "1234"},  {"DFREQ", "200"}};
    for (const auto& [Name, Value] : Values) B.Sim.Module.SetParameterValue(Name, Value);
    B.Connect();
    QCOMPARE(B.Form->ModProt().BaudRate(), mb57600);
    B.RunLinkAction(Control<QAction>(*B.Form, "IdentifyAct"));
    QVERIFY(B.Form->ModProt().ModuleDataValid());
    B.Form->OptionsDlg().Settings().SetLastFirmware(Firmware().toStdString());

    QString Finish, Restored;
    std::map<std::string, std::string> Reset;
    B.RunFromMenu([&] {
      B.Unlock();
      B.C().BtnStart->click();
      B.C().BtnErase->click();
      B.C().BtnProgram->click();
      Finish = B.C().BtnCancel->text();
      for (const auto& Entry : Values)
        Reset[Entry.first] = B.Sim.Module.ParameterValue(Entry.first);
      B.C().BtnRestore->click();
      Restored = B.C().BackupInfoLabel->text();
      B.C().BtnCancel->click();
    });
    QCOMPARE(Finish, QStringLiteral("Finish"));
    QCOMPARE(Restored, QStringLiteral("Parameters restored from \"%1\"")
                           .arg(QString::fromStdString(B.Dlg().Backup().FileName)));
    for (const auto& [Name, Value] : Values) {
      QVERIFY2(Reset[Name] != Value, Name.c_str());  // the firmware change reset it
      QCOMPARE(B.Sim.Module.ParameterValue(Name), Value);
    }
    QCOMPARE(B.Form->ModProt().BaudRate(), mb57600);
    QCOMPARE(B.Form->ModProt().FixBaudrate(), mb9600);
    QVERIFY(B.Form->ModProt().AutoBaudDetection());
    QCOMPARE(B.Form->OptionsDlg().Settings().FixBR(), mb9600);
    QVERIFY(B.Form->OptionsDlg().Settings().AutoBRDetection());
    QCOMPARE(ReadIniExact(B.Settings.IniPath())["Interface"]["FixBR"], QStringLiteral("9600"));
    QVERIFY(B.Messages.Entries.empty());
  }

  void moduleWaitingInItsBootloader_data() {
    QTest::addColumn<bool>("shortMode");
    QTest::newRow("short mode") << true;
    QTest::newRow("step mode") << false;
  }
  // An update broken off after Erase left the module in its bootloader without an application;
  // a new start of the tool with its default settings finds it there, says so, and updates it.
  void moduleWaitingInItsBootloader() {
    QFETCH(bool, shortMode);
    TFWBench B(sim::TSimOptions{}, [](TApplIni&) {});
    {
      TVDXModCommProt Other;
      Other.SetPortNo(B.Sim.ComName.mid(3).toUShort());
      Other.SetAutoSetBaudrate(false);
      Other.SetAutoBaudDetection(false);
      QVERIFY(Other.Connect());
      QVERIFY(Other.BootloaderStep(bsStart));
      QVERIFY(Other.BootloaderStep(bsErase));
    }
    B.ChoosePort(B.Sim.ComName);
    B.Open(Firmware(), shortMode);
    const QString Waiting =
        QStringLiteral("The module waits in its bootloader; no parameter backup is possible.");
    if (shortMode) {
      B.C().BtnProgram->click();
      QCOMPARE(B.Dlg().result(), int(QDialog::Accepted));
      QVERIFY(!B.Dlg().isVisible());
    } else {
      B.Unlock();
      B.C().BtnStart->click();
      QVERIFY(B.C().ErrLabelStartUpdate->isHidden());
      QVERIFY(B.C().BackupInfoLabel->isVisible());
      QCOMPARE(B.C().BackupInfoLabel->text(), Waiting);
      QVERIFY(B.C().BtnErase->isEnabled());
      B.C().BtnErase->click();
      B.C().BtnProgram->click();
      QCOMPARE(B.C().BtnCancel->text(), QStringLiteral("Finish"));
    }
    QCOMPARE(B.C().BackupInfoLabel->text(), Waiting);
    QTRY_VERIFY(B.Sim.Heard().last().startsWith(QStringLiteral("Gy")));
    QCOMPARE(B.Sim.Module.CurrentBaudRate(), 9600);
    QVERIFY(B.Messages.Entries.empty());
  }

  // The menu item runs the dialog modally and remembers the file; the window shows the port
  // open afterwards.
  void menuItemRemembersTheFile() {
    TFWBench B;
    B.Form->OptionsDlg();  // settings in place from the first show
    TApplIni().WriteString("Application", "LastFirmware", Firmware().toStdString());
    QTimer::singleShot(100, [&] { B.C().BtnCancel->click(); });
    Control<QAction>(*B.Form, "MMIFirmwareUpdate")->trigger();
    QCOMPARE(ReadIniExact(B.Settings.IniPath())["Application"]["LastFirmware"], Firmware());
    QCOMPARE(B.Form->StatusText(ui::spPortState), QStringLiteral("port open"));
    QVERIFY(Control<QToolButton>(*B.Form, "SBIdentify")->isEnabled());
    QVERIFY(Control<QToolButton>(*B.Form, "SBtnConnect")->isEnabled());
  }

  // The classic mode: confirmed, the bootloader's menu shows in the terminal; the file goes
  // out with the terminal listening; switching off runs the application again.
  void classicMode() {
    TFWBench B(false, true);
    TFileDialogLog Dialogs;
    QAction* Enable = Control<QAction>(*B.Form, "MMIEnableFWUpdate");
    B.Messages.Answers = {QMessageBox::No};
    Enable->trigger();
    QVERIFY(!Enable->isChecked());
    QVERIFY(!B.Form->ModProt().FirmwareUpdateMode());
    QCOMPARE(B.Messages.Entries.at(0).Text,
             QStringLiteral("Attention! You will start firmware update!!!\nAre you really sure "
                            "that you want to continue?"));

    B.Messages.Answers = {QMessageBox::Yes};
    Enable->trigger();
    QVERIFY(Enable->isChecked());
    QVERIFY(B.Form->ModProt().FirmwareUpdateMode());
    QCOMPARE(B.Form->CurrentPage(), ui::mpTerminal);
    QCOMPARE(B.Form->StatusText(ui::spModuleId), QStringLiteral("Firmware update!!!"));
    QVERIFY(Control<QAction>(*B.Form, "MMISendFirmware")->isEnabled());
    QVERIFY(!Control<QToolButton>(*B.Form, "SBIdentify")->isEnabled());
    QTextEdit* Editor = Control<QTextEdit>(*B.Form, "VDXTermEditor");
    QTRY_VERIFY(Editor->toPlainText().contains(QStringLiteral("X.A.VO.")));

    QTest::keyClick(Editor, '1');  // erase, typed by the technician
    QTRY_VERIFY(Editor->toPlainText().contains(QStringLiteral("Erasing")));
    QTest::keyClick(Editor, '2');
    QTRY_VERIFY(Editor->toPlainText().contains(QStringLiteral("Send file")));
    // A damaged file is refused with its line and fault; the bootloader hears none of it.
    QTemporaryDir Dir;
    const QString Damaged = WriteFirmware(Dir, 5, 4);
    B.Sim.Module.ClearReceivedCommands();
    Dialogs.Answers = {Damaged};
    Control<QAction>(*B.Form, "MMISendFirmware")->trigger();
    QCOMPARE(B.Messages.Entries.size(), size_t(3));
    QCOMPARE(B.Messages.Entries[2].Text,
             QStringLiteral("The firmware file \"%1\" is damaged in line 4: checksum error. "
                            "Nothing was sent to the module.")
                 .arg(Damaged));
    QTest::qWait(100);
    QVERIFY(B.Sim.Heard().isEmpty());
    // A file with LF line ends goes out with a CR after each record.
    const QString Lf = QString::fromStdString(TestDataDir() + "/srec/srec_cat-addr2.s19");
    Dialogs.Answers = {Lf};
    Control<QAction>(*B.Form, "MMISendFirmware")->trigger();
    QTRY_VERIFY(Editor->toPlainText().contains(QStringLiteral("Programming OK")));
    QCOMPARE(ReadIniExact(B.Settings.IniPath())["Application"]["FirmwarePath"],
             QString::fromStdString(TestDataDir()) + QStringLiteral("/srec/"));

    Enable->trigger();  // no question when switching off
    QCOMPARE(B.Messages.Entries.size(), size_t(3));
    QVERIFY(!B.Form->ModProt().FirmwareUpdateMode());
    QVERIFY(!Control<QAction>(*B.Form, "MMISendFirmware")->isEnabled());
    QVERIFY(Control<QToolButton>(*B.Form, "SBIdentify")->isEnabled());
  }
};

QTEST_MAIN(FWUpdateTest)
#include "FWUpdateTest.moc"
