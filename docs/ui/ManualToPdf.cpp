// Renders the user manual (Markdown) to the PDF shown by the tool's manual window: the pictures
// from IMAGEDIR, no wider than the page; a table of contents with page numbers after the
// introduction; the tool's name and the page number at the foot of every page.
// Usage: vdxmanual MANUAL.md IMAGEDIR OUTPUT.pdf
#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>
#include <cstdio>
#include <memory>

namespace {

const QString kToolName = QStringLiteral("KORVA/20 start-up and service tool");
// Marks the blocks of the table of contents, which is no heading of its own.
constexpr int kTocProperty = QTextFormat::UserProperty;
// The number of passes after which the page numbers of the contents must have settled.
constexpr int kMaxPasses = 10;
// The resolution picture sizes and tab positions are given in; the text layout scales them to
// the device's.
constexpr qreal kLayoutDpi = 96;

// Pictures wider than MaxWidth (in the pixels that image sizes are given in) are scaled down
// to it; each picture stands centred in its paragraph.
bool PlacePictures(QTextDocument& Doc, const QDir& Images, qreal MaxWidth, QString& Error) {
  for (QTextBlock Block = Doc.begin(); Block.isValid(); Block = Block.next())
    for (auto It = Block.begin(); !It.atEnd(); ++It) {
      const QTextFragment Fragment = It.fragment();
      if (!Fragment.charFormat().isImageFormat()) continue;
      QTextImageFormat Format = Fragment.charFormat().toImageFormat();
      const QImage Picture(Images.filePath(Format.name()));
      if (Picture.isNull()) {
        Error = QStringLiteral("cannot read the picture %1").arg(Images.filePath(Format.name()));
        return false;
      }
      Doc.addResource(QTextDocument::ImageResource, QUrl(Format.name()), Picture);
      if (Picture.deviceIndependentSize().width() > MaxWidth) Format.setWidth(MaxWidth);
      QTextCursor Cursor(&Doc);
      Cursor.setPosition(Fragment.position());
      Cursor.setPosition(Fragment.position() + Fragment.length(), QTextCursor::KeepAnchor);
      Cursor.setCharFormat(Format);
      QTextBlockFormat Centred = Block.blockFormat();
      Centred.setAlignment(Qt::AlignHCenter);
      Cursor.setBlockFormat(Centred);
    }
  return true;
}

// The section headings (levels 2 and 3) in document order.
QList<QTextBlock> Headings(const QTextDocument& Doc) {
  QList<QTextBlock> Found;
  for (QTextBlock Block = Doc.begin(); Block.isValid(); Block = Block.next()) {
    const QTextBlockFormat Format = Block.blockFormat();
    if ((Format.headingLevel() == 2 || Format.headingLevel() == 3) &&
        !Format.hasProperty(kTocProperty))
      Found << Block;
  }
  return Found;
}

// Inserts the contents before the first section: one line per heading with its page number
// (0 while unknown) at the right margin, then a page break. Width is the page's in device
// units, Scale turns them into layout units.
void InsertContents(QTextDocument& Doc, const QList<int>& Pages, qreal Width, qreal Scale) {
  const QList<QTextBlock> Sections = Headings(Doc);
  if (Sections.isEmpty()) return;
  const QTextBlock First = Sections.first();
  QTextCursor Cursor(&Doc);
  Cursor.setPosition(First.position() - 1);  // the end of the introduction's last block

  QTextBlockFormat HeadingFormat = First.blockFormat();
  HeadingFormat.setProperty(kTocProperty, true);
  Cursor.insertBlock(HeadingFormat, First.charFormat());
  Cursor.insertText(QStringLiteral("Contents"), First.begin().fragment().charFormat());

  for (qsizetype I = 0; I < Sections.size(); ++I) {
    QTextBlockFormat Line;
    Line.setProperty(kTocProperty, true);
    // Subsections are indented; the tab's position counts from the indented edge, and a tab
    // on the right edge itself would wrap.
    const qreal Indent = Sections[I].blockFormat().headingLevel() == 3 ? Width / 20 : 0;
    Line.setLeftMargin(Indent);
    Line.setTabPositions({QTextOption::Tab((Width - Indent) * Scale - 1, QTextOption::RightTab)});
    if (I == Sections.size() - 1) Line.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysAfter);
    Cursor.insertBlock(Line, QTextCharFormat());
    Cursor.insertText(
        Sections[I].text() + QLatin1Char('\t') + QString::number(I < Pages.size() ? Pages[I] : 0),
        QTextCharFormat());
  }
}

// The page (from 1) a block's first line is printed on; a margin above it may stay on the page
// before.
int PageOf(const QTextDocument& Doc, const QTextBlock& Block) {
  // The block's bounding rectangle lays the document out up to it.
  const QRectF Bounds = Doc.documentLayout()->blockBoundingRect(Block);
  const QTextLayout* Layout = Block.layout();
  const qreal Y = Layout->lineCount() > 0
                      ? Layout->position().y() + Layout->lineAt(0).rect().center().y()
                      : Bounds.top();
  return static_cast<int>(Y / Doc.pageSize().height()) + 1;
}

// The page each section heading starts on.
QList<int> HeadingPages(const QTextDocument& Doc) {
  QList<int> Pages;
  for (const QTextBlock& Block : Headings(Doc)) Pages << PageOf(Doc, Block);
  return Pages;
}

// Adds to Breaks the sections whose heading ends a page while their text starts on the next.
// True when it added one.
bool AddStrandedHeadings(const QTextDocument& Doc, QSet<int>& Breaks) {
  const QList<QTextBlock> Sections = Headings(Doc);
  const qsizetype Before = Breaks.size();
  for (int I = 0; I < Sections.size(); ++I) {
    const QTextBlock Next = Sections[I].next();
    if (Next.isValid() && PageOf(Doc, Next) > PageOf(Doc, Sections[I])) Breaks.insert(I);
  }
  return Breaks.size() > Before;
}

// Starts the sections of Breaks on a new page.
void BreakBefore(QTextDocument& Doc, const QSet<int>& Breaks) {
  const QList<QTextBlock> Sections = Headings(Doc);
  for (int I : Breaks) {
    QTextCursor Cursor(Sections[I]);
    QTextBlockFormat Format = Sections[I].blockFormat();
    Format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    Cursor.setBlockFormat(Format);
  }
}

// Tables get a single thin rule between cells and some room around their text.
void StyleTables(QTextDocument& Doc) {
  for (QTextFrame* Frame : Doc.rootFrame()->childFrames())
    if (auto* Table = qobject_cast<QTextTable*>(Frame)) {
      QTextTableFormat Format = Table->format();
      Format.setBorderCollapse(true);
      Format.setBorder(1);
      Format.setCellPadding(3);
      Table->setFormat(Format);
    }
}

// Draws the laid-out document page by page, each with the tool's name and its number below.
void Print(QTextDocument& Doc, QPdfWriter& Writer) {
  const QSizeF Body = Doc.pageSize();
  const QRectF Foot(0, Body.height(), Body.width(), Writer.height() - Body.height());
  QPainter Painter(&Writer);
  Painter.setFont(QFont(QStringLiteral("Arial"), 8));
  for (int Page = 0; Page < Doc.pageCount(); ++Page) {
    if (Page > 0) Writer.newPage();
    QAbstractTextDocumentLayout::PaintContext Context;
    Context.clip = QRectF(0, Page * Body.height(), Body.width(), Body.height());
    Painter.save();
    Painter.translate(0, -Page * Body.height());
    Painter.setClipRect(Context.clip);
    Doc.documentLayout()->draw(&Painter, Context);
    Painter.restore();
    Painter.drawText(Foot, Qt::AlignLeft | Qt::AlignBottom, kToolName);
    Painter.drawText(Foot, Qt::AlignRight | Qt::AlignBottom, QString::number(Page + 1));
  }
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication App(argc, argv);
  if (argc != 4) {
    std::fprintf(stderr, "usage: vdxmanual MANUAL.md IMAGEDIR OUTPUT.pdf\n");
    return 2;
  }
  QFile Source(QString::fromLocal8Bit(argv[1]));
  if (!Source.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "vdxmanual: cannot read %s\n", argv[1]);
    return 3;
  }
  const QString Markdown = QString::fromUtf8(Source.readAll());
  const QDir Images(QString::fromLocal8Bit(argv[2]));

  QPdfWriter Writer(QString::fromLocal8Bit(argv[3]));
  Writer.setPageSize(QPageSize(QPageSize::A4));
  Writer.setPageMargins(QMarginsF(20, 20, 20, 12), QPageLayout::Millimeter);
  Writer.setTitle(kToolName + QStringLiteral(" - user manual"));
  Writer.setCreator(kToolName);
  // The text ends 8 mm above the foot line.
  const QSizeF Body(Writer.width(), Writer.height() - Writer.logicalDpiY() * 8 / 25.4);

  // The contents change the pages of what follows them only by their own length, and a heading
  // moved to the next page only moves what follows it, so the pages settle after a few passes.
  const qreal Scale = kLayoutDpi / Writer.logicalDpiX();
  std::unique_ptr<QTextDocument> Doc;
  QList<int> Pages;
  QSet<int> Breaks;
  for (int Pass = 0;; ++Pass) {
    Doc = std::make_unique<QTextDocument>();
    Doc->setDefaultFont(QFont(QStringLiteral("Arial"), 10));
    Doc->setDocumentMargin(0);
    Doc->documentLayout()->setPaintDevice(&Writer);
    Doc->setPageSize(Body);
    Doc->setMarkdown(Markdown);
    QString Error;
    if (!PlacePictures(*Doc, Images, Body.width() * Scale, Error)) {
      std::fprintf(stderr, "vdxmanual: %s\n", qPrintable(Error));
      return 3;
    }
    StyleTables(*Doc);
    BreakBefore(*Doc, Breaks);
    InsertContents(*Doc, Pages, Body.width(), Scale);
    const QList<int> Laid = HeadingPages(*Doc);
    if (!AddStrandedHeadings(*Doc, Breaks) && Laid == Pages) break;
    if (Pass == kMaxPasses) {
      std::fprintf(stderr, "vdxmanual: the page numbers of the contents do not settle\n");
      return 3;
    }
    Pages = Laid;
  }
  Print(*Doc, Writer);
  return QFile::exists(QString::fromLocal8Bit(argv[3])) ? 0 : 3;
}
