// A combo box that announces the opening of its list, so the list can be filled just then;
// the open list marks the item whose text the box shows.
#pragma once

#include <QAbstractItemView>
#include <QComboBox>
#include <functional>

namespace vdx::ui {

class TDropDownComboBox : public QComboBox {
 public:
  using QComboBox::QComboBox;
  // Runs before the list opens.
  std::function<void()> OnDropDown;

  void showPopup() override {
    if (OnDropDown) OnDropDown();
    QComboBox::showPopup();
    // A text set in code or typed leaves the current item where it was; the list marks the
    // item with the shown text instead, or none.
    if (!isEditable()) return;
    const int Shown = findText(currentText(), Qt::MatchFixedString | Qt::MatchCaseSensitive);
    view()->clearSelection();
    view()->setCurrentIndex(Shown < 0 ? QModelIndex()
                                      : model()->index(Shown, modelColumn(), rootModelIndex()));
  }
};

}  // namespace vdx::ui
