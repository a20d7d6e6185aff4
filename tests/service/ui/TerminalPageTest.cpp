// The terminal page's controller on its own: a terminal file is opened and shown, errors of
// loading and saving are told with their text, and the printout goes to a real PDF file.
#include <QPdfDocument>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include "TestPaths.h"
#include "UiFixture.h"
#include "comm/ModCommProt.h"
#include "service/ui/TerminalPage.h"

using namespace vdx;
using namespace vdx::testing;

namespace {

// A page on an editor of its own, on a protocol component without a link; its file dialogs
// start in a temporary folder.
struct TPageFixture {
  TMessageLog Messages;
  QTemporaryDir Folder;
  QWidget Parent;
  QTextEdit* Editor = new QTextEdit(&Parent);
  TVDXModCommProt Prot;
  ui::TTerminalPage Page{Prot, Editor, &Parent, [this] { return Folder.path(); }};
};

}  // namespace

class TerminalPageTest : public QObject {
  Q_OBJECT

 private slots:
  // A document from a common word processor: tables, info and generator skipped, escapes
  // and special characters taken.
  void opensWordProcessorRtf() {
    TPageFixture B;
    TFileDialogLog Dialogs;
    Dialogs.Answers = {QString::fromStdString(TestDataDir() + "/terminal/wordprocessor.rtf")};
    B.Page.Open();
    QCOMPARE(Dialogs.Requests[0].Directory, B.Folder.path());
    // The editor's plain text turns the non-breaking space into a blank.
    QCOMPARE(B.Editor->toPlainText(), QStringLiteral("ID\nKV20DEMO 3.6 ? 20°C\n>\tdone\nnext\n"));
    QVERIFY(B.Messages.Entries.empty());
  }

  // Errors of loading and saving are shown with their text; a failed load leaves the editor
  // empty and keeps the name, a failed save leaves the text.
  void fileErrorsAreShown() {
    TPageFixture B;
    TFileDialogLog Dialogs;
    B.Editor->setPlainText(QStringLiteral("keep"));
    const QString Missing = QStringLiteral("/nonexistent-folder/log.rtf");
    Dialogs.Answers = {Missing};
    B.Page.Save();
    QCOMPARE(B.Messages.Entries.size(), size_t(1));
    QCOMPARE(B.Messages.Entries[0].Kind, ui::TMessageKind::Error);
    QVERIFY2(!B.Messages.Entries[0].Text.isEmpty(), "the error's text");
    QCOMPARE(B.Editor->toPlainText(), QStringLiteral("keep"));

    Dialogs.Answers = {Missing};
    B.Page.Open();
    QCOMPARE(B.Messages.Entries.size(), size_t(2));
    QVERIFY(B.Messages.Entries[1].Text.size() > 0);
    QVERIFY(B.Editor->toPlainText().isEmpty());
    QCOMPARE(B.Page.File(), Missing);
  }

  // The printout is one job titled "VDXTOOL" holding the terminal's lines.
  void printsToPdf() {
    TPageFixture B;
    QTemporaryDir Dir;
    B.Editor->setPlainText(QStringLiteral("ID\nKV20DEMO 3.6\n>"));
    QPrinter Printer(QPrinter::HighResolution);
    Printer.setOutputFormat(QPrinter::PdfFormat);
    Printer.setOutputFileName(Dir.filePath(QStringLiteral("terminal.pdf")));
    QVERIFY(B.Page.Print(Printer));
    QPdfDocument Doc;
    QCOMPARE(Doc.load(Dir.filePath(QStringLiteral("terminal.pdf"))), QPdfDocument::Error::None);
    QCOMPARE(Doc.pageCount(), 1);
    QCOMPARE(Doc.metaData(QPdfDocument::MetaDataField::Title).toString(),
             QStringLiteral("VDXTOOL"));
    const QString Text = Doc.getAllText(0).text();
    QVERIFY2(Text.contains(QStringLiteral("KV20DEMO 3.6")) && Text.contains(QLatin1Char('>')),
             qPrintable(Text));
  }
};

QTEST_MAIN(TerminalPageTest)
#include "TerminalPageTest.moc"
