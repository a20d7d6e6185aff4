// The built manual: its pictures, its metadata, its sections and the page numbers of its
// contents, against the Markdown it was made from.
#include <QFile>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QRegularExpression>
#include <QtTest>

#include "TestPaths.h"
#include "app/ui/MainForm.h"

using namespace vdx::testing;

namespace {

QString ManualSource() {
  QFile Source(QString::fromStdString(TestDataDir()) + "/../../docs/manual.md");
  return Source.open(QIODevice::ReadOnly) ? QString::fromUtf8(Source.readAll()) : QString();
}

QString ManualPdf() {
  return QString::fromStdString(BinDir()) + "/" + vdx::ui::TVDXMainForm::kManualFile;
}

// The texts of the captures of Pattern's first group in Text.
QStringList Captures(const QString& Text, const QString& Pattern) {
  QStringList Found;
  QRegularExpression Expression(Pattern, QRegularExpression::MultilineOption);
  for (const QRegularExpressionMatch& Match : Expression.globalMatch(Text))
    Found << Match.captured(1);
  return Found;
}

}  // namespace

class ManualTest : public QObject {
  Q_OBJECT

 private slots:
  // Every picture the Markdown shows is in the PDF, which names the tool.
  void picturesAndMetadata() {
    const QStringList Pictures = Captures(ManualSource(), R"(!\[[^\]]*\]\(([^)]+)\))");
    QVERIFY(Pictures.size() >= 6);
    QFile Pdf(ManualPdf());
    QVERIFY2(Pdf.open(QIODevice::ReadOnly), qPrintable(Pdf.fileName()));
    QVERIFY(Pdf.readAll().count("/Subtype /Image") >= Pictures.size());

    QPdfDocument Document;
    QCOMPARE(Document.load(ManualPdf()), QPdfDocument::Error::None);
    for (const auto Field :
         {QPdfDocument::MetaDataField::Title, QPdfDocument::MetaDataField::Creator})
      QVERIFY(Document.metaData(Field).toString().contains("KORVA/20 start-up and service tool"));
  }

  // The first page lists every section with a page number, and the section's heading is on
  // that page.
  void contentsGiveEachSectionsPage() {
    const QStringList Sections = Captures(ManualSource(), R"(^###? (.+)$)");
    QVERIFY(Sections.contains("11. Troubleshooting"));
    QPdfDocument Document;
    QCOMPARE(Document.load(ManualPdf()), QPdfDocument::Error::None);
    const QString Contents = Document.getAllText(0).text();
    QVERIFY(Contents.contains("Contents"));
    for (const QString& Section : Sections) {
      const QRegularExpressionMatch Line =
          QRegularExpression(QRegularExpression::escape(Section) + R"(\s+(\d+)\s*$)",
                             QRegularExpression::MultilineOption)
              .match(Contents);
      QVERIFY2(Line.hasMatch(), qPrintable(Section));
      const int Page = Line.captured(1).toInt();
      QVERIFY2(Page > 1 && Page <= Document.pageCount(), qPrintable(Section));
      QVERIFY2(Document.getAllText(Page - 1).text().contains(Section), qPrintable(Section));
    }
  }
};

QTEST_MAIN(ManualTest)
#include "ManualTest.moc"
