/*
 * Runs the oscilloscope's rendering thread. The setters take FLock and redraw the grid, its
 * channel labels and its time labels onto the background surface. That surface exists only after
 * SetFrameSurface has named a frame surface; until then DrawBackground does nothing. Execute waits
 * for a message, then composes a frame by copying the background and filling each trace's column
 * runs straight into the pixels. It hands the frame to the GUI thread through OnFrame and, while
 * periodic frames are on, pauses for the refresh rate before the next one.
 */
#include "live/ui/ScopePaintThread.h"

#include <QPainter>
#include <QPolygon>
#include <QRect>
#include <algorithm>

#include "base/ui/ColorPicker.h"
#include "live/ScopeModel.h"

namespace vdx::ui {

namespace {

// Fills R, clipped to the image, with an opaque colour; the surface holds 32-bit pixels.
void FillOpaque(QImage& Image, QRect R, QRgb Color) {
  // Clipping first keeps the pointer arithmetic inside the image: a 4-pixel run at column 0 starts
  // at x = -2 and is cut to 0.
  R = R.intersected(Image.rect());
  if (R.isEmpty()) return;
  const qsizetype Stride = Image.bytesPerLine();
  // Rows are stepped by bytesPerLine rather than by width times four, so the address is right
  // whatever the line length.
  uchar* Row = Image.bits() + R.top() * Stride + R.left() * qsizetype{sizeof(QRgb)};
  for (int Y = R.top(); Y <= R.bottom(); ++Y, Row += Stride)
    std::fill_n(reinterpret_cast<QRgb*>(Row), R.width(), Color);
}

// The trigger instant's marker: a small triangle on the grid's top edge pointing at column X,
// with a short tick into the grid.
void DrawTriggerMarker(QImage& Image, const TScopeGrid& G, int X, const QColor& Color) {
  QPainter P(&Image);
  P.setPen(Color);
  P.setBrush(Color);
  // The tip sits one pixel above the grid's top line, so the triangle, 10 pixels wide and 8 tall,
  // stays above the grid and only the tick enters it.
  const QPoint Tip(X, G.y0 - 1);
  P.drawPolygon(QPolygon({Tip, Tip + QPoint(-5, -8), Tip + QPoint(5, -8)}));
  P.drawLine(X, G.y0, X, G.y0 + 6);
}

}  // namespace

TScopePaintThread::TScopePaintThread(TVDXScopeModel& Model) : FModel(Model) {}

TScopePaintThread::~TScopePaintThread() {
  {
    std::lock_guard Lock(FStopLock);
    FStopEvent = true;
  }
  // The flag is set under FStopLock before the notify, so a thread just entering its refresh pause
  // cannot miss it and wait out the full period.
  FStopSignal.notify_all();
  // A frame waiting for its hand-over is released without being shown.
  FRunner.Close();
  Stop();
}

void TScopePaintThread::SetSize(int W, int H) {
  std::lock_guard Lock(FLock);
  if (W == FWidth && H == FHeight) return;
  FWidth = W;
  FHeight = H;
  // The background is only reallocated once it exists; before SetFrameSurface it stays null and
  // DrawBackground returns at once.
  if (!FBackSurface.isNull()) FBackSurface = QImage(FWidth, FHeight, QImage::Format_RGB32);
  if (FTarget) *FTarget = QImage(FWidth, FHeight, QImage::Format_RGB32);
  DrawBackground();
}

QImage TScopePaintThread::SetFrameSurface(QImage* Surface) {
  std::lock_guard Lock(FLock);
  FTarget = Surface;
  FBackSurface = QImage(FWidth, FHeight, QImage::Format_RGB32);
  DrawBackground();
  *FTarget = FBackSurface.copy();
  return FBackSurface.copy();
}

void TScopePaintThread::SetGridColor(TColor Color) {
  std::lock_guard Lock(FLock);
  if (Color == FGridColor) return;
  FGridColor = Color;
  DrawBackground();
}

void TScopePaintThread::SetDisplayColor(TColor Color) {
  std::lock_guard Lock(FLock);
  if (Color == FDisplayColor) return;
  FDisplayColor = Color;
  DrawBackground();
}

void TScopePaintThread::SetLineWidth(TSignalLineWidthKind Kind) {
  std::lock_guard Lock(FLock);
  if (Kind == FLineWidth) return;
  FLineWidth = Kind;
  DrawBackground();
}

void TScopePaintThread::SettingsChanged() {
  std::lock_guard Lock(FLock);
  DrawBackground();
}

void TScopePaintThread::PostEnable(bool Enable) {
  PostMessage(Enable ? EnableOnMessage : EnableOffMessage);
}

void TScopePaintThread::RequestRepaint() { PostMessage(RepaintMessage); }

void TScopePaintThread::DrawBackground() {
  if (FBackSurface.isNull()) return;
  const TScopeGrid G(FWidth, FHeight);
  // The grid has 10 divisions each way; Right and Bottom are its outer lines.
  const int Right = G.x0 + 10 * G.cw, Bottom = G.y0 + 10 * G.rh;
  QPainter P(&FBackSurface);
  P.fillRect(0, 0, FWidth, FHeight, ToQColor(FDisplayColor));
  QPen Solid(ToQColor(FGridColor), 1, Qt::SolidLine);
  QPen Dotted(ToQColor(FGridColor), 1, Qt::DotLine);
  QFont Font(QStringLiteral("Arial"));
  Font.setPixelSize(12);
  P.setFont(Font);
  const int TextH = P.fontMetrics().height();

  TScopeChannel Channels[4];
  for (int N = 0; N < 4; ++N) Channels[N] = FModel.ChannelState(N);
  // There are 11 horizontal lines, with I = 1 at the top; only the outer two are solid.
  for (int I = 1; I <= 11; ++I) {
    const int Y = G.y0 + (I - 1) * G.rh;
    P.setPen(I == 1 || I == 11 ? Solid : Dotted);
    P.drawLine(G.x0, Y, Right, Y);
    int K = 0;
    for (const TScopeChannel& C : Channels) {
      if (C.SourceIndex < 0) continue;
      ++K;
      // The label is the value at that line, (11 - I) divisions times the scale minus the offset.
      // With YScale 50 and YOffset 100 the top line reads 400 and the bottom line reads -100;
      // int64 keeps the product from overflowing.
      const QString Label = QString::number(
          static_cast<int64_t>(11 - I) * static_cast<int64_t>(C.YScale) - C.YOffset);
      P.setPen(ToQColor(C.LineColor));
      const int Top = Y - 10;
      // K counts only the bound channels. The first two bound channels label left of the grid, in
      // columns ending 5 and 40 pixels before it; the third and fourth label right of it.
      switch (K) {
        case 1:
          P.drawText(QRect(0, Top, G.x0 - 5, TextH), Qt::AlignRight | Qt::AlignTop, Label);
          break;
        case 2:
          P.drawText(QRect(0, Top, G.x0 - 40, TextH), Qt::AlignRight | Qt::AlignTop, Label);
          break;
        case 3:
          P.drawText(QRect(Right + 5, Top, FWidth, TextH), Qt::AlignLeft | Qt::AlignTop, Label);
          break;
        default:
          P.drawText(QRect(Right + 40, Top, FWidth, TextH), Qt::AlignLeft | Qt::AlignTop, Label);
          break;
      }
    }
  }
  const double TimePerDiv = static_cast<uint16_t>(FModel.TimeScalePerDiv());
  const auto TimeLabel = [TimePerDiv](int I) {
    return QString::asprintf("%1.1f s", -(11 - I) * TimePerDiv / 1000);
  };
  // On a grid narrower than its labels every second (third, ...) line is labelled, counted
  // from "0.0 s", so the labels never run into each other.
  const int LabelWidth = P.fontMetrics().horizontalAdvance(TimeLabel(1)) + 6;
  const int Step = G.cw > 0 ? std::max(1, (LabelWidth + G.cw - 1) / G.cw) : 1;
  for (int I = 1; I <= 11; ++I) {
    const int X = G.x0 + (I - 1) * G.cw;
    P.setPen(I == 1 || I == 11 ? Solid : Dotted);
    P.drawLine(X, G.y0, X, Bottom);
    if ((11 - I) % Step != 0) continue;
    P.setPen(Qt::black);
    P.drawText(QRect(X - 16, Bottom + 5, 80, TextH), Qt::AlignLeft | Qt::AlignTop, TimeLabel(I));
  }
}

void TScopePaintThread::ComposeFrame() {
  std::lock_guard Lock(FLock);
  if (!FTarget || FBackSurface.isNull()) return;
  const TScopeFrame Frame = FModel.BuildFrame(FWidth, FHeight);
  *FTarget = FBackSurface;
  static constexpr int kWidths[] = {1, 2, 4};
  // The enum indexes the widths: swSmall gives 1 pixel, swMedium 2, swFat 4.
  const int W = kWidths[FLineWidth];
  for (const TScopeTrace& T : Frame.Traces) {
    // A frame cut short here is dropped, because Execute returns after ComposeFrame once
    // Terminated is set.
    if (Terminated()) break;
    const QRgb Color = ToQColor(T.LineColor).rgb();
    // Each column's run as a rectangle of the pen's width, written straight into the pixels:
    // a frame holds thousands of short runs, and a painter's per-shape cost would dominate.
    for (const TScopeRun& R : ColumnRuns(T.Points))
      FillOpaque(*FTarget, QRect(R.X - W / 2, R.Top - W / 2, W, R.Bottom - R.Top + W), Color);
  }
  if (Frame.TriggerX)
    DrawTriggerMarker(*FTarget, TScopeGrid(FWidth, FHeight), *Frame.TriggerX,
                      ToQColor(Frame.MarkerColor));
}

bool TScopePaintThread::TakeMessage(int Msg) {
  if (Msg == EnableOnMessage || Msg == EnableOffMessage) FRunning = Msg == EnableOnMessage;
  return Msg == RepaintMessage;
}

void TScopePaintThread::Execute() {
  while (!Terminated()) {
    int Msg = 0;
    if (!WaitMessage(Msg) || Msg == QuitMessage) return;
    TakeMessage(Msg);
    // At least one frame follows every message, which is why EnableOff still yields one more
    // frame.
    do {
      ComposeFrame();
      if (Terminated()) return;
      if (OnFrame) FRunner.Run(OnFrame);
      bool Skip = false;
      // A message that came in during the frame is taken without waiting. A repaint request skips
      // the pause, so it is drawn at once; an enable message only changes FRunning, which the loop
      // condition reads.
      if (WaitMessage(Msg, 0)) {
        if (Msg == QuitMessage) return;
        Skip = TakeMessage(Msg);
      }
      if (!Skip) {
        std::unique_lock Lock(FStopLock);
        // The wait returns true only when the stop event was set, which clears FRunning and ends
        // the loop.
        if (FStopSignal.wait_for(Lock, std::chrono::milliseconds(FRefreshRate.load()),
                                 [this] { return FStopEvent; }))
          FRunning = false;
      }
    } while (!Terminated() && FRunning);
  }
}

}  // namespace vdx::ui
