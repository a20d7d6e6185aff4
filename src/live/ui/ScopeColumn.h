// The column of the oscilloscope's controls: the channel groups above the other groups, or,
// when the page is too short for both, the other groups beside the channels.
#pragma once

#include <QWidget>

class QBoxLayout;

namespace vdx::ui {

class TScopeColumn : public QWidget {
 public:
  // Width of one column of groups.
  static constexpr int kDesignWidth = 209;

  explicit TScopeColumn(QWidget* Parent = nullptr);
  // The channel groups and the groups below them, placed once.
  void SetParts(QWidget* Channels, QWidget* Others);
  // Beside each other: the page is too short to stack them.
  bool SideBySide() const;

  // As short as the channel groups alone.
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* Event) override;

 private:
  QBoxLayout* FLayout;
  QWidget* FChannels = nullptr;
  QWidget* FOthers = nullptr;
};

}  // namespace vdx::ui
