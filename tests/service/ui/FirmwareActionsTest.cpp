// The firmware actions on their own, on a protocol component without a link: the classic mode
// only after the user confirms, a chosen file checked before anything is sent and a send that
// fails told, and the update dialog framed by the window's update state.
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include "TestPaths.h"
#include "UiFixture.h"
#include "comm/ModCommProt.h"
#include "service/ui/FWUpdateDlg.h"
#include "service/ui/FirmwareActions.h"
#include "service/ui/TerminalPage.h"

using namespace vdx;
using namespace vdx::testing;

namespace {

// The actions with a host that records what they asked of the window.
struct TActionsFixture {
  ui::TFirmwareActionsHost Host() {
    ui::TFirmwareActionsHost H;
    H.ShowUpdateState = [this](bool On, bool ShowTerminal, bool StatusText) {
      States.push_back({On, ShowTerminal, StatusText});
    };
    H.Identify = [] { return false; };
    H.DialogFolder = [this] { return Folder.path(); };
    H.Choices = [this] { return Choices; };
    H.StoreChoices = [this](const ui::TFirmwareChoices& Stored) {
      Choices = Stored;
      ++Stores;
    };
    return H;
  }

  TMessageLog Messages;
  TFileDialogLog Files;
  QTemporaryDir Folder;
  std::vector<std::array<bool, 3>> States;
  ui::TFirmwareChoices Choices;
  int Stores = 0;
  QWidget Parent;
  QTextEdit* Editor = new QTextEdit(&Parent);
  TVDXModCommProt Prot;
  ui::TTerminalPage Terminal{Prot, Editor, &Parent, [this] { return Folder.path(); }};
  ui::TFWUpdateDlg* Dialog = new ui::TFWUpdateDlg(&Parent);
  ui::TFirmwareActions Actions{Prot, *Dialog, Terminal, &Parent, Host()};
};

}  // namespace

class FirmwareActionsTest : public QObject {
  Q_OBJECT

 private slots:
  // Declining the warning leaves the module and the window alone.
  void classicModeNeedsConfirmation() {
    TActionsFixture F;
    F.Messages.Answers = {QMessageBox::No};
    QVERIFY(!F.Actions.SetClassicMode(true));
    QCOMPARE(F.Messages.Entries.size(), size_t(1));
    QCOMPARE(F.Messages.Entries[0].Kind, ui::TMessageKind::Warning);
    QVERIFY(F.States.empty());
    QVERIFY(!F.Prot.FirmwareUpdateMode());
  }

  // Cancelled: nothing. Damaged: refused with the check's reason, nothing stored. Sound but the
  // link is down: told as not sent completely, and its folder is remembered for the next time.
  void sendClassicFirmware_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("stores");
    QTest::newRow("cancelled") << QString() << QString() << 0;
    QTest::newRow("damaged") << QString::fromStdString(TestDataDir() + "/KV20TEST.rdd")
                             << "Nothing was sent to the module." << 0;
    QTest::newRow("link down") << QString::fromStdString(TestDataDir() + "/KV20FW.s19")
                               << "The firmware file was not sent completely: the link to the "
                                  "module failed."
                               << 1;
  }
  void sendClassicFirmware() {
    QFETCH(QString, file);
    QFETCH(QString, message);
    TActionsFixture F;
    F.Files.Answers = {file};
    F.Actions.SendClassicFirmware();
    QCOMPARE(F.Files.Requests.size(), size_t(1));
    QCOMPARE(F.Files.Requests[0].Directory, F.Folder.path());
    if (message.isEmpty()) {
      QVERIFY(F.Messages.Entries.empty());
    } else {
      QCOMPARE(F.Messages.Entries.size(), size_t(1));
      QCOMPARE(F.Messages.Entries[0].Kind, ui::TMessageKind::Error);
      QVERIFY2(F.Messages.Entries[0].Text.contains(message),
               qPrintable(F.Messages.Entries[0].Text));
    }
    QTEST(F.Stores, "stores");
    if (F.Stores) QCOMPARE(F.Choices.FirmwarePath, TestDataDir() + "/");
  }

  // The dialog runs inside the window's update state, and the file it showed is remembered.
  void updateDialogIsFramedByTheUpdateState() {
    TActionsFixture F;
    F.Choices.LastFirmware = TestDataDir() + "/KV20FW.s19";
    QTimer::singleShot(0, [&] { F.Dialog->reject(); });
    F.Actions.RunUpdateDialog();
    QCOMPARE(F.States,
             (std::vector<std::array<bool, 3>>{{true, false, false}, {false, false, false}}));
    QCOMPARE(F.Stores, 1);
    QCOMPARE(F.Choices.LastFirmware, TestDataDir() + "/KV20FW.s19");
    QVERIFY(F.Messages.Entries.empty());
  }
};

QTEST_MAIN(FirmwareActionsTest)
#include "FirmwareActionsTest.moc"
