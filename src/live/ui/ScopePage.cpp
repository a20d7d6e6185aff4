/*
 * Connects the oscilloscope's controls to a TVDXScope and the communication protocol, and records
 * samples to a file while the oscilloscope runs. The constructor registers callbacks on the scope
 * model. The sample and trigger callbacks run in the sampling thread and only write through
 * FRecorder; the first failed write is posted back to the GUI thread through FPost. Selector edits
 * go through OnSelectorChange to SignalChanged, LimitChanged and TimeScaleChanged, which check the
 * text and set each channel's signal, scale and offset. Recording is derived rather than stored:
 * running, page shown and a file name set. A header block is written when recording starts and
 * again whenever the shown signals change.
 */
#include "live/ui/ScopePage.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSignalBlocker>
#include <QThread>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>

#include "base/ui/BusyCursor.h"
#include "base/ui/ColorPicker.h"
#include "base/ui/DropDownComboBox.h"
#include "base/ui/ErrorGuard.h"
#include "base/ui/GettextTranslator.h"
#include "base/ui/MessageService.h"
#include "comm/Baudrate.h"
#include "comm/ModCommProt.h"
#include "live/ui/SaveScopeDataDlg.h"
#include "live/ui/ScopeCursorDlg.h"
#include "live/ui/ScopePrintout.h"
#include "live/ui/ScopeTriggerGroup.h"
#include "live/ui/VDXScope.h"

namespace vdx::ui {

namespace {

// Runs Handler when the user picks an item of Box or ends typing a changed text in it.
template <typename Fn>
void OnSelectorChange(QObject* Context, QComboBox* Box, Fn Handler) {
  // A picked item runs the handler at once, whether or not it differs from the current one.
  QObject::connect(Box, &QComboBox::activated, Context, [Handler] { RunGuarded(Handler); });
  QLineEdit* Edit = Box->lineEdit();
  QObject::connect(Edit, &QLineEdit::editingFinished, Context, [Edit, Handler] {
    // editingFinished also fires on a focus loss without typing. The modified flag limits it to
    // real edits, and clearing the flag stops a second run for the same edit.
    if (!Edit->isModified()) return;
    Edit->setModified(false);
    RunGuarded(Handler);
  });
}

bool IsItem(const QComboBox* Box, const QString& Text) { return Box->findText(Text) >= 0; }

}  // namespace

TScopePage::TScopePage(TVDXModCommProt& Prot, const TScopeControls& Controls, QWidget* PaintBox,
                       QWidget* DialogParent, TScopePageHost Host)
    : FProt(Prot),
      FControls(Controls),
      FHost(std::move(Host)),
      FScope(std::make_unique<TVDXScope>()) {
  FScope->SetRefreshRate(250);
  FScope->SetDestPaintBox(PaintBox);
  FProt.SetScope(&FScope->Model());
  FTriggerGroup = new TScopeTriggerGroup(
      FControls, *FScope, [this](const QString& Text) { FHost.ShowStatus(Text); }, this);
  FScope->Model().OnProcessDataChanged =
      [this](TVDXScopeModel&, const std::vector<std::string>& Names) { ProcessDataChanged(Names); };
  // Runs in the sampling thread: only the samples and the clock, no control. A line that
  // cannot be written is told in the GUI thread, once per recording.
  FScope->Model().OnScopeData = [this](const TASCIIProcDataObj* Ch1, const TASCIIProcDataObj* Ch2,
                                       const TASCIIProcDataObj* Ch3, const TASCIIProcDataObj* Ch4) {
    // exchange(true) is atomic, so only the first failing write after StartRecording posts a
    // message, even though this runs in the sampling thread.
    if (!FRecorder.WriteRecordData(Ch1, Ch2, Ch3, Ch4) && !FRecordErrorTold.exchange(true))
      FPost.Post([this] { ShowRecordError(); });
  };
  // Also in the sampling thread, before the data line of the sample after the crossing: the
  // trigger's line is stamped with its instant, as far before that line's stamp as it lies
  // before that sample.
  FScope->Model().OnTrigger = [this](const TTriggerHit& Hit, const std::string& Source,
                                     const std::string& Edge) {
    // The gap between the crossing and the next sample, scaled by MsPerDay to milliseconds, is
    // subtracted from the current clock time.
    const std::chrono::duration<double, std::milli> Before((Hit.AfterTime - Hit.Time) * MsPerDay);
    const auto At = std::chrono::system_clock::now() -
                    std::chrono::duration_cast<std::chrono::system_clock::duration>(Before);
    if (!FRecorder.WriteRecordTrigger(At, Source, Edge) && !FRecordErrorTold.exchange(true))
      FPost.Post([this] { ShowRecordError(); });
  };
  FScope->OnCursorPosChanged = [this](TVDXScope&, const TCursorInfo& Info) {
    ShowCursorInfo(Info, true);
  };
  FCursorDlg = new TScopeCursorDlg(DialogParent);
  FSaveDataDlg = new TSaveScopeDataDlg(DialogParent);

  PaintBox->setContextMenuPolicy(Qt::ActionsContextMenu);
  FCursorItem = new QAction(QStringLiteral("Scope Cusor Settings"), PaintBox);
  auto* Separator = new QAction(PaintBox);
  Separator->setSeparator(true);
  FCopyDisplayItem = new QAction(QStringLiteral("Copy Scope Display"), PaintBox);
  PaintBox->addActions({FCursorItem, Separator, FCopyDisplayItem});
  connect(FCursorItem, &QAction::triggered, this, [this] { EditCursorSettings(); });
  connect(FCopyDisplayItem, &QAction::triggered, this, [this] { CopyDisplay(); });

  const TScopeControls& C = FControls;
  for (int I = 0; I < 4; ++I) {
    C.CBChCustSignal[I]->OnDropDown = [this] { SignalDropDown(); };
    OnSelectorChange(this, C.CBChCustSignal[I], [this, I] { SignalChanged(I + 1); });
    for (TDropDownComboBox* Limit : {C.CBChCustMin[I], C.CBChCustMax[I]}) {
      // Opens a limit list tall enough to show all of its items without scrolling.
      Limit->OnDropDown = [Limit] { Limit->setMaxVisibleItems(Limit->count()); };
      const bool Upper = Limit == C.CBChCustMax[I];
      OnSelectorChange(this, Limit, [this, I, Upper] { LimitChanged(I + 1, Upper); });
    }
  }
  OnSelectorChange(this, C.CBCustTimeScale, [this] { TimeScaleChanged(); });
  connect(C.BtnStart, &QPushButton::clicked, this, [this] { RunGuarded([this] { Start(); }); });
  connect(C.BtnStop, &QPushButton::clicked, this, [this] { Stop(); });
  connect(C.SaveToFileButton, &QPushButton::clicked, this, [this] { ChooseRecordFile(); });
}

TScopePage::~TScopePage() {
  // The combo boxes are owned elsewhere. Clearing these lambdas, which capture this, keeps an open
  // drop-down from calling into a destroyed page.
  for (int I = 0; I < 4; ++I) FControls.CBChCustSignal[I]->OnDropDown = nullptr;
}

void TScopePage::ApplyOptions(const TScopeOptions& Options) {
  for (int N = 1; N <= 4; ++N) {
    FScope->Channel(N).SetColor(Options.ChannelColor[N - 1]);
    SetSwatchColor(FControls.ShapeCustChaCol[N - 1], ToQColor(Options.ChannelColor[N - 1]));
  }
  FScope->SetDisplayColor(Options.DisplayColor);
  FScope->SetGridColor(Options.GridColor);
  FScope->SetSignalLineWidth(Options.LineWidth);
  // LimitChanged reads this to decide whether typed limits outside the list are accepted.
  FFreeLimits = Options.FreeLimits;
}

void TScopePage::PageChanged(bool Shown) {
  // The oscilloscope keeps running while the page is away and takes samples again on its
  // return: the buttons say so.
  ShowRunState();
  ShowRecordingState();
  // The header is checked only when the page comes back, because Recording() needs the page to be
  // shown.
  if (Shown) HeaderFollowsSignals();
}

void TScopePage::ShowRunState() {
  const bool Running = FScope->RunScope();
  FControls.BtnStart->setEnabled(!Running);
  FControls.BtnStop->setEnabled(Running);
}

void TScopePage::StartSampling() {
  // The same interval goes to the scope's time axis and to the protocol's sampling, so the drawn
  // samples line up with the polled ones.
  const int Interval = ScopeSamplingIntervalMs(FProt.BaudRate(), FProt.TransferMode());
  FScope->SetDataSampleRate(static_cast<uint32_t>(Interval));
  FProt.StartScopeSampling(static_cast<uint32_t>(Interval));
}

void TScopePage::StopSampling(bool WaitForRound) {
  if (!FProt.ScopeSampling()) return;
  FProt.StopScopeSampling();
  // Pauses the calling thread for 250 ms when the caller asks to wait for a round.
  if (WaitForRound) QThread::msleep(250);
}

void TScopePage::ProcessDataChanged(const std::vector<std::string>& ProcessPara) {
  // A new module's values: no channel samples or draws what its selector does not show.
  for (int N = 1; N <= 4; ++N) FScope->Channel(N).SetSignal(std::string());
  for (QComboBox* Box : FControls.CBChCustSignal) Box->setEditText(QStringLiteral("---"));
  FProcessNames.clear();
  // Names are kept as Latin-1 text; SignalChanged converts the chosen one back the same way for
  // the scope.
  for (const std::string& Name : ProcessPara) FProcessNames << QString::fromLatin1(Name);
  QStringList Bits;
  TModStatusInfoData& StatusInfo = FProt.StatusInfo();
  for (int I = 0; I < StatusInfo.Count(); ++I) {
    std::string Name;
    StatusInfo.Items(I)->GetDisplayName(Name);
    Bits << QString::fromLatin1(Name);
  }
  // Status bits become extra trigger sources after the four channels.
  FTriggerGroup->SetStatusBits(Bits);
  HeaderFollowsSignals();
}

void TScopePage::SignalDropDown() {
  // A value shown on any channel is not offered again.
  QStringList Items = QStringList{QStringLiteral("---")} + FProcessNames;
  for (const QComboBox* Box : FControls.CBChCustSignal) {
    const QString Text = Box->currentText();
    if (!Text.isEmpty() && Text != QLatin1String("---")) Items.removeAll(Text);
  }
  // Every selector offers the same list; the one being opened is among them.
  for (QComboBox* Box : FControls.CBChCustSignal) {
    // Blocks the box's signals while it is cleared and refilled, so the refill reaches no
    // connected handler.
    const QSignalBlocker Block(Box);
    const QString Text = Box->currentText();
    Box->clear();
    Box->addItems(Items);
    // Puts back the text that clear() wiped, whether or not that text is still an item.
    Box->setEditText(Text);
    Box->setMaxVisibleItems(static_cast<int>(Items.size()));
  }
}

void TScopePage::SignalChanged(int Channel) {
  QComboBox* Box = FControls.CBChCustSignal[Channel - 1];
  // A typed name counts only if it was among the items of the last drop-down; anything else
  // becomes "---".
  if (!IsItem(Box, Box->currentText())) Box->setEditText(QStringLiteral("---"));
  const QString Text = Box->currentText();
  // "---" is never a process name, so it clears the channel's signal.
  FScope->Channel(Channel).SetSignal(FProcessNames.contains(Text) ? Text.toLatin1().toStdString()
                                                                  : std::string());
  FControls.CBChCustMin[Channel - 1]->setEditText(QStringLiteral("-100"));
  FControls.CBChCustMax[Channel - 1]->setEditText(QStringLiteral("100"));
  // These match what LimitChanged derives from -100 and 100: (100 - (-100)) / 10 = 20 per
  // division, with an offset of |-100| = 100.
  FScope->Channel(Channel).SetYScalePerDiv(20);
  FScope->Channel(Channel).SetYZeroOffset(100);
  FTriggerGroup->ShowState();
  HeaderFollowsSignals();
}

void TScopePage::LimitChanged(int Channel, bool Upper) {
  QComboBox* Min = FControls.CBChCustMin[Channel - 1];
  QComboBox* Max = FControls.CBChCustMax[Channel - 1];
  QComboBox* Box = Upper ? Max : Min;
  const QString Default = Upper ? QStringLiteral("100") : QStringLiteral("-100");
  // Without free limits only the listed values count: a typed "30" reverts to the default and
  // changes nothing on the scope.
  if (!FFreeLimits && !IsItem(Box, Box->currentText())) {
    Box->setEditText(Default);
    return;
  }
  bool Whole = false;
  const int Typed = Box->currentText().toInt(&Whole);
  // A whole number beyond ±30000 reverts to the default. Text that is not a whole number is kept,
  // and toInt reads it as 0 below.
  if (Whole && (Typed < -30000 || Typed > 30000)) Box->setEditText(Default);
  const int Low = Min->currentText().toInt();  // 0 when not a whole number
  const int High = Max->currentText().toInt();
  FScope->Channel(Channel).SetYScalePerDiv(
      static_cast<int16_t>(std::trunc((High - Low) / 10.0 + 0.5)));
  FScope->Channel(Channel).SetYZeroOffset(std::abs(Low));
  FTriggerGroup->ShowState();
}

void TScopePage::TimeScaleChanged() {
  QComboBox* Box = FControls.CBCustTimeScale;
  if (!IsItem(Box, Box->currentText())) Box->setEditText(QStringLiteral("1000"));
  // Listed values go up to 10000, within int16_t. The cast applies to a typed value only when it
  // is an item.
  FScope->SetTimeScalePerDiv(static_cast<int16_t>(Box->currentText().toInt()));
  RefreshCursorInfo(true);
}

void TScopePage::Start() {
  // Sampling that stopped for a silent module starts again only once the module answers.
  if (!FHost.MayStart()) return;
  // Samples resume after a pause: a trigger starts afresh rather than across it.
  if (FScope->Model().TriggerSettings().Mode != tgOff) FScope->ArmTrigger();
  FScope->SetRunScope(true);
  ShowRunState();
  // Comes after SetRunScope, because StartRecording's header and the state shown next depend on
  // Recording(), which needs the oscilloscope running.
  StartRecording();
  ShowRecordingState();
}

void TScopePage::Stop() {
  FScope->SetRunScope(false);
  ShowRunState();
  ShowRecordingState();
}

QString TScopePage::RecordFileName() const {
  return QFile::decodeName(QByteArray::fromStdString(FRecorder.FileName()));
}

bool TScopePage::Recording() const {
  // All three must hold. A file name alone records nothing while stopped or while the page is
  // away.
  return FScope->RunScope() && FHost.Shown() && !RecordFileName().isEmpty();
}

std::array<std::string, 4> TScopePage::ShownSignals() const {
  std::array<std::string, 4> Signals;
  for (size_t I = 0; I < 4; ++I)
    Signals[I] = FControls.CBChCustSignal[I]->currentText().toLatin1().toStdString();
  return Signals;
}

void TScopePage::StartRecording() {
  // Each recording begins with a header block; a file that cannot be written is told once.
  FRecordErrorTold = false;
  // Remembered so that HeaderFollowsSignals writes a new header only when a channel's signal
  // changes.
  FHeaderSignals = ShownSignals();
  std::string Ignored;  // the recorder's own text is not the page's
  // The header is not tried once preparing the file fails; either failure gives a single message.
  if ((!FRecorder.PrepareRecordFile(Ignored) || !FRecorder.WriteRecordHeader(FHeaderSignals)) &&
      !FRecordErrorTold.exchange(true))
    ShowRecordError();
}

void TScopePage::HeaderFollowsSignals() {
  // Example: while recording, switching channel 2 to another signal appends a fresh header.
  // Picking the same signal again writes nothing.
  if (!Recording() || ShownSignals() == FHeaderSignals) return;
  FHeaderSignals = ShownSignals();
  if (!FRecorder.WriteRecordHeader(FHeaderSignals) && !FRecordErrorTold.exchange(true))
    ShowRecordError();
}

void TScopePage::ShowRecordError() {
  ShowRecordingState();
  ShowMessage(TMessageKind::Error,
              ToolText("Samples cannot be written to the recording file \"%1\"; the oscilloscope "
                       "goes on sampling.")
                  .arg(RecordFileName()));
}

void TScopePage::ShowRecordingState() {
  // FRecordErrorTold doubles as the "failed" flag, so the label says "failed" from the first
  // failed write until the next start.
  vdx::ui::ShowRecordingState(FControls, Recording() ? RecordFileName() : QString(),
                              FRecordErrorTold);
}

void TScopePage::ChooseRecordFile() {
  QString FileName = RecordFileName();
  FSaveDataDlg->SetStartFolder(FHost.DialogFolder());
  // A cancelled dialog or an unchanged name leaves the recorder alone, so no header is repeated.
  // An empty name is taken and ends recording.
  if (!FSaveDataDlg->Execute(FileName) || FileName == RecordFileName()) return;
  FRecorder.SetFileName(QFile::encodeName(FileName).toStdString());
  // A file chosen while the oscilloscope samples starts its recording with a header too.
  if (Recording()) StartRecording();
  ShowRecordingState();
}

void TScopePage::EditCursorSettings() {
  int Channel = FScope->CursorChannel();
  TCursors Kinds = FScope->CursorEnable();
  // Cursor settings change only on OK, but the readings are refreshed either way.
  if (FCursorDlg->EditCursorSettings(Channel, Kinds)) {
    FScope->SetCursorChannel(Channel);
    FScope->SetCursorEnable(Kinds);
  }
  RefreshCursorInfo(true);
}

void TScopePage::CopyDisplay() {
  QImage Bitmap;
  if (FScope->CopyToBitmap(Bitmap)) QGuiApplication::clipboard()->setImage(Bitmap);
}

void TScopePage::RefreshCursorInfo(bool Show) {
  TCursorInfo Info;
  FScope->GetCursorInfo(Info);
  ShowCursorInfo(Info, Show);
}

void TScopePage::ShowCursorInfo(const TCursorInfo& Info, bool Show) {
  const int Channel = FScope->CursorChannel();
  const TCursors Kinds = FScope->CursorEnable();
  // The locale's decimal separator, narrowed to one Latin-1 character, is used in the amplitude
  // reading.
  const char Point = QLocale().decimalPoint().at(0).toLatin1();
  // Each reading is shown only when Show is set and its cursor kind is enabled; otherwise the host
  // gets an empty string.
  FHost.ShowReadings(Show && Kinds.Contains(ckAmplitude)
                         ? QString::fromStdString(AmplitudeReadingText(Channel, Info, Point))
                         : QString(),
                     Show && Kinds.Contains(ckTime)
                         ? QString::fromStdString(TimeReadingText(Channel, Info))
                         : QString());
}

TScopePrintoutTexts TScopePage::PrintoutTexts(const QString& Owner) const {
  TScopePrintoutTexts Texts;
  // The printout heading is stamped with the current date and time in the locale's day names.
  Texts.Heading = Owner + QStringLiteral("   - ") + QStringLiteral("Oszilloskop Display at: ") +
                  QLocale().toString(QDateTime::currentDateTime(),
                                     QStringLiteral("ddd, dd.MM.yyyy - hh:mm:ss"));
  Texts.ModuleId = QString::fromLatin1(FProt.ModuleId());
  for (size_t I = 0; I < 4; ++I) {
    Texts.LowerLimit[I] = FControls.CBChCustMin[I]->currentText();
    Texts.UpperLimit[I] = FControls.CBChCustMax[I]->currentText();
  }
  return Texts;
}

bool TScopePage::Print(QPrinter& Printer, const QString& Owner) {
  // The busy cursor lasts for the whole print and is dropped when Print returns.
  TBusyCursor Busy;
  return PrintScope(Printer, *FScope, PrintoutTexts(Owner));
}

}  // namespace vdx::ui
