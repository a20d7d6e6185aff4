// Panels of the status bar. A state panel is as wide as designed while the bar has room,
// narrower (down to its text) in a narrow window, and wider for a longer text; a cursor
// readout panel that shows nothing takes no room, so the message panel gets it. The message
// panel takes what is left: it never widens the window, shows a cut text with "...", and
// holds the whole text in its tool tip.
#pragma once

#include <QLabel>

namespace vdx::ui {

class TStatusPanelLabel : public QLabel {
 public:
  // EmptyGivesWay: without a text the panel has no width of its own.
  TStatusPanelLabel(int DesignWidth, bool EmptyGivesWay, QWidget* Parent);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 private:
  int FDesignWidth;
  bool FEmptyGivesWay;
};

class TStatusMessageLabel : public QLabel {
 public:
  explicit TStatusMessageLabel(QWidget* Parent);

  void SetMessage(const QString& Text);
  const QString& Message() const { return FMessage; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* Event) override;

 private:
  void ShowElided();

  QString FMessage;
};

}  // namespace vdx::ui
