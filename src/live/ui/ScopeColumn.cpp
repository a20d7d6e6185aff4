#include "live/ui/ScopeColumn.h"

#include <QBoxLayout>
#include <algorithm>

namespace vdx::ui {

TScopeColumn::TScopeColumn(QWidget* Parent)
    : QWidget(Parent), FLayout(new QBoxLayout(QBoxLayout::TopToBottom, this)) {
  FLayout->setContentsMargins(0, 0, 0, 0);
  setFixedWidth(kDesignWidth);
}

void TScopeColumn::SetParts(QWidget* Channels, QWidget* Others) {
  FChannels = Channels;
  FOthers = Others;
  FLayout->addWidget(Channels, 0, Qt::AlignTop);
  FLayout->addWidget(Others, 1);
}

bool TScopeColumn::SideBySide() const { return FLayout->direction() == QBoxLayout::LeftToRight; }

QSize TScopeColumn::minimumSizeHint() const {
  // As a layout takes them: a fixed height counts as it is.
  const int Channels = FChannels ? QWidgetItem(FChannels).minimumSize().height() : 0;
  const int Others = FOthers ? QWidgetItem(FOthers).minimumSize().height() : 0;
  return {kDesignWidth, std::max(Channels, Others)};
}

void TScopeColumn::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  if (!FChannels) return;
  const int Stacked = QWidgetItem(FChannels).sizeHint().height() + FLayout->spacing() +
                      QWidgetItem(FOthers).minimumSize().height();
  const bool Beside = height() < Stacked;
  if (Beside == SideBySide()) return;
  FLayout->setDirection(Beside ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
  // Beside the channels the other groups take only the width they need: the rest is the
  // plot's.
  const int OthersWidth = std::min(kDesignWidth, QWidgetItem(FOthers).minimumSize().width());
  setFixedWidth(Beside ? kDesignWidth + FLayout->spacing() + OthersWidth : kDesignWidth);
}

}  // namespace vdx::ui
