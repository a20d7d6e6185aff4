/*
 * Renders the commissioning report as a PDF written through QSaveFile. WriteCommissioningReport
 * sets up an A4 portrait QPdfWriter at 300 dpi with 15 mm margins, begins a QPainter on it and
 * hands both to a TReportPages. TReportPages tracks the vertical position FY on the current page
 * and opens a new page, with its footer, when content would reach the footer band. The Draw
 * functions run in a fixed order and each advances that shared position: title block, then
 * parameter list, curves and input scalings when a command list is given, then process values and
 * lamps, then the scope and step test each on a fresh page. The save file is committed only after
 * the painter has ended, so an early return leaves the old file as it was.
 */
#include "app/ui/CommissioningReport.h"

#include <QFont>
#include <QFontMetrics>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QStringList>
#include <vector>

#include "base/TextUtil.h"
#include "base/ui/NamedLed.h"
#include "comm/ModCommandLists.h"
#include "live/ui/StepTestPlot.h"
#include "live/ui/VDXScope.h"
#include "params/ParamPrintoutPages.h"
#include "params/ui/ParamListEditDlgCurvePlot.h"
#include "params/ui/ParamPrintout.h"

namespace vdx::ui {

namespace {

constexpr int kResolution = 300;  // dots per inch of the PDF's device pixels
// The page layout applies these margins, so painter coordinates start at the printable area's top
// left, and the writer's width and height are the printable size: 180 mm, about 2126 pixels,
// across.
constexpr double kMarginMm = 15;
// DrawCurves divides the page width by this count to get each plot's cell, and advances Y only
// after the last column or the last curve.
constexpr int kCurvesPerRow = 3;

// Point sizes are turned into pixels by QFontMetrics against the painter's device, so every height
// below is in PDF pixels at 300 per inch.
QFont Arial(int Points, bool Bold = false) {
  QFont Font(QStringLiteral("Arial"), Points);
  Font.setBold(Bold);
  return Font;
}

// The listed parameter commands of one type, in list order.
template <typename TCmd>
std::vector<const TCmd*> Listed(const TModCommandList& List, TModCmdType Type,
                                uint16_t AccessCode) {
  std::vector<const TCmd*> Found;
  for (int I = 0; I < List.Count(); ++I) {
    // dynamic_cast skips list entries of other classes, and the type and access-code checks keep
    // only commands the printout would list, so these sections match the parameter list.
    const auto* Cmd = dynamic_cast<const TCmd*>(List.Objects(I));
    if (Cmd && Cmd->Type == Type && PrintoutListsCommand(*Cmd, AccessCode)) Found.push_back(Cmd);
  }
  return Found;
}

// The pages of the report, filled from top to bottom; every page ends with a footer line.
class TReportPages {
 public:
  TReportPages(QPdfWriter& Writer, QPainter& Painter, QString Footer)
      : FWriter(Writer), FPainter(Painter), FFooter(std::move(Footer)) {
    // The footer of page 1 is drawn here and NewPage draws each later one, so every page gets one,
    // whatever else is drawn on it.
    DrawFooter();
  }

  int Width() const { return FWriter.width(); }
  int Y() const { return FY; }
  void Advance(int Height) { FY += Height; }
  // Room for Height pixels below Y: on this page, or at the top of a new one.
  void Reserve(int Height) {
    // The FY > 0 test places a block taller than a whole page at the top of a fresh page instead
    // of opening page after page. Example: Bottom 3300, FY 3200, Height 150 gives a new page.
    if (FY > 0 && FY + Height > Bottom()) NewPage();
  }
  // DrawParameterList divides this by its line height to know how many lines still fit.
  int RoomLeft() const { return Bottom() - FY; }
  void NewPage() {
    FWriter.newPage();
    // The page count is raised before the footer is drawn, so the footer shows the new page's
    // number.
    ++FPage;
    FY = 0;
    DrawFooter();
  }

  // One line of text at the left edge (or at X), its top at Y.
  void Line(const QString& Text, const QFont& Font, int X = 0) {
    FPainter.setFont(Font);
    // The metrics are taken against the PDF device rather than the screen, so the height matches
    // the pixels drawn.
    const QFontMetrics M(Font, FPainter.device());
    // Reserving before drawing moves a line that does not fit whole to the next page.
    Reserve(M.height());
    // A point given to drawText is the baseline, hence the ascent added to the line's top.
    FPainter.drawText(QPoint(X, FY + M.ascent()), Text);
    FY += M.height();
  }
  // One line of cells in Arial 10, the first in bold, each starting at its column.
  void Row(const QStringList& Cells, const std::vector<int>& Columns) {
    // The row height comes from regular Arial 10 for every cell, the bold first cell included.
    const QFontMetrics M(Arial(10), FPainter.device());
    Reserve(M.height());
    for (int I = 0; I < Cells.size(); ++I) {
      FPainter.setFont(Arial(10, I == 0));
      // Columns needs at least as many entries as Cells. Each cell starts at its column's x and is
      // not clipped where the next column begins.
      FPainter.drawText(QPoint(Columns[static_cast<size_t>(I)], FY + M.ascent()), Cells[I]);
    }
    FY += M.height();
  }
  // Label and value in two columns.
  void Field(const QString& Label, const QString& Value) { Row({Label, Value}, {0, Width() / 5}); }
  void Heading(const QString& Text) {
    const int H = QFontMetrics(Arial(12, true), FPainter.device()).height();
    Reserve(H * 3);  // a heading never stands alone at the foot of a page
    // Half a heading height goes above the text and a quarter below, 1.75 heights in all. That
    // leaves 1.25 heights of the three reserved for the content that follows.
    FY += H / 2;
    Line(Text, Arial(12, true));
    FY += H / 4;
  }
  // No Reserve is done here, so a gap may push Y past the footer band. The next Reserve then sees
  // FY + Height > Bottom and opens a new page.
  void Gap() { FY += QFontMetrics(Arial(10), FPainter.device()).height() / 2; }

 private:
  // The footer band is two Arial 8 lines high: the text sits in the lower line, and the upper one
  // stays free between content and footer.
  int FooterHeight() const { return QFontMetrics(Arial(8), FPainter.device()).height() * 2; }
  int Bottom() const { return FWriter.height() - FooterHeight(); }
  void DrawFooter() {
    // The save and restore keep the footer's font and pen from leaking into a section that calls
    // NewPage in the middle of its drawing.
    FPainter.save();
    FPainter.setFont(Arial(8));
    FPainter.setPen(Qt::darkGray);
    const QFontMetrics M(FPainter.font(), FPainter.device());
    // Both texts share one rectangle along the bottom of the printable area: the footer text
    // aligned left, the page number aligned right.
    FPainter.drawText(QRect(0, FWriter.height() - M.height(), Width(), M.height()),
                      Qt::AlignLeft | Qt::AlignBottom, FFooter);
    FPainter.drawText(QRect(0, FWriter.height() - M.height(), Width(), M.height()),
                      Qt::AlignRight | Qt::AlignBottom, QStringLiteral("Page %1").arg(FPage));
    FPainter.restore();
  }

  QPdfWriter& FWriter;
  QPainter& FPainter;
  const QString FFooter;
  // FY is the vertical position in device pixels, measured from the top of the current page's
  // printable area.
  int FY = 0;
  int FPage = 1;
};

// The date uses the default locale's day names in a fixed day.month.year order. The access code
// shows as four hex digits, 165 as 0x00A5, but only when it was read.
void DrawTitleBlock(TReportPages& Pages, const TReportContent& C) {
  Pages.Line(QStringLiteral("Commissioning Report"), Arial(18, true));
  Pages.Gap();
  Pages.Field(QStringLiteral("Tool"), C.Tool);
  Pages.Field(QStringLiteral("Version"), C.Version);
  Pages.Field(QStringLiteral("Date and time"),
              QLocale().toString(C.Created, QStringLiteral("ddd, dd.MM.yyyy - hh:mm:ss")));
  Pages.Field(QStringLiteral("Module"), C.ModuleId);
  Pages.Field(QStringLiteral("Access code"), C.AccessCodeRead
                                                 ? QString::asprintf("0x%04X", C.AccessCode)
                                                 : QStringLiteral("not read (every group listed)"));
}

void DrawParameterList(TReportPages& Pages, QPainter& P, const TReportContent& C) {
  Pages.Heading(QStringLiteral("Parameter list"));
  // The lines come laid out by the parameter printout's own functions. UsePrintoutLineFont sets
  // the painter up for them, and its return value H serves as the height of one line.
  const std::vector<std::string> Lines = PrintoutLines(*C.CmdList, C.AccessCode);
  const int H = UsePrintoutLineFont(P);
  size_t Done = 0;
  while (Done < Lines.size()) {
    // When not even one line fits, a new page is opened first; otherwise Fit would be zero and the
    // loop would never advance.
    if (Pages.RoomLeft() < H) Pages.NewPage();
    // Only whole lines go on a page. Example: RoomLeft 1000 and H 40 fit 25 lines, so with 60
    // left, 25 are drawn here and 35 go on.
    const size_t Fit = std::min(Lines.size() - Done, static_cast<size_t>(Pages.RoomLeft() / H));
    DrawPrintoutLines(P, 0, Pages.Y(), {Lines.begin() + Done, Lines.begin() + Done + Fit});
    // DrawPrintoutLines paints past TReportPages, so the position is advanced here by the lines
    // drawn.
    Pages.Advance(static_cast<int>(Fit) * H);
    Done += Fit;
  }
}

// Each curve as the input dialog draws it, scaled down, three in a row.
void DrawCurves(TReportPages& Pages, QPainter& P, const TReportContent& C) {
  const auto Curves = Listed<TModCCParaCmd>(*C.CmdList, ctCCPara, C.AccessCode);
  // No heading is drawn when no curve is listed.
  if (Curves.empty()) return;
  Pages.Heading(QStringLiteral("Characteristic curves"));
  const int Cell = Pages.Width() / kCurvesPerRow;
  // Each plot is scaled to 92 % of a third of the page width, which leaves a gap between
  // neighbours; its height follows by the same factor.
  const double Scale = (Cell * 0.92) / TCCPlot::kWidth;
  const int PlotHeight = static_cast<int>(TCCPlot::kHeight * Scale);
  const int Caption = QFontMetrics(Arial(10, true), P.device()).height();
  // One plot widget is reused: its points are overwritten for each curve before it is rendered.
  TCCPlot Plot;
  for (size_t I = 0; I < Curves.size(); ++I) {
    const int Column = static_cast<int>(I % kCurvesPerRow);
    // Space is reserved only at the start of a row, so all the plots of a row land on the same
    // page.
    if (Column == 0) Pages.Reserve(Caption + PlotHeight);
    for (int K = TModCCParaCmd::FirstPoint; K <= TModCCParaCmd::LastPoint; ++K) {
      TCurvePoint Pt;
      Curves[I]->GetPoint(K, Pt);
      // The points go in reversed: point K fills slot LastPoint - K.
      Plot.SetValuePoint(TModCCParaCmd::LastPoint - K, Pt.X, Pt.Y);
    }
    P.save();
    // Y stays the same across a row, because the position advances only after a row is complete.
    P.translate(Column * Cell, Pages.Y());
    P.setFont(Arial(10, true));
    P.drawText(QPoint(0, QFontMetrics(P.font(), P.device()).ascent()),
               QStringLiteral("Curve ") + QString::fromLatin1(Curves[I]->Name));
    P.translate(0, Caption);
    P.scale(Scale, Scale);
    // Painting in scaled coordinates draws the widget at its own size shrunk onto the page.
    // DrawChildren without DrawWindowBackground leaves its background out.
    Plot.render(&P, QPoint(), QRegion(), QWidget::DrawChildren);
    P.restore();
    // With 4 curves the position advances after I = 2 and I = 3, each time by the caption, the
    // plot and half a caption of gap.
    if (Column == kCurvesPerRow - 1 || I + 1 == Curves.size())
      Pages.Advance(Caption + PlotHeight + Caption / 2);
  }
}

void DrawAinScalings(TReportPages& Pages, const TReportContent& C) {
  const auto Inputs = Listed<TModAinParaCmd>(*C.CmdList, ctAinPara, C.AccessCode);
  if (Inputs.empty()) return;
  Pages.Heading(QStringLiteral("Analogue input scalings"));
  for (const TModAinParaCmd* In : Inputs) {
    // An X of 0 reads as voltage and 1 as current; any other value is printed as its number.
    const QString Kind = In->X == 0   ? QStringLiteral("voltage input")
                         : In->X == 1 ? QStringLiteral("current input")
                                      : QStringLiteral("input kind %1").arg(In->X);
    // A, B and C are printed as stored, with C in hundredths of a percent, as the line itself
    // states.
    Pages.Line(QStringLiteral("%1:   Y = %2 / %3 * (X - %4)     X: %5, C in 0.01 %")
                   .arg(QString::fromLatin1(In->Name))
                   .arg(In->A)
                   .arg(In->B)
                   .arg(In->C)
                   .arg(Kind),
               Arial(10));
  }
}

void DrawProcessValues(TReportPages& Pages, const TReportContent& C) {
  Pages.Heading(QStringLiteral("Process values"));
  // While the module is offline this note is printed, and the values are still listed below, each
  // marked by its own Read flag.
  if (!C.Process.Online)
    Pages.Line(QStringLiteral("Not read: the module is not connected."), Arial(10));
  // The name, value and unit columns start at 0, a fifth and two fifths of the width.
  const int Column = Pages.Width() / 5;
  for (const TProcessValueReading& V : C.Process.Values)
    Pages.Row({QString::fromLatin1(V.Name),
               V.Read ? QString::fromLatin1(V.Text) : QStringLiteral("not read"),
               QString::fromLatin1(V.Unit)},
              {0, Column, Column * 2});
}

void DrawStatusLamps(TReportPages& Pages, QPainter& P, const TReportContent& C) {
  Pages.Heading(QStringLiteral("Status lamps lit"));
  if (!C.Process.StatusRead) {
    Pages.Line(QStringLiteral("Not read: the module did not give its status word."), Arial(10));
    return;
  }
  // When no lamp is lit, this line is all that follows the heading.
  if (C.Process.LitLamps.empty()) Pages.Line(QStringLiteral("No lamp is lit."), Arial(10));
  const int H = QFontMetrics(Arial(10), P.device()).height();
  for (const TStatusLampReading& Lamp : C.Process.LitLamps) {
    // Reserving before the picture keeps the picture and its name on the same page. Line then
    // reserves the same Arial 10 height and finds room.
    Pages.Reserve(H);
    P.drawPixmap(QRect(0, Pages.Y(), H, H),
                 TNamedLed::LampPicture(StatusBitLampColor(Lamp.Color), lsOn));
    // The name is indented one and a half lamp sizes, 75 pixels for H = 50.
    Pages.Line(QString::fromLatin1(Lamp.Name), Arial(10), H * 3 / 2);
  }
}

void DrawStepTest(TReportPages& Pages, QPainter& P, const TStepTestResult& R) {
  Pages.Heading(QStringLiteral("Step test"));
  Pages.Field(QStringLiteral("Input"), QString::fromLatin1(R.InputName));
  Pages.Field(QStringLiteral("Result"), R.Outcome == soDone
                                            ? QStringLiteral("complete")
                                            : QString::fromLatin1(AsSentence(R.Failure)));
  Pages.Field(QStringLiteral("Afterwards"),
              R.Restored ? QStringLiteral("input and remote control back")
                         : QString::fromLatin1(AsSentence(R.RestoreFailure)));
  // The plot is half as high as the page is wide.
  const int PlotHeight = Pages.Width() / 2;
  Pages.Gap();
  Pages.Reserve(PlotHeight);
  {
    // The plot is drawn at screen size and scaled, so its lines and texts keep their weight.
    const double Scale = static_cast<double>(Pages.Width()) / 900;
    P.save();
    P.translate(0, Pages.Y());
    P.scale(Scale, Scale);
    // The rectangle's height works out at 450 for any page width: PlotHeight / Scale = (Width / 2)
    // / (Width / 900).
    TStepTestPlot::Paint(P, QRect(0, 0, 900, static_cast<int>(PlotHeight / Scale)), &R);
    P.restore();
  }
  Pages.Advance(PlotHeight);
  for (size_t S = 0; S < R.Steps.size(); ++S) {
    const TStepRecord& Step = R.Steps[S];
    for (size_t K = 0; K < Step.Figures.size(); ++K) {
      const TStepFigures& F = Step.Figures[K];
      // Channels is indexed in step with Figures, so it must hold at least as many entries as any
      // step has figures.
      const TStepChannel& C = R.Channels[K];
      Pages.Gap();
      // Steps are numbered from 1, and the time is printed with no decimals.
      Pages.Line(QStringLiteral("Step %1: %2 -> %3 at %4 ms, %5")
                     .arg(S + 1)
                     .arg(Step.From)
                     .arg(Step.To)
                     .arg(Step.AtMs, 0, 'f', 0)
                     .arg(QString::fromLatin1(C.Name)),
                 Arial(10, true));
      const TStepFigureTexts T = StepFigureTexts(C, F);
      Pages.Field(QStringLiteral("Dead time"), QString::fromLatin1(T.DeadTime));
      Pages.Field(QStringLiteral("Rise time 10-90 %"), QString::fromLatin1(T.RiseTime));
      Pages.Field(QStringLiteral("Overshoot"), QString::fromLatin1(T.Overshoot));
      Pages.Field(QStringLiteral("Settling time 5 %"), QString::fromLatin1(T.SettlingTime));
      Pages.Field(QStringLiteral("Final value"), QString::fromLatin1(T.FinalValue));
    }
  }
}

}  // namespace

bool ScopeHasData(TVDXScope& Scope) {
  // Channel takes numbers 1 to 4, while ChannelState takes 0 to 3, hence N - 1.
  for (int N = 1; N <= 4; ++N) {
    const TScopeChannel Channel = Scope.Model().ChannelState(N - 1);
    // A channel counts only if it names a signal, is bound to a source (index 0 or more) and holds
    // points.
    if (!Scope.Channel(N).Signal().empty() && Channel.SourceIndex >= 0 && !Channel.FPoints.empty())
      return true;
  }
  return false;
}

bool WriteCommissioningReport(const QString& FileName, const TReportContent& Content,
                              QString& Error) {
  QSaveFile File(FileName);
  // Nothing has been written yet, so the existing file stays as it was.
  if (!File.open(QIODevice::WriteOnly)) {
    Error = File.errorString();
    return false;
  }
  {
    // The writer and the painter live inside this block, so both are gone before the file is
    // committed.
    QPdfWriter Writer(&File);
    Writer.setResolution(kResolution);
    Writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                                     QPageLayout::Millimeter));
    Writer.setTitle(QStringLiteral("Commissioning Report ") + Content.ModuleId);
    Writer.setCreator(Content.Tool);
    QPainter P;
    if (!P.begin(&Writer)) {
      Error = QStringLiteral("the PDF writer could not start");
      return false;
    }
    // TReportPages draws the first footer when it is built, so the painter must already have
    // begun.
    TReportPages Pages(Writer, P, QStringLiteral("Commissioning Report - ") + Content.ModuleId);
    DrawTitleBlock(Pages, Content);
    if (Content.CmdList) {
      DrawParameterList(Pages, P, Content);
      DrawCurves(Pages, P, Content);
      DrawAinScalings(Pages, Content);
    }
    DrawProcessValues(Pages, Content);
    DrawStatusLamps(Pages, P, Content);
    if (Content.Scope && !Content.ScopePicture.isNull()) {
      // DrawScopePrintout paints the page by itself and does not move Pages' position, so the step
      // test that may follow opens a page of its own.
      Pages.NewPage();
      DrawScopePrintout(P, kResolution, Writer.width(), Content.ScopePicture, *Content.Scope,
                        Content.ScopeTexts);
    }
    // The step test is added only when it recorded at least one cycle.
    if (Content.StepTest && !Content.StepTest->Cycles.empty()) {
      Pages.NewPage();
      DrawStepTest(Pages, P, *Content.StepTest);
    }
    if (!P.end()) {
      Error = QStringLiteral("the PDF could not be completed");
      return false;
    }
  }
  // Commit replaces the target file only now, when the whole PDF is written; on failure the file
  // stays as it was.
  if (File.commit()) return true;
  Error = File.errorString();
  return false;
}

}  // namespace vdx::ui
