// The oscilloscope's settings column: per channel a colour swatch, the signal selector and the
// two limit selectors; the time scale selector; the trigger's mode, source, edge, level,
// position, state and "Arm"; the buttons "Start", "Stop" and "Save To File..." with the
// recording state below them. The main window runs the handlers
// behind them.
#pragma once

#include <QColor>
#include <QString>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QWidget;

namespace vdx::ui {

class TDropDownComboBox;

struct TScopeControls {
  QWidget* Column = nullptr;
  QFrame* ShapeCustChaCol[4] = {};
  TDropDownComboBox* CBChCustSignal[4] = {};
  TDropDownComboBox* CBChCustMin[4] = {};
  TDropDownComboBox* CBChCustMax[4] = {};
  QComboBox* CBCustTimeScale = nullptr;
  QComboBox* CBTriggerMode = nullptr;       // "Off", "Normal", "Single"
  QComboBox* CBTriggerSource = nullptr;     // "Channel 1" ... "Channel 4", then the status bits
  QComboBox* CBTriggerEdge = nullptr;       // the source's edges
  QLineEdit* EdtTriggerLevel = nullptr;     // in the channel's shown units
  QSpinBox* SEdtTriggerPosition = nullptr;  // share of the time base before the trigger, %
  QLabel* LblTriggerState = nullptr;        // "waiting", "triggered", "stopped"
  QPushButton* BtnTriggerArm = nullptr;
  QPushButton* BtnStart = nullptr;
  QPushButton* BtnStop = nullptr;
  QPushButton* SaveToFileButton = nullptr;
  QLabel* LblRecording = nullptr;  // shown while samples go to the recording file
};

// Builds the column (209 pixels wide) into Parent.
TScopeControls BuildScopeControls(QWidget* Parent);

// Shows the recording file the samples go to (Failed: some could not be written), or hides the
// recording state (empty name).
void ShowRecordingState(const TScopeControls& Controls, const QString& FileName, bool Failed);

// The edges offered for a channel source (rising, falling, either) or a status bit (becomes
// active, becomes inactive), in the order of TTriggerEdge; the chosen edge stays if offered.
void ShowTriggerEdges(const TScopeControls& Controls, bool StatusBit);

// Fills a channel's colour swatch.
void SetSwatchColor(QFrame* Swatch, const QColor& Color);

}  // namespace vdx::ui
