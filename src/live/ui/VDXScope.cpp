/*
 * Links the scope model to a rendering thread and a paint box widget. The constructor wires the
 * thread's frame callback to FrameReady, the model's enable changes to PostEnable and channel
 * changes to SettingsChanged, places the four cursors, then starts the thread. The thread composes
 * into FFrameSurface, and FrameReady hands it on as FShownFrame, which the paint box draws with
 * the cursor lines on top. The paint box's paint, resize and mouse events arrive through the event
 * filter. Setters forward to the thread, and while it runs no frames, a change asks it for a
 * single repaint instead.
 */
#include "live/ui/VDXScope.h"

#include <QMouseEvent>
#include <QPainter>

namespace vdx::ui {

TVDXScope::TVDXScope(QObject* Parent) : QObject(Parent) {
  // The thread gets a reference to FModel, which is declared earlier and so already constructed.
  FPaintThread = std::make_unique<TScopePaintThread>(FModel);
  FPaintThread->OnFrame = [this] { FrameReady(); };
  FModel.OnEnabledChanged = [this](TVDXScopeModel&, bool Enabled) {
    FPaintThread->PostEnable(Enabled);
  };
  FModel.OnChannelChanged = [this](TVDXScopeModel&, int) {
    FPaintThread->SettingsChanged();
    // While no frames run, one frame shows the change at once.
    if (!FPaintThread->Running()) FPaintThread->RequestRepaint();
  };
  // Default cursor places, in paint box pixels.
  FModel.Cursors().FTimeCursor1.PosX = 200;
  FModel.Cursors().FAmpCursor1.PosY = 200;
  FModel.Cursors().FTimeCursor2.PosX = 300;
  FModel.Cursors().FAmpCursor2.PosY = 300;
  FPaintThread->Start();
}

TVDXScope::~TVDXScope() {
  if (FPaintBox) FPaintBox->removeEventFilter(this);
  // The thread is stopped here because FFrameSurface, which it paints into, is declared after it
  // and would otherwise be destroyed first.
  FPaintThread.reset();
}

void TVDXScope::SetDestPaintBox(QWidget* Box) {
  // The old box stops feeding events here; FPaintBox becomes null by itself if the widget is
  // destroyed.
  if (FPaintBox) FPaintBox->removeEventFilter(this);
  FPaintBox = Box;
  if (!Box) return;
  Box->installEventFilter(this);
  // The frame covers the whole box, so Qt need not erase the background first.
  Box->setAttribute(Qt::WA_OpaquePaintEvent);
  FPaintThread->SetSize(Box->width(), Box->height());
  FShownFrame = FPaintThread->SetFrameSurface(&FFrameSurface);
}

void TVDXScope::SetGridColor(TColor Color) {
  FGridColor = Color;
  FPaintThread->SetGridColor(Color);
}

void TVDXScope::SetDisplayColor(TColor Color) {
  FDisplayColor = Color;
  FPaintThread->SetDisplayColor(Color);
}

void TVDXScope::SetSignalLineWidth(TSignalLineWidthKind Kind) {
  FLineWidth = Kind;
  FPaintThread->SetLineWidth(Kind);
}

void TVDXScope::SetTimeScalePerDiv(int16_t Ms) {
  FModel.SetTimeScalePerDiv(Ms);
  FPaintThread->SettingsChanged();
}

void TVDXScope::SetCursorEnable(TCursors Value) {
  FModel.SetCursorEnable(Value);
  // Cursors are drawn in the GUI thread over the shown frame, so a widget update suffices.
  if (FPaintBox) FPaintBox->update();
}

void TVDXScope::SetTriggerSettings(const TTriggerSettings& Settings) {
  FModel.SetTriggerSettings(Settings);
  if (!FPaintThread->Running()) FPaintThread->RequestRepaint();
}

void TVDXScope::ArmTrigger() {
  FModel.ArmTrigger();
  if (!FPaintThread->Running()) FPaintThread->RequestRepaint();
}

void TVDXScope::GetCursorInfo(TCursorInfo& Info) const {
  std::optional<std::pair<int, int>> Size;
  if (FPaintBox) Size = std::make_pair(FPaintBox->width(), FPaintBox->height());
  // Without a paint box the size stays empty.
  FModel.GetCursorInfo(Size, Info);
}

void TVDXScope::FrameReady() {
  // The rendering thread waits while this runs, so the frame surface holds still. Every
  // composed frame is shown, also the one a settings change asked for while frames are off.
  if (!FPaintBox) return;
  // Qt's QImage assignment shares the image data; the paint box shows this frame until the next
  // one.
  FShownFrame = FFrameSurface;
  ++FFramesShown;
  FPaintBox->update();
}

void TVDXScope::DrawCursors(QPainter& P, QSize Size) const {
  P.setPen(QPen(Qt::black, 1, Qt::SolidLine));
  const TScopeCusors& C = FModel.Cursors();
  if (CursorEnable().Contains(ckAmplitude))
    for (const TScopeCursor* A : {&C.FAmpCursor1, &C.FAmpCursor2})
      P.drawLine(0, A->PosY, Size.width(), A->PosY);
  if (CursorEnable().Contains(ckTime))
    for (const TScopeCursor* T : {&C.FTimeCursor1, &C.FTimeCursor2})
      P.drawLine(T->PosX, 0, T->PosX, Size.height());
}

bool TVDXScope::CopyToBitmap(QImage& Bitmap) const {
  if (!FPaintBox) return false;
  // copy() gives a separate image, so the cursor lines do not land in the shown frame.
  Bitmap = FShownFrame.copy();
  if (Bitmap.isNull()) return false;
  QPainter P(&Bitmap);
  DrawCursors(P, Bitmap.size());
  return true;
}

void TVDXScope::PaintBoxResized() {
  FPaintThread->SetSize(FPaintBox->width(), FPaintBox->height());
  FShownFrame = FPaintThread->SetFrameSurface(&FFrameSurface);
  if (!FPaintThread->Running()) FPaintThread->RequestRepaint();
}

void TVDXScope::PaintBoxPaint() {
  // A size mismatch takes the resize path first, so the thread renders at the new size.
  if (FShownFrame.size() != FPaintBox->size()) PaintBoxResized();
  QPainter P(FPaintBox);
  P.drawImage(0, 0, FShownFrame);
  DrawCursors(P, FPaintBox->size());
}

bool TVDXScope::PaintBoxMouse(QEvent* Event) {
  auto* Mouse = static_cast<QMouseEvent*>(Event);
  const QPoint Pos = Mouse->position().toPoint();
  // True only while the left button alone is held and no modifier key is down.
  const bool LeftOnly = Mouse->buttons() == Qt::LeftButton && Mouse->modifiers() == Qt::NoModifier;
  switch (Event->type()) {
    case QEvent::MouseButtonPress:
      if (Mouse->button() == Qt::LeftButton && LeftOnly) {
        // HitTest may find no cursor; then the moves that follow are ignored.
        FDragCursor = FModel.Cursors().HitTest(Pos.x(), Pos.y());
        FMousePos = Pos;
      }
      return false;
    case QEvent::MouseMove:
      if (LeftOnly && FDragCursor) {
        // Both coordinates are set; DrawCursors reads PosX for time cursors and PosY for amplitude
        // cursors.
        FDragCursor->PosY = Pos.y();
        FDragCursor->PosX = Pos.x();
        FMousePos = Pos;
        FPaintBox->update();
        if (OnCursorPosChanged) {
          TCursorInfo Info;
          GetCursorInfo(Info);
          OnCursorPosChanged(*this, Info);
        }
      }
      return false;
    // The filter routes only press, move and release here, so this case is the release.
    default:  // button released
      FDragCursor = nullptr;
      return false;
  }
}

bool TVDXScope::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched != FPaintBox) return QObject::eventFilter(Watched, Event);
  switch (Event->type()) {
    case QEvent::Paint:
      PaintBoxPaint();
      // Consumed, so the widget's own paint handler never draws over the frame.
      return true;
    case QEvent::Resize:
      PaintBoxResized();
      // Not consumed, so the widget handles its resize as well.
      return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
      return PaintBoxMouse(Event);
    default:
      return QObject::eventFilter(Watched, Event);
  }
}

}  // namespace vdx::ui
