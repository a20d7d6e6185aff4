/*
 * Builds the main window's four stacked pages and returns pointers to their widgets in TMainPages,
 * for the controllers to bind to. Pages are added in the order Parameter, Monitor, Scope,
 * Terminal, so each stack index equals its TMainPage value, 0 to 3. Every widget gets a parent
 * under the stacked widget, which is itself created under Parent; Qt's parent ownership frees
 * them, and the struct only points at them. Pages "Parameter" and "Terminal" get their command and
 * file buttons from one helper, and a name suffix keeps the object names of the two sets apart.
 */
#include "app/ui/MainPages.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include "base/ui/Glyphs.h"
#include "live/ui/RemoteCtrlPanel.h"

namespace vdx::ui {

// Page "Parameter" breaks out of the switch and gets omIdle, as does any value outside the enum.
TOperatingMode PageOperatingMode(TMainPage Page) {
  switch (Page) {
    case mpMonitor:
      return omMonitor;
    case mpScope:
      return omScope;
    case mpTerminal:
      return omTerminal;
    case mpParameter:
      break;
  }
  return omIdle;
}

namespace {

QPushButton* NewButton(const QString& Name, const QString& Caption, const QString& Hint,
                       QWidget* Parent) {
  // The button is created with a parent, so Qt frees it; the caller only stores the pointer.
  auto* Button = new QPushButton(Caption, Parent);
  Button->setObjectName(Name);
  Button->setToolTip(Hint);
  return Button;
}

// The column right of the grid and of the terminal: memory commands and parameter files.
QWidget* CommandColumn(QWidget* Parent, const QString& Suffix, const QString& DownloadHint,
                       TModuleCommandButtons& B) {
  auto* Column = new QWidget(Parent);
  // With a fixed width, the grid or the terminal editor next to this column takes all extra
  // horizontal space.
  Column->setFixedWidth(165);

  auto* Commands = new QGroupBox(QStringLiteral("Module Commands"), Column);
  B.BtnSave = NewButton("BtnSave" + Suffix, QStringLiteral("Save"),
                        QStringLiteral("Save data in nonvolatile  modul memory"), Commands);
  B.BtnDefault = NewButton("BtnDefault" + Suffix, QStringLiteral("Default"),
                           QStringLiteral("Set modul to default parameter"), Commands);
  B.BtnLoadBack =
      NewButton("BtnLoadBack" + Suffix, QStringLiteral("LoadBack"),
                QStringLiteral("Loadback data from nonvolatile  modul memory"), Commands);
  auto* CommandLayout = new QVBoxLayout(Commands);
  // The vertical order here is the order in which the buttons appear: Save, Default, LoadBack.
  for (QPushButton* Button : {B.BtnSave, B.BtnDefault, B.BtnLoadBack})
    CommandLayout->addWidget(Button);

  auto* Files = new QGroupBox(QStringLiteral("Parameter Import / Export"), Column);
  B.BBtnUpload = NewButton("BBtnUpload" + Suffix, QString(),
                           QStringLiteral("Import parameter from modul"), Files);
  B.BBtnUpload->setIcon(GlyphIcon(TGlyph::Upload));
  B.BBtnDownload = NewButton("BBtnDownload" + Suffix, QString(), DownloadHint, Files);
  B.BBtnDownload->setIcon(GlyphIcon(TGlyph::Download));
  auto* FileLayout = new QHBoxLayout(Files);
  for (QPushButton* Button : {B.BBtnUpload, B.BBtnDownload}) {
    // Glyph-only buttons are named by their hints for assistive tools.
    Button->setAccessibleName(Button->toolTip());
    Button->setIconSize(QSize(32, 32));
    Button->setMinimumHeight(44);
    FileLayout->addWidget(Button);
  }

  auto* Layout = new QVBoxLayout(Column);
  Layout->setContentsMargins(0, 0, 0, 0);
  Layout->addWidget(Commands);
  Layout->addWidget(Files);
  Layout->addStretch();
  return Column;
}

// The narrowest the group "Remote Control / Status Info" gets in a small window.
constexpr int kRemoteMinWidth = 380;

// Pages enter the stack in call order, and that order gives their indexes.
QWidget* NewPage(const QString& Name, QStackedWidget* Set) {
  auto* Page = new QWidget(Set);
  Page->setObjectName(Name);
  Set->addWidget(Page);
  return Page;
}

QHBoxLayout* PageLayout(QWidget* Page) {
  auto* Layout = new QHBoxLayout(Page);
  // Every page uses the same 4-pixel margin and 6-pixel spacing.
  Layout->setContentsMargins(4, 4, 4, 4);
  Layout->setSpacing(6);
  return Layout;
}

}  // namespace

TMainPages BuildMainPages(QWidget* Parent) {
  TMainPages Pages;
  Pages.NbMain = new QStackedWidget(Parent);
  Pages.NbMain->setObjectName(QStringLiteral("NbMain"));

  QWidget* Parameter = NewPage(QStringLiteral("Parameter"), Pages.NbMain);
  // The grid starts with zero rows and three columns; rows are added later by the code that fills
  // the grid.
  Pages.ParamGrid = new QTableWidget(0, 3, Parameter);
  Pages.ParamGrid->setObjectName(QStringLiteral("ParamGrid"));
  Pages.ParamGrid->setHorizontalHeaderLabels(
      {QStringLiteral("Command"), QStringLiteral("Parameter"), QStringLiteral("Help")});
  Pages.ParamGrid->verticalHeader()->hide();
  Pages.ParamGrid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  Pages.ParamGrid->horizontalHeader()->setStretchLastSection(true);
  // The grid is read-only and selects whole rows, one at a time.
  Pages.ParamGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Pages.ParamGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  Pages.ParamGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  Pages.ParamGrid->setAlternatingRowColors(true);
  // Arrow keys move between cells; Tab and Shift+Tab leave the grid.
  Pages.ParamGrid->setTabKeyNavigation(false);
  Pages.ParamGrid->setAccessibleName(QStringLiteral("Parameter list"));
  // Pixel widths for "Command", "Parameter" and "Help". The last section also stretches to fill
  // any space left over.
  const int Widths[] = {100, 120, 660};
  for (int Column = 0; Column < 3; ++Column)
    Pages.ParamGrid->setColumnWidth(Column, Widths[Column]);
  QHBoxLayout* ParameterLayout = PageLayout(Parameter);
  ParameterLayout->addWidget(Pages.ParamGrid, 1);
  // The empty suffix keeps the plain names (for example "BtnSave") for page "Parameter"; page
  // "Terminal" uses the suffix "2".
  ParameterLayout->addWidget(CommandColumn(
      Parameter, QString(), QStringLiteral("Export parameter to Modul"), Pages.Commands[0]));

  QWidget* Monitor = NewPage(QStringLiteral("Monitor"), Pages.NbMain);
  auto* Process = new QGroupBox(QStringLiteral("Process Parameter"), Monitor);
  // The monitor builds its display inside this frame, which fills the group box "Process
  // Parameter".
  Pages.MonitorPanel = new QFrame(Process);
  Pages.MonitorPanel->setObjectName(QStringLiteral("PanelMonitorParent"));
  (new QVBoxLayout(Process))->addWidget(Pages.MonitorPanel);
  auto* Remote = new QGroupBox(QStringLiteral("Remote Control / Status Info"), Monitor);
  // 468 pixels wide by design; a narrow window takes from both groups.
  Remote->setMaximumWidth(468);
  Remote->setMinimumWidth(kRemoteMinWidth);
  // With an expanding policy and equal stretch factors, the two groups share the width until
  // Remote reaches its 468-pixel maximum; below that, it never shrinks under kRemoteMinWidth.
  Remote->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  Pages.RemoteCtrlPanel = new TRemoteCtrlPanel(Remote);
  (new QVBoxLayout(Remote))->addWidget(Pages.RemoteCtrlPanel);
  QHBoxLayout* MonitorLayout = PageLayout(Monitor);
  MonitorLayout->addWidget(Process, 1);
  MonitorLayout->addWidget(Remote, 1);

  QWidget* Scope = NewPage(QStringLiteral("Scope"), Pages.NbMain);
  // BuildScopeControls creates the settings column under Scope. Only its Column widget goes into
  // the layout here.
  Pages.ScopeControls = BuildScopeControls(Scope);
  Pages.PBoxScope = new QWidget(Scope);
  Pages.PBoxScope->setObjectName(QStringLiteral("PBoxScope"));
  QHBoxLayout* ScopeLayout = PageLayout(Scope);
  ScopeLayout->addWidget(Pages.ScopeControls.Column);
  // The paint box takes every pixel that the settings column leaves free.
  ScopeLayout->addWidget(Pages.PBoxScope, 1);

  QWidget* Terminal = NewPage(QStringLiteral("Terminal"), Pages.NbMain);
  // Keys typed here go to the module through the terminal and never into the text; the text
  // shows what the module sends.
  Pages.VDXTermEditor = new QTextEdit(Terminal);
  Pages.VDXTermEditor->setObjectName(QStringLiteral("VDXTermEditor"));
  Pages.VDXTermEditor->setAccessibleName(QStringLiteral("Terminal"));
  Pages.VDXTermEditor->setFont(QFont(QStringLiteral("Courier New"), 11));
  Pages.VDXTermEditor->setLineWrapMode(QTextEdit::NoWrap);
  Pages.VDXTermEditor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Pages.VDXTermEditor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Only selection flags are set, so the text cannot be edited by keyboard or mouse.
  Pages.VDXTermEditor->setTextInteractionFlags(Qt::TextSelectableByMouse |
                                               Qt::TextSelectableByKeyboard);
  QHBoxLayout* TerminalLayout = PageLayout(Terminal);
  TerminalLayout->addWidget(Pages.VDXTermEditor, 1);
  // Suffix "2" gives the second button set names such as "BtnSave2", distinct from those of page
  // "Parameter".
  TerminalLayout->addWidget(CommandColumn(Terminal, QStringLiteral("2"),
                                          QStringLiteral("Export parameter to modul"),
                                          Pages.Commands[1]));
  return Pages;
}

}  // namespace vdx::ui
