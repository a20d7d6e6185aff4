// The plot of a step test: each recorded value over the test's time in its unit, the steps as
// dashed lines. Also paints into an image for the commissioning report.
#pragma once

#include <QWidget>

#include "live/StepTest.h"

namespace vdx::ui {

class TStepTestPlot : public QWidget {
 public:
  explicit TStepTestPlot(QWidget* Parent = nullptr);

  void SetResult(const TStepTestResult* Result);
  const TStepTestResult* Result() const { return FResult; }
  // Paints Result into Area of any paint device, on white.
  static void Paint(QPainter& P, const QRect& Area, const TStepTestResult* Result);

 protected:
  void paintEvent(QPaintEvent* Event) override;

 private:
  const TStepTestResult* FResult = nullptr;
};

// The colour of channel K (0 to 3), as the plot and the figures table show it.
QColor StepChannelColor(size_t K);

}  // namespace vdx::ui
