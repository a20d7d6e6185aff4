#include "live/ui/StepTestPlot.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace vdx::ui {

namespace {

constexpr int MarginLeft = 60, MarginRight = 12, MarginTop = 12, MarginBottom = 28;
constexpr int GridLines = 5;

}  // namespace

QColor StepChannelColor(size_t K) {
  static const QColor Colors[] = {QColor(200, 0, 0), QColor(0, 90, 200), QColor(0, 140, 0),
                                  QColor(170, 110, 0)};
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
  if (!Result || Result->Cycles.empty()) return;

  double Low = 0, High = 0, EndMs = Result->Cycles.back().TimeMs;
  bool Any = false;
  for (const TStepChannel& C : Result->Channels)
    for (const TResponseSample& S : C.Samples) {
      const double V = C.InUnit(S.Value);
      Low = Any ? std::min(Low, V) : V;
      High = Any ? std::max(High, V) : V;
      Any = true;
    }
  if (High <= Low) High = Low + 1;
  const double Pad = (High - Low) * 0.05;
  Low -= Pad;
  High += Pad;
  EndMs = std::max(EndMs, 1.0);
  auto X = [&](double Ms) { return Plot.left() + Ms / EndMs * Plot.width(); };
  auto Y = [&](double V) { return Plot.bottom() - (V - Low) / (High - Low) * Plot.height(); };

  P.setFont(QFont(QStringLiteral("Arial"), 8));
  for (int I = 0; I <= GridLines; ++I) {
    const double V = Low + (High - Low) * I / GridLines;
    const double Ms = EndMs * I / GridLines;
    P.setPen(QPen(QColor(225, 225, 225), 1, Qt::DotLine));
    P.drawLine(QPointF(Plot.left(), Y(V)), QPointF(Plot.right(), Y(V)));
    P.drawLine(QPointF(X(Ms), Plot.top()), QPointF(X(Ms), Plot.bottom()));
    P.setPen(Qt::black);
    P.drawText(QRectF(Area.left(), Y(V) - 8, MarginLeft - 6, 16), Qt::AlignRight | Qt::AlignVCenter,
               QString::number(V, 'f', 2));
    P.drawText(QRectF(X(Ms) - 40, Plot.bottom() + 4, 80, 16), Qt::AlignHCenter,
               QString::number(Ms / 1000, 'f', 1) + QStringLiteral(" s"));
  }
  P.setPen(QPen(QColor(120, 120, 120), 1, Qt::DashLine));
  for (const TStepRecord& Step : Result->Steps)
    P.drawLine(QPointF(X(Step.AtMs), Plot.top()), QPointF(X(Step.AtMs), Plot.bottom()));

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
}

}  // namespace vdx::ui
