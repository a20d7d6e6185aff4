// A one-line edit of a remote analogue input with its caption above it; the caption shows and
// hides with the edit. PinCode is the input the edit writes (0: none).
#pragma once

#include <QLineEdit>

class QLabel;

namespace vdx::ui {

class TLabeledEdit : public QLineEdit {
 public:
  TLabeledEdit(const QString& Caption, QWidget* Parent);

  QLabel* EditLabel() const { return FEditLabel; }
  int PinCode() const { return FPinCode; }
  void SetPinCode(int Value) { FPinCode = Value; }
  // Places the edit at Rect and its caption just above it.
  void Place(const QRect& Rect);

  void setVisible(bool Visible) override;

 private:
  QLabel* FEditLabel;
  int FPinCode = 0;
};

}  // namespace vdx::ui
