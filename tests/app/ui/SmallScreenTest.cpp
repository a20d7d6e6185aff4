// The window at 800 x 600: every page shows its values and controls inside the window and
// apart from each other, the status panels side by side; at 1024 x 768 the designed widths
// hold. The analogue-input dialog keeps its presetting buttons inside at its designed size.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QtTest>

#include "MainWindowFixture.h"
#include "app/ui/StatusPanelLabel.h"
#include "base/ui/NamedLed.h"
#include "base/ui/RadioGroup.h"
#include "comm/ModCommands.h"
#include "live/ui/MonitorInfoPanel.h"
#include "live/ui/ScopeColumn.h"
#include "params/ui/ParamListEditDlg.h"
#include "params/ui/ParamListEditDlgPages.h"

using namespace vdx;
using namespace vdx::ui;
using namespace vdx::testing;

namespace {

// Maps the widget's rectangle into its top-level window's coordinates, so widgets with different
// parents can be compared for containment and overlap.
QRect InWindow(const QWidget* W) { return QRect(W->mapTo(W->window(), QPoint(0, 0)), W->size()); }

// Gives a readable name for failure messages: a group's title, otherwise its object name,
// otherwise its class name followed by its accessible name.
QString Name(const QWidget* W) {
  if (const auto* Box = qobject_cast<const QGroupBox*>(W)) return "group " + Box->title();
  return W->objectName().isEmpty()
             ? QString::fromLatin1(W->metaObject()->className()) + " " + W->accessibleName()
             : W->objectName();
}

// Each widget is shown, lies inside Frame (window coordinates), and none overlaps another
// that is not its ancestor.
void CheckApart(const QList<QWidget*>& Widgets, const QRect& Frame) {
  // First pass: each widget must be visible, have a non-empty size, and lie wholly inside Frame.
  for (const QWidget* W : Widgets) {
    QVERIFY2(W->isVisible(), qPrintable(Name(W) + " is hidden"));
    QVERIFY2(!W->size().isEmpty(), qPrintable(Name(W) + " has no size"));
    QVERIFY2(Frame.contains(InWindow(W)), qPrintable(QStringLiteral("%1 at %2,%3 %4x%5 is outside")
                                                         .arg(Name(W))
                                                         .arg(InWindow(W).x())
                                                         .arg(InWindow(W).y())
                                                         .arg(W->width())
                                                         .arg(W->height())));
  }
  // Second pass: each pair is compared once (J > I). Ancestor pairs are skipped because a child
  // always lies inside its parent, so a group listed together with its own controls passes.
  for (int I = 0; I < Widgets.size(); ++I)
    for (int J = I + 1; J < Widgets.size(); ++J) {
      const QWidget* A = Widgets[I];
      const QWidget* B = Widgets[J];
      if (A->isAncestorOf(B) || B->isAncestorOf(A)) continue;
      QVERIFY2(!InWindow(A).intersects(InWindow(B)), qPrintable(Name(A) + " overlaps " + Name(B)));
    }
}

// A label shows its whole text.
void CheckTextFits(const QLabel* Label) {
  // The width needed for the text in the label's font is compared with the contents rectangle,
  // which excludes frame and margins.
  const int Needed = Label->fontMetrics().horizontalAdvance(Label->text());
  QVERIFY2(Label->contentsRect().width() >= Needed,
           qPrintable(QStringLiteral("\"%1\" is cut (%2 < %3)")
                          .arg(Label->text())
                          .arg(Label->contentsRect().width())
                          .arg(Needed)));
}

template <typename T>
QList<QWidget*> Shown(QWidget* Parent) {
  QList<QWidget*> List;
  // Widgets without a meta-object of their own are told apart by their C++ type.
  for (QWidget* W : Parent->findChildren<QWidget*>())
    if (dynamic_cast<T*>(W) && W->isVisible()) List << W;
  return List;
}

// Returns the first descendant group box with exactly this title, or nullptr when none matches.
QGroupBox* Group(QWidget* Parent, const QString& Title) {
  for (QGroupBox* Box : Parent->findChildren<QGroupBox*>())
    if (Box->title() == Title) return Box;
  return nullptr;
}

// Three rounds of delivering posted layout requests and processing events, because handling one
// layout request can post new requests for parents or children.
void Settle() {
  for (int I = 0; I < 3; ++I) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
  }
}

}  // namespace

class SmallScreenTest : public QObject {
  Q_OBJECT

 private slots:
  // Three window sizes, the smallest being 800 x 600.
  void pagesFitTheWindow_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("800 x 600") << QSize(800, 600);
    QTest::newRow("1024 x 768") << QSize(1024, 768);
    QTest::newRow("1280 x 1024") << QSize(1280, 1024);
  }
  void pagesFitTheWindow() {
    QFETCH(QSize, size);
    TMainWindowFixture B;
    B.Identify();
    // Waits until identification has filled in the module data, so the pages show real values.
    QTRY_VERIFY(B.Form->ModProt().ModuleDataValid());
    // If the minimum size hint were larger than 800 x 600, the resize below would not reach the
    // requested size.
    QVERIFY(B.Form->minimumSizeHint().width() <= 800);
    QVERIFY(B.Form->minimumSizeHint().height() <= 600);
    B.Form->resize(size);
    Settle();
    QCOMPARE(B.Form->size(), size);
    QStackedWidget* Pages = Control<QStackedWidget>(*B.Form, "NbMain");
    // The page stack's rectangle in window coordinates is the frame every page's controls must lie
    // in.
    const QRect PageArea = InWindow(Pages);

    // Tool buttons and port box, and the status panels with their texts.
    QList<QWidget*> Bar = Shown<QToolButton>(B.Form.get());
    Bar << Control<QComboBox>(*B.Form, "CBoxPortSel");
    // Tool buttons inside the pages are removed, leaving only those of the window's bar together
    // with the port box.
    Bar.erase(
        std::remove_if(Bar.begin(), Bar.end(), [&](QWidget* W) { return Pages->isAncestorOf(W); }),
        Bar.end());
    CheckApart(Bar, QRect(QPoint(0, 0), size));
    // The message panel shows a failure text whole beside the state panels (the cursor
    // readouts, empty off page Scope, give it their room), and never widens the window.
    auto* Message = B.Form->statusBar()->findChild<TStatusMessageLabel*>(
        QStringLiteral("SBarPanel%1").arg(spMessage));
    QVERIFY(Message);
    Message->SetMessage(QStringLiteral("The connection to the module was lost"));
    Settle();
    QList<QWidget*> Panels;
    // Every panel from spPortState through spModuleId, bounds included, must show its whole text.
    for (int I = spPortState; I <= spModuleId; ++I) {
      auto* Panel = B.Form->statusBar()->findChild<QLabel*>(QStringLiteral("SBarPanel%1").arg(I));
      Panels << Panel;
      CheckTextFits(Panel);
    }
    Panels << Message;
    CheckTextFits(Message);
    CheckApart(Panels, InWindow(B.Form->statusBar()));
    QCOMPARE(B.Form->StatusText(spMessage), Message->text());
    // A long message must not widen the window. The tooltip always carries the whole text, and
    // when the panel shows less, the shown text must end with character 0x2026.
    Message->SetMessage(QString(40, QLatin1Char('x')) + QStringLiteral(" the end"));
    Settle();
    QCOMPARE(B.Form->size(), size);
    QCOMPARE(Message->toolTip(), B.Form->StatusText(spMessage));
    if (Message->text() != B.Form->StatusText(spMessage))
      QVERIFY(Message->text().endsWith(QChar(0x2026)));

    // Parameter: the grid and the module command buttons.
    QWidget* Parameter = Pages->findChild<QWidget*>(QStringLiteral("Parameter"));
    // Parameter is the page shown when the window opens.
    QCOMPARE(Control<QStackedWidget>(*B.Form, "NbMain")->currentWidget(), Parameter);
    QList<QWidget*> Keys = Shown<QPushButton>(Parameter);
    Keys << Control<QTableWidget>(*B.Form, "ParamGrid");
    CheckApart(Keys, PageArea);

    // Monitor: selectors, value panels with whole values, inputs and status lamps.
    Control<QAction>(*B.Form, "ShowMonitorAct")->trigger();
    Settle();
    QWidget* Monitor = Pages->currentWidget();
    QCOMPARE(Monitor->objectName(), QStringLiteral("Monitor"));
    QList<QWidget*> Values = Shown<TVDXMonitorInfoPanel>(Monitor);
    QCOMPARE(Values.size(), 4);
    for (QWidget* Panel : Values) {
      // The static_cast is valid because Shown kept only widgets whose dynamic_cast to this type
      // succeeded.
      const auto* Info = static_cast<TVDXMonitorInfoPanel*>(Panel);
      QVERIFY(!Info->Data()->text().isEmpty());
      CheckTextFits(Info->Data());
      CheckTextFits(Info->PUnit());
    }
    Keys = Values + Shown<QComboBox>(Monitor) + Shown<QLineEdit>(Monitor) +
           Shown<QCheckBox>(Monitor) + Shown<QSlider>(Monitor) + Shown<TNamedLed>(Monitor);
    // The line edits of the selectors are their own parts.
    Keys.erase(std::remove_if(Keys.begin(), Keys.end(),
                              [](QWidget* W) { return qobject_cast<QComboBox*>(W->parent()); }),
               Keys.end());
    QVERIFY(Shown<TNamedLed>(Monitor).size() >= 6);
    // The two groups are checked as whole widgets against the other controls. Their own controls
    // are skipped as descendants, and the loop below checks them inside each group.
    Keys << Group(Monitor, "Process Parameter") << Group(Monitor, "Remote Control / Status Info");
    CheckApart(Keys, PageArea);
    for (const char* Title : {"Analogue Inputs", "Digital Inputs / Outputs", "Status Info"}) {
      QGroupBox* Box = Group(Monitor, Title);
      CheckApart(Shown<QLineEdit>(Box) + Shown<QCheckBox>(Box) + Shown<QSlider>(Box) +
                     Shown<TNamedLed>(Box),
                 InWindow(Box));
    }
    // The designed width of 468 is required only when the window is at least 1024 wide.
    if (size.width() >= 1024)
      QCOMPARE(Group(Monitor, "Remote Control / Status Info")->width(), 468);

    // Scope: four channels, the other groups, their controls and the paint box.
    Control<QAction>(*B.Form, "ShowScopeAct")->trigger();
    Settle();
    QWidget* Scope = Pages->currentWidget();
    // Keys restarts with the paint box, and each group below is added to it.
    Keys = {Control<QWidget>(*B.Form, "PBoxScope")};
    for (const char* Title :
         {"Channel 1", "Channel 2", "Channel 3", "Channel 4", "Horizontal", "Trigger", "Scope"}) {
      QGroupBox* Box = Group(Scope, Title);
      QVERIFY2(Box, Title);
      Keys << Box;
      QList<QWidget*> Inside = Shown<QComboBox>(Box) + Shown<QPushButton>(Box);
      // The trigger level and position editors are neither combo boxes nor push buttons, so they
      // are added by hand.
      if (QLatin1String(Title) == QLatin1String("Trigger"))
        Inside << B.Form->ScopePage().Controls().EdtTriggerLevel
               << B.Form->ScopePage().Controls().SEdtTriggerPosition;
      CheckApart(Inside, InWindow(Box));
    }
    CheckApart(Keys, PageArea);
    QVERIFY(Control<QWidget>(*B.Form, "PBoxScope")->width() >= 300);
    auto* Column = static_cast<TScopeColumn*>(B.Form->ScopePage().Controls().Column);
    // The channels stack above the horizontal, trigger and scope groups only on a tall page.
    QCOMPARE(Column->SideBySide(), size.height() < 1024);
    if (!Column->SideBySide()) QCOMPARE(Column->width(), 209);

    // Terminal: the editor and its command buttons.
    Control<QAction>(*B.Form, "ShowTerminalAct")->trigger();
    Settle();
    QWidget* Terminal = Pages->currentWidget();
    Keys = Shown<QPushButton>(Terminal);
    Keys << Control<QTextEdit>(*B.Form, "VDXTermEditor");
    CheckApart(Keys, PageArea);
  }

  void analogueInputDialogShowsItsPresets() {
    // An analogue-input command named AIN1 is prepared in a stand-alone form that must open at its
    // designed 373 x 420.
    auto Cmd = CreateCommand(ctAinPara);
    Cmd->Name = "AIN1";
    TParamListEditDlgForm Form;
    QVERIFY(Form.Prepare(static_cast<TModCtrlCommand*>(Cmd.get()), {}));
    Form.show();
    Settle();
    QCOMPARE(Form.size(), QSize(373, 420));
    TAinParaPage& Page = *Form.AinPage;
    QList<QWidget*> Keys = {Page.LEditAinA, Page.LEditAinB, Page.LEditAinC, Page.CBoxAinX,
                            Page.RGrpPresetting};
    // All three presetting buttons, indices 0 to 2, join the check against the whole form.
    for (int I = 0; I < 3; ++I) Keys << Page.RGrpPresetting->Button(I);
    Keys << Form.MemoComment << Form.BBtnOK << Form.BBtnCancel;
    // The form is its own window, so its rect() is already in the window coordinates InWindow
    // yields.
    CheckApart(Keys, Form.rect());
    CheckApart({Page.RGrpPresetting->Button(0), Page.RGrpPresetting->Button(1),
                Page.RGrpPresetting->Button(2)},
               InWindow(Page.RGrpPresetting));
    for (int I = 0; I < 3; ++I) {
      QAbstractButton* Button = Page.RGrpPresetting->Button(I);
      // Each button must be at least as tall as its minimum size hint, so its text is not clipped.
      QVERIFY2(Button->height() >= Button->minimumSizeHint().height(),
               qPrintable(QStringLiteral("%1 is %2 high, needs %3")
                              .arg(Button->text())
                              .arg(Button->height())
                              .arg(Button->minimumSizeHint().height())));
    }
  }
};

QTEST_MAIN(SmallScreenTest)
#include "SmallScreenTest.moc"
