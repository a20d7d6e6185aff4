// One panel of the status bar: as wide as designed while the bar has room, narrower (down to
// its text) in a narrow window, and wider for a longer text.
#pragma once

#include <QLabel>
#include <algorithm>

namespace vdx::ui {

class TStatusPanelLabel : public QLabel {
 public:
  TStatusPanelLabel(int DesignWidth, QWidget* Parent) : QLabel(Parent), FDesignWidth(DesignWidth) {}

  QSize sizeHint() const override {
    QSize Size = QLabel::sizeHint();
    Size.setWidth(std::max(Size.width(), FDesignWidth));
    return Size;
  }

 private:
  int FDesignWidth;
};

}  // namespace vdx::ui
