#include "app/ui/StatusPanels.h"

#include <QLabel>
#include <QStatusBar>

#include "app/ui/StatusPanelLabel.h"

namespace vdx::ui {

namespace {
constexpr int kWidths[StatusPanelCount] = {70, 70, 40, 110, 200, 220, 220, 0};
}

TStatusPanels::TStatusPanels(QStatusBar* Bar) {
  Bar->setSizeGripEnabled(true);
  for (int I = 0; I < StatusPanelCount; ++I) {
    auto* Label = new TStatusPanelLabel(kWidths[I], Bar);
    Label->setObjectName(QStringLiteral("SBarPanel%1").arg(I));
    Label->setFrameShape(QFrame::StyledPanel);
    Label->setFrameShadow(QFrame::Sunken);
    Label->setContentsMargins(4, 0, 4, 0);
    // The width is the panel's design; a longer text widens it rather than being cut, a
    // narrow window narrows it down to its text. The message panel takes what is left and
    // never widens the window.
    if (I == spMessage) Label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    Label->setTextFormat(Qt::PlainText);
    Bar->addWidget(Label, I == StatusPanelCount - 1 ? 1 : 0);
    FLabels[static_cast<size_t>(I)] = Label;
  }
  // Panels sit side by side from the left edge, like the classic status bar.
  Bar->setStyleSheet(QStringLiteral("QStatusBar::item { border: none; }"));
}

void TStatusPanels::ShowMessage(const QString& Text) {
  SetText(spMessage, Text);
  FLabels[spMessage]->setToolTip(Text);
}

void TStatusPanels::SetText(TStatusPanel Panel, const QString& Text) {
  FLabels[static_cast<size_t>(Panel)]->setText(Text);
}

QString TStatusPanels::Text(TStatusPanel Panel) const {
  return FLabels[static_cast<size_t>(Panel)]->text();
}

}  // namespace vdx::ui
