// The terminal page in the main window against the virtual module: what the module sends is
// shown line by line, typed keys go to the module only on page "Terminal", and the window's
// file actions reach the page.
#include <QClipboard>
#include <QFile>
#include <QTextEdit>
#include <QtTest>

#include "MainWindowFixture.h"
#include "service/ui/VDXPTerminal.h"

using namespace vdx;
using namespace vdx::testing;

namespace {

QTextEdit* Editor(TMainWindowFixture& B) { return Control<QTextEdit>(*B.Form, "VDXTermEditor"); }

// Shows page "Terminal" and waits for the prompt the page's carriage return brings.
void OpenTerminal(TMainWindowFixture& B) {
  B.Connect();
  Control<QAction>(*B.Form, "ShowTerminalAct")->trigger();
  QTRY_VERIFY(Editor(B)->toPlainText().endsWith(QLatin1Char('>')));
  Control<QAction>(*B.Form, "ClearTerminalAct")->trigger();
  B.Sim.Module.ClearReceivedCommands();
}

}  // namespace

class TerminalTest : public QObject {
  Q_OBJECT

 private slots:
  void displayChar_data() {
    QTest::addColumn<QByteArray>("received");
    QTest::addColumn<QString>("shown");
    QTest::newRow("CR on an empty terminal") << QByteArray("\r\r\n") << QString();
    QTest::newRow("CR LF CR LF is one line break")
        << QByteArray("abc\r\n\r\nx") << QStringLiteral("abc\nx");
    QTest::newRow("LF alone is ignored") << QByteArray("a\nb") << QStringLiteral("ab");
    QTest::newRow("backspace removes the last character")
        << QByteArray("ab\bc\r\b\b") << QStringLiteral("a");
    QTest::newRow("backspace on an empty terminal") << QByteArray("\b") << QString();
    QTest::newRow("Latin-1 bytes") << QByteArray(
                                          "20\xB0"
                                          "C \xE4")
                                   << QStringLiteral("20°C ä");
  }
  // The line rules on a bare editor, byte by byte, in one read, and cut into two reads at
  // every place: where a read ends must not change the text.
  void displayChar() {
    QFETCH(QByteArray, received);
    QFETCH(QString, shown);
    QTextEdit Edit;
    ui::TVDXPTerminal Terminal;
    Terminal.SetTerminalEditor(&Edit);
    for (char C : received) Terminal.DisplayChar(C);
    QCOMPARE(Edit.toPlainText(), shown);
    QCOMPARE(Edit.font().family(), QStringLiteral("Courier New"));
    QCOMPARE(Edit.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    const std::string_view All(received.constData(), size_t(received.size()));
    for (size_t Cut = 0; Cut <= All.size(); ++Cut) {
      Edit.clear();
      Terminal.DisplayText(All.substr(0, Cut));
      Terminal.DisplayText(All.substr(Cut));
      QVERIFY2(Edit.toPlainText() == shown, qPrintable(QStringLiteral("cut at %1").arg(Cut)));
    }
  }

  // Bytes go in at the caret, the first replacing the selection; a line break moves the caret
  // to a new last line, both byte by byte and in one read.
  void displayAtTheCaret() {
    for (const bool OneRead : {false, true}) {
      QTextEdit Edit;
      ui::TVDXPTerminal Terminal;
      Terminal.SetTerminalEditor(&Edit);
      Edit.setPlainText(QStringLiteral("one\ntwo"));
      QTextCursor Selected(Edit.document());
      Selected.setPosition(1);
      Selected.setPosition(3, QTextCursor::KeepAnchor);
      Edit.setTextCursor(Selected);
      const std::string_view Received("xy\r\n\bz\rw");
      if (OneRead)
        Terminal.DisplayText(Received);
      else
        for (char C : Received) Terminal.DisplayChar(C);
      QCOMPARE(Edit.toPlainText(), QStringLiteral("oxy\ntwoz\nw"));
      QCOMPARE(Edit.textCursor().position(), Edit.toPlainText().size());
    }
  }

  // Typed "ID" and Enter reach the module as keys; its echo, ID text and prompt show as three
  // lines with the caret after the prompt; the typed keys were not put in by themselves.
  void identificationShowsThreeLines_data() {
    QTest::addColumn<bool>("halfDuplex");
    QTest::newRow("full duplex") << false;
    QTest::newRow("half duplex") << true;
  }
  void identificationShowsThreeLines() {
    QFETCH(bool, halfDuplex);
    sim::TSimOptions Line;
    Line.HalfDuplex = halfDuplex;
    Line.BaudRate = halfDuplex ? 19200 : 9600;
    TMainWindowFixture B(
        Line, [&] { TApplIni().WriteInteger("Interface", "TranferMode", halfDuplex ? 1 : 0); });
    OpenTerminal(B);
    QVERIFY(B.Form->TerminalRxEnabled());
    // Key by key as a person types: each key's own copy on a two-wire line is dropped once the
    // module's echo comes back.
    QTest::keyClick(Editor(B), 'I');
    QTRY_COMPARE(Editor(B)->toPlainText(), QStringLiteral("I"));
    QTest::keyClick(Editor(B), 'D');
    QTRY_COMPARE(Editor(B)->toPlainText(), QStringLiteral("ID"));
    QTest::keyClick(Editor(B), Qt::Key_Return);
    const QString Expected =
        QStringLiteral("ID\n") + QString::fromStdString(B.Sim.Module.IdText()) + "\n>";
    QTRY_COMPARE(Editor(B)->toPlainText(), Expected);
    QCOMPARE(Editor(B)->textCursor().position(), Expected.size());
    QCOMPARE(B.Sim.Heard(), QStringList{QStringLiteral("ID\r")});
  }

  // Outside page "Terminal" nothing typed is sent and no received byte is taken from the
  // command exchanges; pasting only fills the editor.
  void onlyThePageSendsAndReceives() {
    TMainWindowFixture B;
    OpenTerminal(B);
    QGuiApplication::clipboard()->setText(QStringLiteral("SAVE"));
    Control<QAction>(*B.Form, "MMIPaste")->trigger();
    QCOMPARE(Editor(B)->toPlainText(), QStringLiteral("SAVE"));
    Control<QAction>(*B.Form, "ShowParamlistAct")->trigger();
    QVERIFY(!B.Form->TerminalRxEnabled());
    QTest::keyClicks(Editor(B), QStringLiteral("XYZ\r"));
    B.RunLinkAction(
        Control<QAction>(*B.Form, "IdentifyAct"));  // an exchange while the notifier is off
    QTest::qWait(200);
    QVERIFY(B.Sim.Heard().filter(QStringLiteral("SAVE")).isEmpty());
    QVERIFY(B.Sim.Heard().filter(QStringLiteral("XYZ")).isEmpty());
    QVERIFY(!B.Form->StatusText(ui::spModuleId).isEmpty());  // the identification got its bytes
    QCOMPARE(Editor(B)->toPlainText(), QStringLiteral("SAVE"));
  }

  // Save asks for a name the first time; after Open the same file is overwritten without a
  // question; New makes the next save ask again. The text survives the round trip.
  void saveAndOpenRoundTrip() {
    TMainWindowFixture B;
    OpenTerminal(B);
    TFileDialogLog Dialogs;
    QTemporaryDir Dir;
    const QString File = Dir.filePath(QStringLiteral("log.rtf"));
    const QString Text = QStringLiteral("ID\nKV20 20°C {x} \\par\n>");
    Editor(B)->setPlainText(Text);
    Dialogs.Answers = {File};
    Control<QAction>(*B.Form, "SaveTerminalAct")->trigger();
    QCOMPARE(Dialogs.Requests.size(), size_t(1));
    QCOMPARE(Dialogs.Requests[0].Kind, ui::TFileDialogRequest::fdSave);
    QCOMPARE(Dialogs.Requests[0].DefaultSuffix, QStringLiteral("rtf"));
    QVERIFY(Dialogs.Requests[0].ConfirmOverwrite);
    QCOMPARE(Dialogs.Requests[0].Filters, QStringList{QStringLiteral("Terminalfenster (*.rtf)")});
    QVERIFY(B.Form->TerminalFile().isEmpty());  // a saved name is not remembered

    Control<QAction>(*B.Form, "MMINew")->trigger();
    QVERIFY(Editor(B)->toPlainText().isEmpty());
    Dialogs.Answers = {File};
    Control<QAction>(*B.Form, "MMIOpen")->trigger();
    QCOMPARE(Editor(B)->toPlainText(), Text);
    QCOMPARE(B.Form->TerminalFile(), File);

    Editor(B)->setPlainText(QStringLiteral("second"));
    Control<QAction>(*B.Form, "SaveTerminalAct")->trigger();
    QCOMPARE(Dialogs.Requests.size(), size_t(2));  // no question this time
    QFile Saved(File);
    QVERIFY(Saved.open(QIODevice::ReadOnly));
    QVERIFY(Saved.readAll().contains("second"));

    Control<QAction>(*B.Form, "ClearTerminalAct")->trigger();
    Control<QAction>(*B.Form, "SaveTerminalAct")->trigger();  // cancelled dialog
    QCOMPARE(Dialogs.Requests.size(), size_t(3));
    QVERIFY(B.Messages.Entries.empty());
  }
};

QTEST_MAIN(TerminalTest)
#include "TerminalTest.moc"
