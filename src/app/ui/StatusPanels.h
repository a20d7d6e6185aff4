// The main window's status bar: seven panels of designed width, each showing one text, and a
// message panel filling the rest that tells what the last operation did.
#pragma once

#include <QString>
#include <array>

class QLabel;
class QStatusBar;

namespace vdx::ui {

// What each panel shows.
enum TStatusPanel {
  spPortState = 0,  // "port open" / "port closed"
  spPortNo = 1,     // "Port: 3"
  spDuplex = 2,     // "FDX" / "HDX"
  spBaudrate = 3,   // "19.2 KBaud" while open
  spModuleId = 4,   // the module's ID text
  spAmplitude = 5,  // amplitude cursor readout of the oscilloscope
  spTime = 6,       // time cursor readout of the oscilloscope
  spMessage = 7,    // what the last operation did, when that is worth a word (failures above all)
};
constexpr int StatusPanelCount = 8;

class TStatusMessageLabel;

class TStatusPanels {
 public:
  // Fills Bar with the panels; their labels are owned by the bar.
  explicit TStatusPanels(QStatusBar* Bar);

  void SetText(TStatusPanel Panel, const QString& Text);
  QString Text(TStatusPanel Panel) const;
  // Puts Text into the message panel (its tool tip holds the whole text when it is cut).
  void ShowMessage(const QString& Text);

 private:
  TStatusMessageLabel* FMessage;
  std::array<QLabel*, StatusPanelCount> FLabels{};
};

}  // namespace vdx::ui
