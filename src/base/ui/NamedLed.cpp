/*
 * Builds the lamp from two child labels: FImage shows a pixmap from LampPicture, and FLabel shows
 * the text to its right; resizeEvent places them. SetState and SetColor ignore values outside
 * their enums and redraw through ShowLamp. LampPicture draws each colour and state once into a
 * static cache. A left-button release inside the frame calls OnClick when it is set.
 */
#include "base/ui/NamedLed.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QRadialGradient>
#include <map>

namespace vdx::ui {

TNamedLed::TNamedLed(QWidget* Parent)
    : QFrame(Parent), FImage(new QLabel(this)), FLabel(new QLabel(QStringLiteral("LED"), this)) {
  setFrameStyle(QFrame::NoFrame);
  FImage->setObjectName(QStringLiteral("Image"));
  FLabel->setObjectName(QStringLiteral("Label"));
  FLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  FLabel->setIndent(4);
  // The height is fixed at the 23-pixel lamp plus 2; the width is free and starts at 120.
  setFixedHeight(kLampSize + 2);
  resize(120, kLampSize + 2);
  ShowLamp();
}

QString TNamedLed::LedText() const { return FLabel->text(); }

void TNamedLed::SetLedText(const QString& Text) { FLabel->setText(Text); }

void TNamedLed::SetState(int Value) {
  // For example, SetState(2) changes nothing and does not redraw.
  if (Value != lsOn && Value != lsOff) return;
  FState = static_cast<TLedState>(Value);
  ShowLamp();
}

void TNamedLed::SetColor(int Value) {
  if (Value < lcRed || Value > lcGreen) return;
  FColor = static_cast<TLedColor>(Value);
  ShowLamp();
}

TLedColor StatusBitLampColor(uint8_t Code) {
  return Code == 2 ? lcGreen : Code == 3 ? lcYellow : lcRed;
}

void TNamedLed::ShowLamp() { FImage->setPixmap(LampPicture(FColor, FState)); }

void TNamedLed::resizeEvent(QResizeEvent* Event) {
  QFrame::resizeEvent(Event);
  FImage->setGeometry(0, 0, kLampSize, kLampSize);
  // The label takes whatever width is left beside the lamp; std::max keeps it at 0 when the frame
  // is narrower than 23 pixels.
  FLabel->setGeometry(kLampSize, 0, std::max(0, width() - kLampSize), kLampSize);
}

void TNamedLed::mouseReleaseEvent(QMouseEvent* Event) {
  QFrame::mouseReleaseEvent(Event);
  if (Event->button() == Qt::LeftButton && rect().contains(Event->position().toPoint()) && OnClick)
    OnClick(*this);
}

QPixmap TNamedLed::LampPicture(TLedColor Color, TLedState State) {
  static std::map<std::pair<int, int>, QPixmap> Pictures;
  // operator[] inserts a null pixmap on the first lookup of a pair, which is then drawn in place;
  // later lookups return the stored picture, at most eight in all.
  QPixmap& Picture = Pictures[{Color, State}];
  if (!Picture.isNull()) return Picture;

  static const QColor Lit[] = {QColor(255, 40, 30), QColor(60, 120, 255), QColor(255, 225, 40),
                               QColor(40, 230, 60)};
  const QColor Base = Lit[Color];
  const QColor Body = State == lsOn ? Base : Base.darker(330);
  Picture = QPixmap(kLampSize, kLampSize);
  Picture.fill(Qt::transparent);
  QPainter P(&Picture);
  P.setRenderHint(QPainter::Antialiasing);
  const QRectF Bezel(1.5, 1.5, kLampSize - 3, kLampSize - 3);
  P.setPen(QPen(QColor(90, 90, 90), 1.5));
  // The gradient's centre sits 3 pixels up and left of the bezel's centre, with radius 20 / 1.6 =
  // 12.5, so the glass is brightest toward its upper left.
  QRadialGradient Glass(Bezel.center() - QPointF(3, 3), Bezel.width() / 1.6);
  Glass.setColorAt(0, State == lsOn ? Body.lighter(170) : Body.lighter(140));
  Glass.setColorAt(1, Body);
  P.setBrush(Glass);
  P.drawEllipse(Bezel);
  // A small highlight makes the lamp read as round glass.
  P.setPen(Qt::NoPen);
  P.setBrush(QColor(255, 255, 255, State == lsOn ? 170 : 70));
  P.drawEllipse(QRectF(6, 5, 6, 4));
  return Picture;
}

}  // namespace vdx::ui
