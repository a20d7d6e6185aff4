/*
 * Two labels size the status bar's panels: one asks for at least its design width, or for no width
 * when it may give way and is empty; the other keeps the whole message apart from the text it
 * shows, accepts zero width, and cuts the text again after each new message and each resize.
 */
#include "app/ui/StatusPanelLabel.h"

#include <algorithm>

namespace vdx::ui {

TStatusPanelLabel::TStatusPanelLabel(int DesignWidth, bool EmptyGivesWay, QWidget* Parent)
    : QLabel(Parent), FDesignWidth(DesignWidth), FEmptyGivesWay(EmptyGivesWay) {}

QSize TStatusPanelLabel::sizeHint() const {
  QSize Size = QLabel::sizeHint();
  if (FEmptyGivesWay && text().isEmpty()) return {0, Size.height()};
  // With a design width of 70, a text needing 90 keeps 90 and a text needing 30 gets 70.
  Size.setWidth(std::max(Size.width(), FDesignWidth));
  return Size;
}

QSize TStatusPanelLabel::minimumSizeHint() const {
  if (FEmptyGivesWay && text().isEmpty()) return {0, QLabel::minimumSizeHint().height()};
  return QLabel::minimumSizeHint();
}

TStatusMessageLabel::TStatusMessageLabel(QWidget* Parent) : QLabel(Parent) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void TStatusMessageLabel::SetMessage(const QString& Text) {
  FMessage = Text;
  setToolTip(Text);
  updateGeometry();
  ShowElided();
}

QSize TStatusMessageLabel::sizeHint() const {
  const QMargins M = contentsMargins();
  // Measured on FMessage, since text() holds only the cut form.
  return {fontMetrics().horizontalAdvance(FMessage) + M.left() + M.right() + 2 * frameWidth(),
          QLabel::sizeHint().height()};
}

QSize TStatusMessageLabel::minimumSizeHint() const {
  return {0, QLabel::minimumSizeHint().height()};
}

void TStatusMessageLabel::resizeEvent(QResizeEvent* Event) {
  QLabel::resizeEvent(Event);
  ShowElided();
}

void TStatusMessageLabel::ShowElided() {
  setText(fontMetrics().elidedText(FMessage, Qt::ElideRight, contentsRect().width()));
}

}  // namespace vdx::ui
