/*
 * Builds and runs the remote-control group: a switch strip, five analogue input edits driven by
 * one shared track bar, eight digital input boxes and sixteen status lamps. Each user action
 * reaches the protocol component through a guarded handler and, on success, is mirrored back into
 * the controls. One edit at a time can be selected, by double-click or Enter. While it is
 * selected, the track bar spans that input's range, and every bar move is sent to the module.
 * Focus leaving the analogue group, Enter, or selecting another edit commits the typed value and
 * releases the bar.
 */
#include "live/ui/RemoteCtrlPanel.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "base/IntegerText.h"
#include "base/ui/ErrorGuard.h"
#include "base/ui/MessageService.h"
#include "base/ui/NamedLed.h"
#include "comm/ModCommProt.h"
#include "live/ui/LabeledEdit.h"
#include "live/ui/TrackBar.h"

namespace vdx::ui {

namespace {

// The track bar's range when the selected input's range is not known.
constexpr int kDefaultMax = 10000;
// Heights of the groups by design and in a short window.
constexpr int kAnaDesignHeight = 143;
// The compact heights are the groups' minimum heights, and the design heights are their maximum
// heights.
constexpr int kAnaCompactHeight = 106;
constexpr int kDigitalDesignHeight = 136;
constexpr int kDigitalCompactHeight = 104;
// Status lamps: first row, and row pitch by design and at the least.
constexpr int kLedTop = 22;
constexpr int kLedDesignPitch = 31;
// The tightest pitch keeps one lamp height plus two pixels per row, so neighbouring lamps never
// overlap.
constexpr int kLedCompactPitch = TNamedLed::kLampSize + 2;

void SetRangeLabels(QLabel* Min, QLabel* Max, int MinValue, int MaxValue) {
  Min->setText(QString::number(MinValue));
  Max->setText(QString::number(MaxValue));
}

// Keys that only move or delete inside an edit: they never reach it as typed characters.
bool IsEditingKey(int Key) {
  // Backspace is not in this list because AnaInputKey lets it through on its own.
  switch (Key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Delete:
    case Qt::Key_Insert:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
      return true;
    default:
      return false;
  }
}

bool ReadNumber(const QString& Text, int32_t& Value) {
  return TryStrToInt(Text.toStdString(), Value);
}

}  // namespace

TRemoteCtrlPanel::TRemoteCtrlPanel(QWidget* Parent)
    : QWidget(Parent),
      FCBoxRemoteCtrlEnable(new QCheckBox(QStringLiteral("Enable Remote Control"), this)),
      FLblFoundOn(new QLabel(QStringLiteral("Found on at identification."), this)),
      FBtnRemoteOff(new QPushButton(QStringLiteral("Switch Off"), this)) {
  // The object names are set so the widgets can be found by name.
  setObjectName(QStringLiteral("RemoteCtrlPanel"));
  FCBoxRemoteCtrlEnable->setObjectName(QStringLiteral("CBoxRemoteCtrlEnable"));
  // QCheckBox::clicked comes only from the user and after the box has toggled, so the handler
  // reads the user's new wish from isChecked.
  connect(FCBoxRemoteCtrlEnable, &QCheckBox::clicked, this,
          [this] { RunGuarded([this] { CBoxRemoteCtrlEnableClick(); }); });
  FLblFoundOn->setObjectName(QStringLiteral("LblFoundOn"));
  FLblFoundOn->setStyleSheet(QStringLiteral("color: #b00000"));
  FBtnRemoteOff->setObjectName(QStringLiteral("BtnRemoteOff"));
  connect(FBtnRemoteOff, &QPushButton::clicked, this,
          [this] { RunGuarded([this] { BtnRemoteOffClick(); }); });
  // The warning and its button show only when PrepareAnalogInputs finds remote control already
  // active.
  FLblFoundOn->hide();
  FBtnRemoteOff->hide();

  auto* Layout = new QVBoxLayout(this);
  Layout->setContentsMargins(0, 0, 0, 0);
  auto* Strip = new QHBoxLayout;
  Strip->addWidget(FCBoxRemoteCtrlEnable);
  Strip->addWidget(FLblFoundOn);
  Strip->addWidget(FBtnRemoteOff);
  Strip->addStretch();
  Layout->addLayout(Strip);
  // Every group grows to its designed height as room allows; the status group takes the rest.
  Layout->addWidget(BuildAnalogInputs(), 1);
  Layout->addWidget(BuildDigitalInputs(), 1);
  Layout->addWidget(BuildStatusInfo(), 1);

  // Focus changes are watched application-wide, because leaving the analogue group must commit the
  // selected edit wherever the focus goes.
  connect(qApp, &QApplication::focusChanged, this,
          [this](QWidget* Old, QWidget* Now) { FocusChanged(Old, Now); });
}

QGroupBox* TRemoteCtrlPanel::BuildAnalogInputs() {
  FGBoxAnaInputs = new QGroupBox(QStringLiteral("Analogue Inputs"), this);
  FGBoxAnaInputs->setObjectName(QStringLiteral("GBoxAnaInputs"));
  // 143 pixels high by design; a short window takes the gaps out.
  FGBoxAnaInputs->setMinimumHeight(kAnaCompactHeight);
  FGBoxAnaInputs->setMaximumHeight(kAnaDesignHeight);
  // The filter lets a resize of the group re-place its children by hand, since this group has no
  // layout.
  FGBoxAnaInputs->installEventFilter(this);
  static const char* const kCaptions[] = {"Pin 9/10", "Pin 6", "Pin 13", "Pin 14", "Pin 29"};
  for (int I = 0; I < 5; ++I) {
    auto* Edit = new TLabeledEdit(QString::fromLatin1(kCaptions[I]), FGBoxAnaInputs);
    Edit->setObjectName(QStringLiteral("LEditPinX%1").arg(I));
    Edit->setText(QStringLiteral("0"));
    // Through the filter, the panel decides every key press and double-click in the edit.
    Edit->installEventFilter(this);
    SetSelectedLook(Edit, false);
    FAnalogInputEdits[I] = Edit;
  }
  FTBarAnaInputs = new TTrackBar(FGBoxAnaInputs);
  FTBarAnaInputs->setObjectName(QStringLiteral("TBarAnaInputs"));
  FTBarAnaInputs->setRange(0, kDefaultMax);
  FTBarAnaInputs->setEnabled(false);
  // A bar move, by the user or by setValue in code, is sent to the module only while an edit is
  // selected.
  connect(FTBarAnaInputs, &QSlider::valueChanged, this,
          [this] { RunGuarded([this] { TBarAnaInputsChange(); }); });
  FLabelTBarMin = new QLabel(QStringLiteral("-100"), FGBoxAnaInputs);
  FLabelTBarMin->setObjectName(QStringLiteral("LabelTBarMin"));
  FLabelTBarMax = new QLabel(QStringLiteral("10"), FGBoxAnaInputs);
  FLabelTBarMax->setObjectName(QStringLiteral("LabelTBarMax"));
  FLabelTBarMax->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return FGBoxAnaInputs;
}

void TRemoteCtrlPanel::PlaceAnalogInputs() {
  const int Width = FGBoxAnaInputs->width();
  const bool Compact = FGBoxAnaInputs->height() < kAnaDesignHeight;
  // Five edits share the width less a 16-pixel margin, at most 87 pixels apart; for example, width
  // 451 gives pitch 87 and edits 76 wide, while width 300 gives pitch 56 and edits 45 wide.
  const int Pitch = std::min(87, (Width - 16) / 5);
  const int EditTop = Compact ? 38 : 42;
  for (int I = 0; I < 5; ++I)
    FAnalogInputEdits[I]->Place(QRect(10 + I * Pitch, EditTop, Pitch - 11, 22));
  const int BarWidth = std::min(433, Width - 16);
  // In a short group the bar sits right under the edits, at 62 instead of 72, and is 8 pixels
  // thinner.
  const int BarTop = Compact ? EditTop + 24 : 72;
  const int BarHeight = Compact ? 24 : 32;
  FTBarAnaInputs->setGeometry(8, BarTop, BarWidth, BarHeight);
  const int LabelTop = BarTop + BarHeight + 2;
  FLabelTBarMin->setGeometry(8, LabelTop, 120, 16);
  FLabelTBarMax->setGeometry(8 + BarWidth - 120, LabelTop, 120, 16);
}

QGroupBox* TRemoteCtrlPanel::BuildDigitalInputs() {
  auto* Group = new QGroupBox(QStringLiteral("Digital Inputs / Outputs"), this);
  Group->setObjectName(QStringLiteral("GBoxDigitalIO"));
  // 136 pixels high by design; a short window takes the gaps between the rows out.
  Group->setMinimumHeight(kDigitalCompactHeight);
  Group->setMaximumHeight(kDigitalDesignHeight);
  static const char* const kCaptions[] = {
      "Pin 8 (Enable)", "Pin7 (START / RUN)",      "Pin 5", "Pin 6 (Enable B for PLX)", "Pin 13",
      "Pin 14",         "Pin 15 (Enable for PLX)", "free"};
  auto* Grid = new QGridLayout(Group);
  Grid->setVerticalSpacing(0);
  Grid->setContentsMargins(9, 2, 9, 2);
  for (int B = 0; B < 8; ++B) {
    auto* Box = new QCheckBox(QString::fromLatin1(kCaptions[B]), Group);
    Box->setObjectName(QStringLiteral("CBDInp%1").arg(B));
    // The bit number travels with the box, so one handler serves all eight boxes.
    Box->setProperty("Bit", B);
    connect(Box, &QCheckBox::clicked, this,
            [this, Box] { RunGuarded([this, Box] { CBoxDigitalIOClick(Box); }); });
    // Bits 0 to 3 fill the first column and bits 4 to 7 the second.
    Grid->addWidget(Box, B % 4, B / 4);
    FDigitalInputBoxes[B] = Box;
  }
  return Group;
}

QGroupBox* TRemoteCtrlPanel::BuildStatusInfo() {
  auto* Group = new QGroupBox(QStringLiteral("Status Info"), this);
  FGBoxStatusInfo = Group;
  Group->setObjectName(QStringLiteral("GBoxStatusInfo"));
  // This minimum leaves room for eight rows at the tightest pitch, which is the same sum that
  // PlaceStatusLeds divides by eight.
  Group->setMinimumHeight(8 * kLedCompactPitch + kLedTop + 2);
  Group->installEventFilter(this);
  for (int I = 0; I < 16; ++I) {
    auto* Led = new TNamedLed(Group);
    Led->setObjectName(QStringLiteral("SILed%1").arg(I));
    Led->SetLedText(QStringLiteral("SILed%1").arg(I));
    Led->SetState(lsOff);
    Led->SetColor(lcRed);
    FStatusLeds[I] = Led;
  }
  return Group;
}

void TRemoteCtrlPanel::PlaceStatusLeds() {
  // Rows 31 pixels apart by design, closer in a short group; the right column starts at 232
  // or, in a narrow group, in its middle.
  const int Pitch =
      std::clamp((FGBoxStatusInfo->height() - kLedTop - 2) / 8, kLedCompactPitch, kLedDesignPitch);
  // For example, a group 400 wide gives Right 200 and labels 150 wide, while a group 200 wide
  // gives Right 100 and labels 84 wide.
  const int Right = std::min(232, FGBoxStatusInfo->width() / 2);
  const int Width = std::min(150, Right - 16);
  for (int I = 0; I < 16; ++I)
    FStatusLeds[I]->setGeometry(I < 8 ? 12 : Right, kLedTop + (I % 8) * Pitch, Width,
                                TNamedLed::kLampSize + 2);
}

void TRemoteCtrlPanel::VDXMonitorStatusInfoStrucInit(const TModStatusInfoData& StatusStruc) {
  // Every lamp is first reset, so lamps beyond the list's count or with no command stay hidden and
  // red.
  for (TNamedLed* Led : FStatusLeds) {
    Led->hide();
    Led->setToolTip(QString());
    Led->SetColor(lcRed);
  }
  // Only the first sixteen bits can have a lamp, because Status is sixteen bits wide.
  for (int I = 0; I < std::min(StatusStruc.Count(), 16); ++I) {
    const TModStatusBitCommand* Cmd = StatusStruc.Items(I);
    if (!Cmd) continue;
    TNamedLed* Led = FStatusLeds[I];
    std::string Name;
    Cmd->GetDisplayName(Name);
    Led->show();
    Led->SetLedText(QString::fromLatin1(Name));
    Led->setToolTip(QString::fromLatin1(Cmd->BitHint));
    Led->SetColor(StatusBitLampColor(Cmd->BColor));
  }
}

void TRemoteCtrlPanel::VDXMonitorNewStatusInfo(uint16_t Status) {
  for (int I = 0; I < 16; ++I) {
    const TLedState State = (Status >> I) & 1 ? lsOn : lsOff;
    // For example, Status 0x0005 lights lamps 0 and 2; a lamp whose state is unchanged is left
    // alone.
    if (FStatusLeds[I]->State() != State) FStatusLeds[I]->SetState(State);
  }
}

void TRemoteCtrlPanel::VDXModProtDigitalInputStateInfo(uint8_t State) {
  // setChecked does not emit clicked, so mirroring the module's state never sends anything back to
  // it.
  for (int B = 0; B < 8; ++B) FDigitalInputBoxes[B]->setChecked((State >> B) & 1);
}

void TRemoteCtrlPanel::CBoxDigitalIOClick(QCheckBox* Box) {
  if (!FModProt) return;
  const int Bit = Box->property("Bit").toInt();
  uint8_t State = 0;
  // The module's current state is read first so that only the clicked box's bit changes, leaving
  // the other seven as the module has them.
  if (FModProt->ReadDigitalInputs(State)) {
    if (Box->isChecked())
      State |= static_cast<uint8_t>(1u << Bit);
    else
      State &= static_cast<uint8_t>(~(1u << Bit));
  }
  // The boxes are redrawn from what was sent only when the module accepted it.
  if (FModProt->SetDigitalInputs(State)) VDXModProtDigitalInputStateInfo(State);
}

void TRemoteCtrlPanel::CBoxRemoteCtrlEnableClick() {
  const bool Enable = FCBoxRemoteCtrlEnable->isChecked();
  const QString Question = QStringLiteral("Attention! You will") +
                           (Enable ? QStringLiteral(" enable ") : QStringLiteral(" disable ")) +
                           QStringLiteral(
                               "remote control!!!\r"
                               "After that all analogue and digital input values will "
                               "be changed!!!\r"
                               "Are you really sure that you want to continue?");
  // Declining puts the box back, because the click has already toggled it.
  if (ShowMessage(TMessageKind::Warning, Question, TMessageButtons::YesNo) != QMessageBox::Yes) {
    FCBoxRemoteCtrlEnable->setChecked(!Enable);
    return;
  }
  if (!FModProt) return;
  FModProt->SetRemoteCtrlEnabled(Enable);
  // The box then shows what the module reports, not what was asked for.
  FCBoxRemoteCtrlEnable->setChecked(FModProt->RemoteCtrlEnabled());
  if (FCBoxRemoteCtrlEnable->isChecked()) {
    uint8_t AllOff = 0;
    // Switching remote control on first clears all eight digital inputs.
    FModProt->SetDigitalInputs(AllOff);
  } else {
    // Once remote control is off, the warning about finding it on no longer applies.
    FLblFoundOn->hide();
    FBtnRemoteOff->hide();
  }
  RefreshRemoteControl();
}

void TRemoteCtrlPanel::RefreshRemoteControl() {
  // Without a protocol component, or when the ping gets no answer, every control keeps its state.
  if (!FModProt || !FModProt->PingModule()) return;
  FCBoxRemoteCtrlEnable->setChecked(FModProt->RemoteCtrlEnabled());
  FCBoxRemoteCtrlEnable->setEnabled(FModProt->RemoteCtrlSupported());
  // The bar is disabled, but an edit still selected stays recorded until a commit or
  // PrepareAnalogInputs releases it.
  FTBarAnaInputs->setEnabled(false);
  const bool Enabled = FModProt->RemoteCtrlEnabled();
  if (FModProt->RemoteCtrlSupported()) {
    for (TLabeledEdit* Edit : FAnalogInputEdits) {
      // The loop stops at the first hidden edit, because PrepareAnalogInputs shows edits from
      // index 0 on.
      if (Edit->isHidden()) break;
      Edit->setEnabled(Enabled);
      int32_t Value = 0;
      if (FModProt->ReadRemoteCtrlValue(Edit->PinCode(), Value))
        Edit->setText(QString::number(Value));
    }
  }
  for (QCheckBox* Box : FDigitalInputBoxes) Box->setEnabled(FModProt->RemoteCtrlEnabled());
  if (!FCBoxRemoteCtrlEnable->isChecked()) {
    FLabelTBarMin->clear();
    FLabelTBarMax->clear();
  }
}

void TRemoteCtrlPanel::BtnRemoteOffClick() {
  FCBoxRemoteCtrlEnable->setChecked(false);
  // The click handler still asks its question, now about disabling.
  CBoxRemoteCtrlEnableClick();
}

void TRemoteCtrlPanel::PrepareAnalogInputs() {
  const bool FoundOn = FModProt && FModProt->RemoteCtrlActive();
  FLblFoundOn->setVisible(FoundOn);
  FBtnRemoteOff->setVisible(FoundOn);
  // A new module's inputs replace the old ones: an edit still selected is let go unsent.
  if (FSelectedInput) {
    SetSelectedLook(FSelectedInput, false);
    // The selection is dropped without CommitSelectedInput, so nothing typed in the old edit
    // reaches the module.
    FSelectedInput = nullptr;
    FTBarAnaInputs->setEnabled(false);
  }
  for (TLabeledEdit* Edit : FAnalogInputEdits) {
    Edit->hide();
    Edit->EditLabel()->setText(QStringLiteral("Pin"));
    Edit->SetPinCode(0);
  }
  if (!FModProt) return;
  const TModRemoteCtrlCommandList& Inputs = FModProt->RemoteCtrlList();
  // More than five inputs do not fit the five edits, so all of them stay hidden.
  if (Inputs.Count() > 5) return;
  for (int I = 0; I < Inputs.Count(); ++I) {
    const TModRemoteCtrlCmd* Cmd = Inputs.Items(I);
    if (!Cmd) continue;
    TLabeledEdit* Edit = FAnalogInputEdits[I];
    Edit->show();
    Edit->SetPinCode(Cmd->PinCode());
    Edit->EditLabel()->setText(QString::fromLatin1(Cmd->PinName()));
    Edit->setText(QString::number(Cmd->Val));
  }
}

void TRemoteCtrlPanel::SetSelectedLook(TLabeledEdit* Edit, bool Selected) {
  Edit->setStyleSheet(Selected ? QStringLiteral("QLineEdit { color: red; background: rgb(192, 192, "
                                                "192); border: 1px solid palette(dark); }")
                               : QStringLiteral("QLineEdit { color: palette(window-text); "
                                                "background: palette(window); border: none; }"));
  // A new style sheet leaves the edit in the toolkit's default type; it takes the window's
  // again. The caption changes only its weight.
  Edit->setFont(QFont());
  // A default QFont with only its boldness set makes the caption bold while its edit is selected.
  QFont Caption;
  Caption.setBold(Selected);
  Edit->EditLabel()->setFont(Caption);
  Edit->update();
}

void TRemoteCtrlPanel::CommitSelectedInput() {
  TLabeledEdit* Edit = FSelectedInput;
  if (!Edit) return;
  int32_t Value = 0;
  if (ReadNumber(Edit->text(), Value)) {
    // The track bar spans the input's range, so its limits are the input's limits.
    Value = std::clamp<int32_t>(Value, FTBarAnaInputs->minimum(), FTBarAnaInputs->maximum());
    Edit->setText(QString::number(Value));
    // FSelectedInput is still set here, so if the value differs, the bar's valueChanged sends the
    // committed value to the module through TBarAnaInputsChange. Clearing FSelectedInput first
    // would keep the module from receiving it.
    FTBarAnaInputs->setValue(Value);
  } else {
    // Text that is not a number is replaced by the bar's value, which is the last value sent.
    Edit->setText(QString::number(FTBarAnaInputs->value()));
  }
  SetSelectedLook(Edit, false);
  FSelectedInput = nullptr;
}

void TRemoteCtrlPanel::SelectInput(TLabeledEdit* Edit) {
  // Selecting another edit commits the old one first; re-selecting the same edit only reloads its
  // range.
  if (FSelectedInput && FSelectedInput != Edit) {
    CommitSelectedInput();
    FTBarAnaInputs->setEnabled(false);
  }
  // An input whose range the list does not know gets a range of 0 to 10000.
  int32_t Min = 0, Max = kDefaultMax;
  const bool Known = FModProt && FModProt->RemoteCtrlList().GetPinRange(Edit->PinCode(), Min, Max);
  if (!Known) {
    Min = 0;
    Max = kDefaultMax;
  }
  FTBarAnaInputs->setRange(Min, Max);
  SetRangeLabels(FLabelTBarMin, FLabelTBarMax, Min, Max);
  std::vector<int> Ticks;
  // There are nine ticks, one tenth of the span apart, using integer division; for example, -100
  // to 10 gives a step of 11 and ticks -89 to -1, while 0 to 10000 gives 1000 to 9000.
  for (int K = 1; K <= 9; ++K) Ticks.push_back(Min + K * ((Max - Min) / 10));
  FTBarAnaInputs->SetTicks(std::move(Ticks));

  // The edit is recorded before setValue, so a bar value that differs from the old one is sent to
  // the module at once.
  FSelectedInput = Edit;
  SetSelectedLook(Edit, true);
  FTBarAnaInputs->setEnabled(true);
  int32_t Value = 0;
  // Text that is not a number starts the bar at 0, or at the nearest range limit if 0 is outside
  // the range.
  if (!ReadNumber(Edit->text(), Value)) Value = 0;
  FTBarAnaInputs->setValue(Value);
}

void TRemoteCtrlPanel::LEditAnaInputsDlbClick(TLabeledEdit* Edit) { SelectInput(Edit); }

void TRemoteCtrlPanel::TBarAnaInputsChange() {
  if (!FSelectedInput) return;
  int32_t Value = FTBarAnaInputs->value();
  FSelectedInput->setText(QString::number(Value));
  if (FModProt && FModProt->SetAnalogInput(FSelectedInput->PinCode(), Value))
    FSelectedInput->setText(QString::number(Value));
}

void TRemoteCtrlPanel::GBoxAnaInputsExit() {
  if (FSelectedInput) CommitSelectedInput();
  FTBarAnaInputs->setEnabled(false);
  FLabelTBarMin->clear();
  FLabelTBarMax->clear();
}

void TRemoteCtrlPanel::FocusChanged(QWidget* Old, QWidget* Now) {
  // Moving between edits inside the group is not an exit, so only focus passing out of the group
  // commits.
  const bool WasInside = Old && FGBoxAnaInputs->isAncestorOf(Old);
  const bool IsInside = Now && FGBoxAnaInputs->isAncestorOf(Now);
  if (WasInside && !IsInside) RunGuarded([this] { GBoxAnaInputsExit(); });
}

bool TRemoteCtrlPanel::AnaInputKey(TLabeledEdit* Edit, QKeyEvent* Key) {
  const bool Enter = Key->key() == Qt::Key_Return || Key->key() == Qt::Key_Enter;
  // Enter in an edit that is not selected selects it and is consumed.
  if (Edit != FSelectedInput) {
    if (Enter) {
      SelectInput(Edit);
      return true;
    }
    // No edit selected: no key works in any of them. Otherwise typed characters are
    // refused while moving and deleting keys pass.
    return !FSelectedInput || !IsEditingKey(Key->key());
  }
  if (Enter) {
    FTBarAnaInputs->setEnabled(false);
    CommitSelectedInput();
    return true;
  }
  // Moving, deleting and Backspace keys edit the selected text freely.
  if (IsEditingKey(Key->key()) || Key->key() == Qt::Key_Backspace) return false;
  const QString Text = Key->text();
  // Keys with no single character, or with Ctrl held, are dropped, so shortcuts such as paste
  // cannot insert text.
  if (Text.size() != 1 || (Key->modifiers() & Qt::ControlModifier)) return true;
  if (Text[0].isDigit()) return false;
  // A minus sign is accepted only when the input's range goes below zero.
  if (Text[0] == QLatin1Char('-')) return FTBarAnaInputs->minimum() >= 0;
  return true;
}

bool TRemoteCtrlPanel::eventFilter(QObject* Watched, QEvent* Event) {
  if (Event->type() == QEvent::Resize) {
    if (Watched == FGBoxAnaInputs) PlaceAnalogInputs();
    // A resize is only observed here, so the event still goes on to the default handling below.
    if (Watched == FGBoxStatusInfo) PlaceStatusLeds();
  }
  auto* Edit = dynamic_cast<TLabeledEdit*>(Watched);
  if (Edit && Event->type() == QEvent::KeyPress) {
    // The key is dropped unless AnaInputKey returns false.
    bool Discard = true;
    RunGuarded([&] { Discard = AnaInputKey(Edit, static_cast<QKeyEvent*>(Event)); });
    return Discard;
  }
  if (Edit && Event->type() == QEvent::MouseButtonDblClick) {
    RunGuarded([&] { LEditAnaInputsDlbClick(Edit); });
    // The double-click is consumed, so the edit does not also select a word.
    return true;
  }
  return QWidget::eventFilter(Watched, Event);
}

}  // namespace vdx::ui
