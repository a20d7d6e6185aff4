/*
 * Paints a step test's result: a white area with a framed plot inside fixed margins, a value axis
 * fitted to every channel's samples in their units with 5% padding, and a time axis from zero to
 * the last cycle's time. It then draws dotted grid lines at 1, 2 or 5 times a power of ten with
 * their labels, a dashed line at each step, each channel's curve in its colour, and a legend
 * across the top. The widget holds only a pointer to the result and paints through the static
 * Paint, which can draw into any paint device, so the result must outlive the widget's use of it.
 */
#include "live/ui/StepTestPlot.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace vdx::ui {

namespace {

constexpr int MarginLeft = 64, MarginRight = 16, MarginTop = 12, MarginBottom = 28;
// At most this many grid lines across the plot in each direction.
constexpr int GridLines = 6;

// A grid step of 1, 2 or 5 times a power of ten that cuts Span into at most GridLines parts.
double GridStep(double Span) {
  // Example: Span 9 gives Rough 1.5 and Power 1; mantissa 1 is too small and 2 is taken, so Span 9
  // gets lines every 2. Span 37 gives Rough 6.17, and no mantissa reaches it, so 10 is returned.
  const double Rough = Span / GridLines;
  const double Power = std::pow(10.0, std::floor(std::log10(Rough)));
  for (const double Mantissa : {1.0, 2.0, 5.0})
    if (Mantissa * Power >= Rough) return Mantissa * Power;
  return 10 * Power;
}

// Decimals that tell grid lines Step apart.
int GridDecimals(double Step) {
  // Example: step 0.2 has log10 -0.7, floor -1, so 1 decimal; steps of 5 or 10 give 0, because the
  // max keeps negative counts away.
  return std::max(0, static_cast<int>(-std::floor(std::log10(Step))));
}

}  // namespace

QColor StepChannelColor(size_t K) {
  static const QColor Colors[] = {QColor(200, 0, 0), QColor(0, 90, 200), QColor(0, 140, 0),
                                  QColor(170, 110, 0)};
  // K wraps at four, so a fifth channel would share the first one's colour.
  return Colors[K % 4];
}

TStepTestPlot::TStepTestPlot(QWidget* Parent) : QWidget(Parent) {
  setObjectName(QStringLiteral("StepTestPlot"));
  setMinimumSize(400, 220);
}

void TStepTestPlot::SetResult(const TStepTestResult* Result) {
  FResult = Result;
  update();
}

void TStepTestPlot::paintEvent(QPaintEvent*) {
  QPainter P(this);
  Paint(P, rect(), FResult);
}

void TStepTestPlot::Paint(QPainter& P, const QRect& Area, const TStepTestResult* Result) {
  P.fillRect(Area, Qt::white);
  const QRect Plot = Area.adjusted(MarginLeft, MarginTop, -MarginRight, -MarginBottom);
  P.setPen(QColor(160, 160, 160));
  P.drawRect(Plot);
  // Without samples only the empty frame is drawn.
  if (!Result || Result->Cycles.empty()) return;

  // The time axis ends at the last cycle's time, not at the last sample.
  double Low = 0, High = 0, EndMs = Result->Cycles.back().TimeMs;
  bool Any = false;
  for (const TStepChannel& C : Result->Channels)
    for (const TResponseSample& S : C.Samples) {
      const double V = C.InUnit(S.Value);
      // The first sample seeds both Low and High; later ones widen them.
      Low = Any ? std::min(Low, V) : V;
      High = Any ? std::max(High, V) : V;
      Any = true;
    }
  // A flat curve, or no samples at all, gets a range of one unit so Y never divides by zero: all
  // values at 50 give 50 to 51, padded to 49.95 to 51.05.
  if (High <= Low) High = Low + 1;
  const double Pad = (High - Low) * 0.05;
  Low -= Pad;
  High += Pad;
  // At least 1 ms, so X never divides by zero.
  EndMs = std::max(EndMs, 1.0);
  auto X = [&](double Ms) { return Plot.left() + Ms / EndMs * Plot.width(); };
  auto Y = [&](double V) { return Plot.bottom() - (V - Low) / (High - Low) * Plot.height(); };

  // Sized in the plot's own units, so a printed plot keeps its proportions.
  QFont Font(QStringLiteral("Arial"));
  Font.setPixelSize(11);
  P.setFont(Font);
  const QPen Grid(QColor(225, 225, 225), 1, Qt::DotLine);
  const double VStep = GridStep(High - Low);
  // The first line is the smallest multiple of VStep at or above Low.
  for (double V = std::ceil(Low / VStep) * VStep; V <= High; V += VStep) {
    P.setPen(Grid);
    P.drawLine(QPointF(Plot.left(), Y(V)), QPointF(Plot.right(), Y(V)));
    P.setPen(Qt::black);
    // Values within half a step of zero are printed as 0, so the sums of V += VStep do not show as
    // a tiny or negative zero.
    P.drawText(QRectF(Area.left(), Y(V) - 8, MarginLeft - 6, 16), Qt::AlignRight | Qt::AlignVCenter,
               QString::number(std::abs(V) < VStep / 2 ? 0 : V, 'f', GridDecimals(VStep)));
  }
  // Time lines are in seconds: EndMs 12500 gives 12.5 s, Rough 2.08, step 5, so lines at 0, 5 and
  // 10 s.
  const double TStep = GridStep(EndMs / 1000);
  for (double S = 0; S * 1000 <= EndMs; S += TStep) {
    P.setPen(Grid);
    P.drawLine(QPointF(X(S * 1000), Plot.top()), QPointF(X(S * 1000), Plot.bottom()));
    P.setPen(Qt::black);
    P.drawText(QRectF(X(S * 1000) - 40, Plot.bottom() + 4, 80, 16), Qt::AlignHCenter,
               QString::number(S, 'f', GridDecimals(TStep)) + QStringLiteral(" s"));
  }
  P.setPen(QPen(QColor(120, 120, 120), 1, Qt::DashLine));
  for (const TStepRecord& Step : Result->Steps)
    P.drawLine(QPointF(X(Step.AtMs), Plot.top()), QPointF(X(Step.AtMs), Plot.bottom()));

  // Only the curves are antialiased; the grid was drawn before this.
  P.setRenderHint(QPainter::Antialiasing);
  for (size_t K = 0; K < Result->Channels.size(); ++K) {
    const TStepChannel& C = Result->Channels[K];
    QPainterPath Path;
    for (size_t I = 0; I < C.Samples.size(); ++I) {
      const QPointF Point(X(C.Samples[I].TimeMs), Y(C.InUnit(C.Samples[I].Value)));
      if (I == 0)
        Path.moveTo(Point);
      else
        Path.lineTo(Point);
    }
    P.setPen(QPen(StepChannelColor(K), 1.5));
    P.drawPath(Path);
  }
  // The legend: each value's name and unit in its colour, on top of the curves.
  QPointF At(Plot.left() + 8, Plot.top() + 6);
  for (size_t K = 0; K < Result->Channels.size(); ++K) {
    const TStepChannel& C = Result->Channels[K];
    const QString Name =
        QString::fromLatin1(C.Unit.empty() ? C.Name : C.Name + " [" + C.Unit + "]");
    const QRectF Box =
        P.boundingRect(QRectF(At, QSizeF(400, 16)), Qt::AlignLeft | Qt::AlignTop, Name);
    P.fillRect(Box.adjusted(-3, 0, 3, 0), Qt::white);
    P.setPen(StepChannelColor(K));
    P.drawText(Box, Qt::AlignLeft | Qt::AlignTop, Name);
    At.rx() += Box.width() + 16;
  }
}

}  // namespace vdx::ui
