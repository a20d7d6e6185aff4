// "Step Test...": the user picks a remote input (an analogue input or a digital input bit), the
// start and end value, the hold time, the number of steps and up to four process values; the
// test runs in the protocol component's job thread and the dialog shows its plot and each
// step's figures, and exports the samples as CSV.
#pragma once

#include <QDialog>
#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

#include "live/StepTest.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QTimer;

namespace vdx::ui {

class TStepTestPlot;

class TStepTestDlg : public QDialog {
 public:
  // Columns of the figures table.
  enum TColumn { tcStep, tcValue, tcDead, tcRise, tcOvershoot, tcSettling, tcFinal, tcCount };

  explicit TStepTestDlg(TVDXModCommProt& Prot, QWidget* Parent = nullptr);
  ~TStepTestDlg() override;

  // The settings as the controls hold them.
  TStepTestSettings Settings() const;
  // Starts the test (asks first, as the remote control page does); false when one runs.
  bool StartTest();
  bool Running() const { return FRunning; }
  // The last finished test, if any.
  const std::optional<TStepTestResult>& Result() const { return FResult; }
  // Writes the samples to a CSV file the user picks.
  void ExportCsv();

  // Controls, for tests and screenshots.
  QComboBox* InputBox() const { return FCBoxInput; }
  QSpinBox* FromEdit() const { return FEditFrom; }
  QSpinBox* ToEdit() const { return FEditTo; }
  QSpinBox* HoldEdit() const { return FEditHold; }
  QSpinBox* StepsEdit() const { return FEditSteps; }
  QSpinBox* IntervalEdit() const { return FEditInterval; }
  QComboBox* ChannelBox(int K) const { return FCBoxChannels[K]; }
  QTableWidget* FiguresTable() const { return FGridFigures; }
  TStepTestPlot* Plot() const { return FPlot; }
  QLabel* StatusLabel() const { return FLblStatus; }

  void reject() override;  // a running test is cancelled first, and the dialog stays

  // Runs in the GUI thread each time a test has ended (the window checks its link then).
  std::function<void()> OnTestEnded;

 private:
  void InputChanged();
  void Finished();
  // While the test runs: its samples so far in the plot, and how far it has got.
  void ShowProgress();
  void ShowResult();
  void UpdateButtons();

  TVDXModCommProt& FProt;
  std::unique_ptr<TStepTest> FTest;
  std::optional<TStepTestResult> FRunResult;  // written by the job, read after it ends
  std::optional<TStepTestResult> FResult;
  TStepTestResult FLive;  // what the running test measured so far
  QTimer* FProgressTimer;
  std::atomic<bool> FRunning{false};

  QGroupBox* FBoxSettings;
  QComboBox* FCBoxInput;
  QSpinBox* FEditFrom;
  QSpinBox* FEditTo;
  QSpinBox* FEditHold;
  QSpinBox* FEditSteps;
  QSpinBox* FEditInterval;
  std::array<QComboBox*, MaxStepChannels> FCBoxChannels{};
  TStepTestPlot* FPlot;
  QTableWidget* FGridFigures;
  QLabel* FLblStatus;
  QPushButton* FBtnStart;
  QPushButton* FBtnCancel;
  QPushButton* FBtnExportCsv;
  QPushButton* FBtnClose;
};

}  // namespace vdx::ui
