/*
 * Creates the widgets of the oscilloscope's settings column and returns pointers to them in a
 * TScopeControls, whose signals the caller connects later. BuildScopeControls builds a
 * fixed-height group of four channel groups and a second container with the time scale, trigger
 * and scope groups, then hands both to TScopeColumn, which stacks them or places them side by
 * side. ShowRecordingState, ShowTriggerEdges and SetSwatchColor change those widgets afterwards.
 * ShowTriggerEdges is also called while the trigger group is built, to give the edge list its
 * first items.
 */
#include "live/ui/ScopeControls.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QVBoxLayout>

#include "base/ui/DropDownComboBox.h"
#include "base/ui/GettextTranslator.h"
#include "live/ui/ScopeColumn.h"

namespace vdx::ui {

namespace {

// A selector named, for assistive tools, by its caption rather than by the text it shows.
TDropDownComboBox* NewSelector(const QString& Name, const QString& Caption,
                               const QStringList& Items, const QString& Text, QWidget* Parent) {
  auto* Box = new TDropDownComboBox(Parent);
  Box->setObjectName(Name);
  Box->setAccessibleName(Caption);
  // Editable, so limits and signal names can be typed. NoInsert keeps a typed text out of the item
  // list, and IsItem checks later rely on that.
  Box->setEditable(true);
  Box->setInsertPolicy(QComboBox::NoInsert);
  Box->setCompleter(nullptr);  // a typed text is taken as typed
  Box->addItems(Items);
  // The start text need not be an item: the signal selectors start with "---" and an empty list.
  Box->setEditText(Text);
  return Box;
}

}  // namespace

void ShowRecordingState(const TScopeControls& Controls, const QString& FileName, bool Failed) {
  QLabel* Label = Controls.LblRecording;
  // Visible only for a non-empty name. The label shows just the file's name, and the tooltip shows
  // the name as given, path included.
  Label->setVisible(!FileName.isEmpty());
  const QString Shown = QFileInfo(FileName).fileName();
  // Failed picks the failure wording. For "C:/rec/run.txt" the label reads "Recording to run.txt
  // failed".
  Label->setText(FileName.isEmpty() ? QString()
                 : Failed           ? ToolText("Recording to %1 failed").arg(Shown)
                                    : ToolText("Recording to %1").arg(Shown));
  Label->setToolTip(FileName);
}

void ShowTriggerEdges(const TScopeControls& Controls, bool StatusBit) {
  QComboBox* Box = Controls.CBTriggerEdge;
  // Read before the clear, which resets the index.
  const int Index = Box->currentIndex();
  Box->clear();
  Box->addItems(StatusBit ? QStringList{"becomes active", "becomes inactive"}
                          : QStringList{"rising", "falling", "either"});
  // The old index is kept only if the new list has it. "either" (index 2) falls back to index 0
  // when the two status-bit edges replace the three channel edges. The -1 of the first, empty fill
  // also becomes 0.
  Box->setCurrentIndex(Index >= 0 && Index < Box->count() ? Index : 0);
}

namespace {

// The trigger group: mode, source, edge, level and position, the state and "Arm".
QGroupBox* BuildTriggerGroup(TScopeControls& C, QWidget* Parent) {
  auto* Trigger = new QGroupBox(QStringLiteral("Trigger"), Parent);
  auto* Grid = new QGridLayout(Trigger);
  Grid->setContentsMargins(6, 2, 6, 4);
  Grid->setVerticalSpacing(2);
  // Builds each of the group's drop-down lists, which are not editable, so their index is always
  // one of the given items.
  const auto NewList = [Trigger](const char* Name, const QString& Caption,
                                 const QStringList& Items) {
    auto* Box = new QComboBox(Trigger);
    Box->setObjectName(QLatin1String(Name));
    Box->setAccessibleName(Caption);
    Box->addItems(Items);
    // Long status bit names do not widen the column.
    Box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    Box->setMinimumContentsLength(6);
    return Box;
  };
  C.CBTriggerMode =
      NewList("CBTriggerMode", QStringLiteral("Trigger Mode"), {"Off", "Normal", "Single"});
  C.BtnTriggerArm = new QPushButton(QStringLiteral("Arm"), Trigger);
  C.BtnTriggerArm->setObjectName(QStringLiteral("BtnTriggerArm"));
  C.CBTriggerSource = NewList("CBTriggerSource", QStringLiteral("Trigger Source"),
                              {"Channel 1", "Channel 2", "Channel 3", "Channel 4"});
  C.CBTriggerEdge = NewList("CBTriggerEdge", QStringLiteral("Trigger Edge"), {});
  // Channel edges first, because the source starts at "Channel 1".
  ShowTriggerEdges(C, false);
  C.EdtTriggerLevel = new QLineEdit(QStringLiteral("0"), Trigger);
  C.EdtTriggerLevel->setObjectName(QStringLiteral("EdtTriggerLevel"));
  C.EdtTriggerLevel->setAccessibleName(QStringLiteral("Trigger Level"));
  C.SEdtTriggerPosition = new QSpinBox(Trigger);
  C.SEdtTriggerPosition->setObjectName(QStringLiteral("SEdtTriggerPosition"));
  C.SEdtTriggerPosition->setAccessibleName(QStringLiteral("Trigger Position"));
  // From 0 to 90 % of the time base before the trigger, in steps of 10, starting at 10 %.
  C.SEdtTriggerPosition->setRange(0, 90);
  C.SEdtTriggerPosition->setSingleStep(10);
  C.SEdtTriggerPosition->setValue(10);
  C.SEdtTriggerPosition->setSuffix(QStringLiteral(" %"));
  C.LblTriggerState = new QLabel(Trigger);
  C.LblTriggerState->setObjectName(QStringLiteral("LblTriggerState"));
  C.LblTriggerState->setWordWrap(true);
  C.LblTriggerState->setStyleSheet(QStringLiteral("font-weight: bold;"));
  Grid->addWidget(new QLabel(QStringLiteral("Mode"), Trigger), 0, 0);
  Grid->addWidget(C.CBTriggerMode, 0, 1, 1, 2);
  Grid->addWidget(new QLabel(QStringLiteral("Source"), Trigger), 1, 0);
  Grid->addWidget(C.CBTriggerSource, 1, 1, 1, 2);
  Grid->addWidget(new QLabel(QStringLiteral("Edge"), Trigger), 2, 0);
  Grid->addWidget(C.CBTriggerEdge, 2, 1, 1, 2);
  Grid->addWidget(new QLabel(QStringLiteral("Level"), Trigger), 3, 0);
  Grid->addWidget(C.EdtTriggerLevel, 3, 1, 1, 2);
  Grid->addWidget(new QLabel(QStringLiteral("Position"), Trigger), 4, 0);
  Grid->addWidget(C.SEdtTriggerPosition, 4, 1, 1, 2);
  // Beside the state, "Arm" keeps the fields as narrow as the column's other groups.
  Grid->addWidget(C.LblTriggerState, 5, 0, 1, 2);
  Grid->addWidget(C.BtnTriggerArm, 5, 2);
  // The field column takes the extra width, so the labels and "Arm" stay at their natural widths.
  Grid->setColumnStretch(1, 1);
  return Trigger;
}

}  // namespace

void SetSwatchColor(QFrame* Swatch, const QColor& Color) {
  // Color.name() gives the "#rrggbb" form that the style sheet takes.
  Swatch->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid black; "
                                       "border-radius: 5px;")
                            .arg(Color.name()));
}

TScopeControls BuildScopeControls(QWidget* Parent) {
  TScopeControls C;
  // The column itself is fixed to its design width. Whether its two parts stack or sit side by
  // side is decided later, on each resize.
  auto* Column = new TScopeColumn(Parent);
  C.Column = Column;
  C.Column->setObjectName(QStringLiteral("ScopeControls"));

  auto* Vertical = new QGroupBox(QStringLiteral("Vertical"), C.Column);
  // Four channel groups of up to 115 pixels in a group of 480: tight gaps, and the channels
  // give way by a few pixels where the title needs them.
  auto* VLayout = new QVBoxLayout(Vertical);
  VLayout->setContentsMargins(4, 2, 4, 2);
  VLayout->setSpacing(2);
  // Lower limits are offered from 0 down and upper limits from 0 up. Free limits let other numbers
  // be typed.
  const QStringList MinItems = {"0", "-10", "-20", "-25", "-50", "-75", "-100"};
  const QStringList MaxItems = {"0",   "10",  "20",  "25",   "50",   "75",
                                "100", "200", "500", "1000", "2000", "5000"};
  // Limit selectors take only a sign, a point and digits.
  auto* LimitKeys =
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[-.0-9]*")), C.Column);
  for (int I = 0; I < 4; ++I) {
    const QString N = QString::number(I + 1);
    auto* Group = new QGroupBox(QStringLiteral("Channel ") + N, Vertical);
    // 4 × 115 plus the spacing and margins stays within the fixed 480 pixels of "Vertical".
    Group->setMaximumHeight(115);
    auto* Grid = new QGridLayout(Group);
    Grid->setContentsMargins(6, 2, 6, 4);
    Grid->setVerticalSpacing(1);
    C.ShapeCustChaCol[I] = new QFrame(Group);
    // Object names carry the channel number, e.g. "ShapeCustCha2Col" and "CBCh2CustMin".
    C.ShapeCustChaCol[I]->setObjectName(QStringLiteral("ShapeCustCha%1Col").arg(N));
    C.ShapeCustChaCol[I]->setFixedSize(22, 22);
    // Gives accessible names like "Channel 3 Lower Limit", which tell the four channels' selectors
    // apart.
    const QString Channel = Group->title() + QLatin1Char(' ');
    C.CBChCustSignal[I] =
        NewSelector(QStringLiteral("CBCh%1CustSignal").arg(N), Channel + QStringLiteral("Signal"),
                    {}, QStringLiteral("---"), Group);
    C.CBChCustMin[I] =
        NewSelector(QStringLiteral("CBCh%1CustMin").arg(N), Channel + QStringLiteral("Lower Limit"),
                    MinItems, QStringLiteral("-100"), Group);
    C.CBChCustMax[I] =
        NewSelector(QStringLiteral("CBCh%1CustMax").arg(N), Channel + QStringLiteral("Upper Limit"),
                    MaxItems, QStringLiteral("100"), Group);
    for (QComboBox* Limit :
         {static_cast<QComboBox*>(C.CBChCustMin[I]), static_cast<QComboBox*>(C.CBChCustMax[I])})
      Limit->setValidator(LimitKeys);
    // The swatch covers the label row and the signal row, beside the signal selector.
    Grid->addWidget(C.ShapeCustChaCol[I], 0, 0, 2, 1, Qt::AlignTop);
    Grid->addWidget(new QLabel(QStringLiteral("Signal"), Group), 0, 1);
    Grid->addWidget(C.CBChCustSignal[I], 1, 1, 1, 2);
    Grid->addWidget(new QLabel(QStringLiteral("Lower Limit"), Group), 2, 1);
    Grid->addWidget(new QLabel(QStringLiteral("Upper Limit"), Group), 2, 2);
    Grid->addWidget(C.CBChCustMin[I], 3, 1);
    Grid->addWidget(C.CBChCustMax[I], 3, 2);
    VLayout->addWidget(Group);
  }
  // TScopeColumn takes this fixed height as the channel part's size when it decides whether to put
  // the other groups beside it.
  Vertical->setFixedHeight(480);

  auto* Others = new QWidget(C.Column);
  auto* Layout = new QVBoxLayout(Others);
  Layout->setContentsMargins(0, 0, 0, 0);
  auto* Horizontal = new QGroupBox(QStringLiteral("Horizontal"), Others);
  auto* HLayout = new QVBoxLayout(Horizontal);
  HLayout->addWidget(new QLabel(QStringLiteral("Time Scale [ms / Div]"), Horizontal));
  C.CBCustTimeScale = NewSelector(
      QStringLiteral("CBCustTimeScale"), QStringLiteral("Time Scale [ms / Div]"),
      {"100", "200", "500", "1000", "2000", "5000", "10000"}, QStringLiteral("1000"), Horizontal);
  // Index 3 is "1000", the same as the start text, so the item and the edit agree.
  C.CBCustTimeScale->setCurrentIndex(3);
  HLayout->addWidget(C.CBCustTimeScale);
  Layout->addWidget(Horizontal);
  Layout->addWidget(BuildTriggerGroup(C, Others));

  auto* Scope = new QGroupBox(QStringLiteral("Scope"), Others);
  auto* SLayout = new QGridLayout(Scope);
  C.BtnStart = new QPushButton(QStringLiteral("Start"), Scope);
  C.BtnStart->setObjectName(QStringLiteral("BtnStart"));
  C.BtnStop = new QPushButton(QStringLiteral("Stop"), Scope);
  C.BtnStop->setObjectName(QStringLiteral("BtnStop"));
  // Stop is disabled until a start; the page's ShowRunState keeps the two buttons opposite from
  // then on.
  C.BtnStop->setEnabled(false);
  C.SaveToFileButton = new QPushButton(QStringLiteral("Save To File..."), Scope);
  C.SaveToFileButton->setObjectName(QStringLiteral("SaveToFileButton"));
  SLayout->addWidget(C.BtnStart, 0, 0);
  SLayout->addWidget(C.BtnStop, 0, 1);
  C.LblRecording = new QLabel(Scope);
  C.LblRecording->setObjectName(QStringLiteral("LblRecording"));
  C.LblRecording->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold;"));
  C.LblRecording->setWordWrap(true);
  // Hidden until ShowRecordingState is given a file name.
  C.LblRecording->hide();
  SLayout->addWidget(C.SaveToFileButton, 1, 0, 1, 2);
  SLayout->addWidget(C.LblRecording, 2, 0, 1, 2);
  // An empty stretching last row keeps the buttons and the label at the top of the group.
  SLayout->setRowStretch(3, 1);
  Layout->addWidget(Scope, 1);
  // Called only once all the parts exist; SetParts adds them to the column's layout.
  Column->SetParts(Vertical, Others);
  return C;
}

}  // namespace vdx::ui
