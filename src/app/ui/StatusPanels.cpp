#include "app/ui/StatusPanels.h"

#include <QLabel>
#include <QStatusBar>

#include "app/ui/StatusPanelLabel.h"

namespace vdx::ui {

namespace {
constexpr int kWidths[StatusPanelCount] = {70, 70, 40, 110, 200, 220, 220, 0};  // design
}

TStatusPanels::TStatusPanels(QStatusBar* Bar) : FMessage(new TStatusMessageLabel(Bar)) {
  Bar->setSizeGripEnabled(true);
  for (int I = 0; I < StatusPanelCount; ++I) {
    // The cursor readouts show only now and then; meanwhile the message panel has their room.
    const bool CursorReadout = I == spAmplitude || I == spTime;
    QLabel* Label = I == spMessage ? static_cast<QLabel*>(FMessage)
                                   : new TStatusPanelLabel(kWidths[I], CursorReadout, Bar);
    Label->setObjectName(QStringLiteral("SBarPanel%1").arg(I));
    Label->setFrameShape(QFrame::StyledPanel);
    Label->setFrameShadow(QFrame::Sunken);
    Label->setContentsMargins(4, 0, 4, 0);
    Label->setTextFormat(Qt::PlainText);
    Bar->addWidget(Label, I == spMessage ? 1 : 0);
    FLabels[static_cast<size_t>(I)] = Label;
  }
  // Panels sit side by side from the left edge, like the classic status bar.
  Bar->setStyleSheet(QStringLiteral("QStatusBar::item { border: none; }"));
}

void TStatusPanels::ShowMessage(const QString& Text) { FMessage->SetMessage(Text); }

void TStatusPanels::SetText(TStatusPanel Panel, const QString& Text) {
  if (Panel == spMessage)
    ShowMessage(Text);
  else
    FLabels[static_cast<size_t>(Panel)]->setText(Text);
}

QString TStatusPanels::Text(TStatusPanel Panel) const {
  if (Panel == spMessage) return FMessage->Message();
  return FLabels[static_cast<size_t>(Panel)]->text();
}

}  // namespace vdx::ui
