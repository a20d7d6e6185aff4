/*
 * Builds and runs the step test dialog. The settings choose an input (a remote control pin or a
 * digital input bit), its start and end values, the hold time, the number of steps, the sampling
 * interval and the process values to record. Start checks the settings and runs the test as a
 * protocol job, whose confirmation question is asked in the GUI thread. While the job runs, a
 * timer copies its progress into the plot. Finished keeps the result unless the test was declined,
 * fills the figures table and status, and enables the controls again; the kept result can then be
 * exported as CSV.
 */
#include "live/ui/StepTestDlg.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "base/AtomicFile.h"
#include "base/MainThreadSync.h"
#include "base/TextUtil.h"
#include "base/ui/FileDialogs.h"
#include "base/ui/MessageService.h"
#include "comm/Baudrate.h"
#include "comm/ModCommProt.h"
#include "live/StepTestCsv.h"
#include "live/ui/StepTestPlot.h"

namespace vdx::ui {

namespace {

// Each value box has this as its first item; index 0 means the slot records nothing, and Settings
// skips it.
constexpr const char* NoChannel = "---";
// Item data of the input box: a pin code, or DigitalBase + bit for a digital input bit.
constexpr int DigitalBase = 100;

QString Latin1(const std::string& Text) { return QString::fromLatin1(Text); }

QSpinBox* NewSpin(QWidget* Parent, const char* Name, int Min, int Max, int Value) {
  auto* Spin = new QSpinBox(Parent);
  Spin->setObjectName(QLatin1String(Name));
  Spin->setRange(Min, Max);
  Spin->setValue(Value);
  return Spin;
}

}  // namespace

TStepTestDlg::TStepTestDlg(TVDXModCommProt& Prot, QWidget* Parent) : QDialog(Parent), FProt(Prot) {
  setObjectName(QStringLiteral("StepTestDlg"));
  setWindowTitle(QStringLiteral("Step Test"));
  setFont(QFont(QStringLiteral("Arial"), 8));
  resize(1100, 640);

  auto* Settings = FBoxSettings = new QGroupBox(QStringLiteral("Settings"), this);
  FCBoxInput = new QComboBox(Settings);
  FCBoxInput->setObjectName(QStringLiteral("CBoxInput"));
  TModRemoteCtrlCommandList& Inputs = FProt.RemoteCtrlList();
  // Null items are skipped, so a box index need not match a list index; the item data carries the
  // pin code.
  for (int I = 0; I < Inputs.Count(); ++I)
    if (const TModRemoteCtrlCmd* In = Inputs.Items(I))
      FCBoxInput->addItem(Latin1(In->Name + " (" + In->PinName() + ")"), In->PinCode());
  // These are bits D0 to D7, with data 100 to 107. InputChanged and Settings tell a pin from a bit
  // only by Data < DigitalBase.
  for (int Bit = 0; Bit < 8; ++Bit)
    FCBoxInput->addItem(QStringLiteral("Digital input D%1").arg(Bit), DigitalBase + Bit);
  FEditFrom = NewSpin(Settings, "EditFrom", -10000, 10000, 0);
  FEditTo = NewSpin(Settings, "EditTo", -10000, 10000, 0);
  // The interval can be no shorter than the link's baud rate and transfer mode allow, and it
  // starts at that minimum.
  const int Minimum = ScopeSamplingIntervalMs(FProt.BaudRate(), FProt.TransferMode());
  FEditInterval = NewSpin(Settings, "EditInterval", Minimum, MaxIntervalMs, Minimum);
  FEditInterval->setSuffix(QStringLiteral(" ms"));
  FEditHold = NewSpin(Settings, "EditHold", 1, MaxHoldMs, 2000);
  FEditHold->setSuffix(QStringLiteral(" ms"));
  FEditSteps = NewSpin(Settings, "EditSteps", 1, MaxSteps, 2);

  auto* Form = new QFormLayout;
  Form->addRow(QStringLiteral("Input"), FCBoxInput);
  Form->addRow(QStringLiteral("Start value"), FEditFrom);
  Form->addRow(QStringLiteral("End value"), FEditTo);
  Form->addRow(QStringLiteral("Hold time"), FEditHold);
  Form->addRow(QStringLiteral("Steps (up, down, ...)"), FEditSteps);
  Form->addRow(QStringLiteral("Sampling interval"), FEditInterval);
  TModProcessData& Values = FProt.ProcessData();
  for (int K = 0; K < MaxStepChannels; ++K) {
    QComboBox* Box = FCBoxChannels[K] = new QComboBox(Settings);
    Box->setObjectName(QStringLiteral("CBoxChannel%1").arg(K + 1));
    Box->addItem(QLatin1String(NoChannel));
    for (int I = 0; I < Values.Count(); ++I)
      if (const TModProcCommand* Cmd = Values.Items(I)) Box->addItem(Latin1(Cmd->Name));
    Form->addRow(QStringLiteral("Value %1").arg(K + 1), Box);
  }
  Settings->setLayout(Form);

  FPlot = new TStepTestPlot(this);
  FGridFigures = new QTableWidget(0, tcCount, this);
  FGridFigures->setObjectName(QStringLiteral("GridFigures"));
  FGridFigures->setHorizontalHeaderLabels(
      {QStringLiteral("Step"), QStringLiteral("Value"), QStringLiteral("Dead time"),
       QStringLiteral("Rise time 10-90 %"), QStringLiteral("Overshoot"),
       QStringLiteral("Settling time 5 %"), QStringLiteral("Final value")});
  FGridFigures->verticalHeader()->hide();
  FGridFigures->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FGridFigures->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  FLblStatus = new QLabel(this);
  FLblStatus->setObjectName(QStringLiteral("LblStatus"));
  FLblStatus->setWordWrap(true);

  FBtnStart = new QPushButton(QStringLiteral("&Start"), this);
  FBtnStart->setObjectName(QStringLiteral("BtnStart"));
  FBtnCancel = new QPushButton(QStringLiteral("&Cancel Test"), this);
  FBtnCancel->setObjectName(QStringLiteral("BtnCancel"));
  FBtnExportCsv = new QPushButton(QStringLiteral("&Export CSV..."), this);
  FBtnExportCsv->setObjectName(QStringLiteral("BtnExportCsv"));
  FBtnClose = new QPushButton(QStringLiteral("Close"), this);
  FBtnClose->setObjectName(QStringLiteral("BtnClose"));

  auto* Right = new QVBoxLayout;
  Right->addWidget(FPlot, 3);
  Right->addWidget(FGridFigures, 2);
  Right->addWidget(FLblStatus);
  auto* Top = new QHBoxLayout;
  Top->addWidget(Settings);
  Top->addLayout(Right, 1);
  auto* Buttons = new QHBoxLayout;
  Buttons->addWidget(FBtnStart);
  Buttons->addWidget(FBtnCancel);
  Buttons->addWidget(FBtnExportCsv);
  Buttons->addStretch();
  Buttons->addWidget(FBtnClose);
  auto* Main = new QVBoxLayout(this);
  Main->addLayout(Top, 1);
  Main->addLayout(Buttons);

  FProgressTimer = new QTimer(this);
  FProgressTimer->setInterval(250);
  // Progress is read every 250 ms; the timer starts only once the user has confirmed the test.
  connect(FProgressTimer, &QTimer::timeout, this, [this] { ShowProgress(); });
  connect(FCBoxInput, &QComboBox::currentIndexChanged, this, [this] { InputChanged(); });
  connect(FBtnStart, &QPushButton::clicked, this, [this] { StartTest(); });
  connect(FBtnCancel, &QPushButton::clicked, this, [this] {
    if (FTest) FTest->Cancel();
  });
  connect(FBtnExportCsv, &QPushButton::clicked, this, [this] { ExportCsv(); });
  // Close goes through reject, which cancels a running test instead of closing the dialog.
  connect(FBtnClose, &QPushButton::clicked, this, &QDialog::reject);
  // The items were added before the connection, so the first input's ranges and values are set
  // here.
  InputChanged();
  UpdateButtons();
}

// Cancels the test, then processes events in 20 ms slices until Finished, reached through
// RunInMainThread, has cleared FRunning.
TStepTestDlg::~TStepTestDlg() {
  if (FTest) FTest->Cancel();
  while (FRunning) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

void TStepTestDlg::InputChanged() {
  const int Data = FCBoxInput->currentData().toInt();
  int32_t Min = 0, Max = 1;
  // A pin whose range cannot be read gets 0 to 0; a digital bit keeps 0 to 1.
  if (Data < DigitalBase && !FProt.RemoteCtrlList().GetPinRange(Data, Min, Max)) Min = Max = 0;
  for (QSpinBox* Edit : {FEditFrom, FEditTo}) Edit->setRange(Min, Max);
  // From rest (0, or the lowest value) to half the way up, or a digital input bit switched on.
  const int32_t From = Min < 0 && Max > 0 ? 0 : Min;
  FEditFrom->setValue(From);
  FEditTo->setValue(Data >= DigitalBase ? Max : From + (Max - From) / 2);
}

TStepTestSettings TStepTestDlg::Settings() const {
  TStepTestSettings S;
  const int Data = FCBoxInput->currentData().toInt();
  S.Digital = Data >= DigitalBase;
  (S.Digital ? S.Bit : S.PinCode) = S.Digital ? Data - DigitalBase : Data;
  S.From = FEditFrom->value();
  S.To = FEditTo->value();
  S.HoldMs = FEditHold->value();
  S.Steps = FEditSteps->value();
  S.IntervalMs = FEditInterval->value();
  for (QComboBox* Box : FCBoxChannels)
    if (Box->currentIndex() > 0) S.Channels.push_back(Box->currentText().toStdString());
  return S;
}

bool TStepTestDlg::StartTest() {
  if (FRunning) return false;
  // A fresh test is made for each start; the guard above keeps a running test from being replaced.
  FTest = std::make_unique<TStepTest>(FProt, Settings());
  std::string Error;
  // A settings error is shown and nothing is started.
  if (FTest->Check(Error) != scOk) {
    ShowMessage(TMessageKind::Error, Latin1(AsSentence(Error)));
    return false;
  }
  // The question comes from the job thread and is asked in the GUI thread.
  FTest->OnConfirm = [this](const std::string& Question) {
    bool Yes = false;
    RunInMainThread([&] {
      Yes = ShowMessage(TMessageKind::Warning, Latin1(Question), TMessageButtons::YesNo) ==
            QMessageBox::Yes;
      // The status and the progress timer start only on Yes, so a declined test shows no progress.
      if (Yes) {
        FLblStatus->setText(QStringLiteral("The step test runs ..."));
        FProgressTimer->start();
      }
    });
    return Yes;
  };
  // FRunning is set before the job starts, so a second Start, Close or Escape is refused or turned
  // into a cancel.
  FRunning = true;
  // The previous run's progress is cleared so it is not drawn again.
  FLive = {};
  FLblStatus->clear();
  UpdateButtons();
  const bool Started = FProt.StartJob([this] {
    // FRunResult is written in the job thread and read by Finished in the GUI thread afterwards.
    FRunResult = FTest->Run();
    RunInMainThread([this] { Finished(); });
  });
  // StartJob refused the job, so the running state is undone.
  if (!Started) {
    FRunning = false;
    FLblStatus->setText(QStringLiteral("The module is busy; try again."));
    UpdateButtons();
  }
  return Started;
}

void TStepTestDlg::Finished() {
  FRunning = false;
  FProgressTimer->stop();
  FLive = {};
  // A declined run leaves the previous result in place, so an earlier completed test stays shown
  // and exportable.
  const bool Declined = FRunResult && FRunResult->Outcome == soDeclined;
  if (FRunResult && !Declined) FResult = std::move(FRunResult);
  FRunResult.reset();
  ShowResult();
  if (Declined)
    FLblStatus->setText(QStringLiteral("The step test was not started; nothing was sent."));
  UpdateButtons();
  if (OnTestEnded) OnTestEnded();
}

void TStepTestDlg::ShowProgress() {
  if (!FTest) return;
  FTest->TakeProgress(FLive);
  // There is nothing to plot until the first cycle arrives.
  if (FLive.Cycles.empty()) return;
  FPlot->SetResult(&FLive);
  // The settings are read from the controls again; these are disabled while the test runs, so they
  // still match the test.
  const TStepTestSettings S = Settings();
  FLblStatus->setText(QStringLiteral("The step test runs: step %1 of %2, %3 s")
                          .arg(FLive.Steps.size())
                          .arg(S.Steps)
                          .arg(FLive.Cycles.back().TimeMs / 1000, 0, 'f', 1));
}

void TStepTestDlg::ShowResult() {
  FPlot->SetResult(FResult ? &*FResult : nullptr);
  FGridFigures->setRowCount(0);
  if (!FResult) {
    FLblStatus->clear();
    return;
  }
  const TStepTestResult& R = *FResult;
  // There is one row per step and recorded channel, grouped by step: 3 steps with 2 channels give
  // 6 rows.
  for (size_t S = 0; S < R.Steps.size(); ++S) {
    const TStepRecord& Step = R.Steps[S];
    for (size_t K = 0; K < Step.Figures.size(); ++K) {
      const TStepChannel& C = R.Channels[K];
      const TStepFigureTexts T = StepFigureTexts(C, Step.Figures[K]);
      const int Row = FGridFigures->rowCount();
      FGridFigures->insertRow(Row);
      const QString Cells[tcCount] = {QStringLiteral("%1: %2 -> %3 at %4 ms")
                                          .arg(S + 1)
                                          .arg(Step.From)
                                          .arg(Step.To)
                                          .arg(Step.AtMs, 0, 'f', 0),
                                      Latin1(C.Name),
                                      Latin1(T.DeadTime),
                                      Latin1(T.RiseTime),
                                      Latin1(T.Overshoot),
                                      Latin1(T.SettlingTime),
                                      Latin1(T.FinalValue)};
      for (int Col = 0; Col < tcCount; ++Col) {
        auto* Item = new QTableWidgetItem(Cells[Col]);
        // The Value column is coloured by the channel's index K.
        if (Col == tcValue) Item->setForeground(StepChannelColor(K));
        FGridFigures->setItem(Row, Col, Item);
      }
    }
  }
  QStringList Lines;
  // There are two status lines: how the test ended, then whether the input and remote control were
  // restored.
  Lines << (R.Outcome == soDone ? QStringLiteral("The step test is complete.")
                                : Latin1(AsSentence(R.Failure)));
  Lines
      << (R.Restored
              ? QStringLiteral("%1 and remote control are back as before.").arg(Latin1(R.InputName))
              : Latin1(AsSentence(R.RestoreFailure)));
  FLblStatus->setText(Lines.join(QLatin1Char('\n')));
}

void TStepTestDlg::UpdateButtons() {
  FBoxSettings->setEnabled(!FRunning);
  FBtnStart->setEnabled(!FRunning);
  FBtnCancel->setEnabled(FRunning);
  // Export is offered only with a kept result that holds samples.
  FBtnExportCsv->setEnabled(!FRunning && FResult && !FResult->Cycles.empty());
  FBtnClose->setEnabled(!FRunning);
}

void TStepTestDlg::ExportCsv() {
  if (!FResult) return;
  TFileDialogRequest Request;
  Request.Kind = TFileDialogRequest::fdSave;
  Request.Filters = {QStringLiteral("CSV files (*.csv)")};
  Request.DefaultSuffix = QStringLiteral("csv");
  Request.ConfirmOverwrite = true;
  const QString FileName = AskFileName(Request, this);
  if (FileName.isEmpty()) return;
  std::string Error;
  // The Latin-1 CSV text is converted to UTF-8 and written atomically; a write failure is shown,
  // and a cancelled file dialog writes nothing.
  if (!WriteFileAtomically(FileName.toStdString(), Latin1ToUtf8(StepTestCsv(*FResult)), Error))
    ShowMessage(TMessageKind::Error, QString::fromStdString(Error));
}

void TStepTestDlg::reject() {
  // While the test runs, Escape and Close only cancel it; the dialog stays open until Finished
  // enables Close again.
  if (FRunning) {
    if (FTest) FTest->Cancel();
    return;
  }
  QDialog::reject();
}

}  // namespace vdx::ui
