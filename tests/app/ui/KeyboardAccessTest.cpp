// The main window for the keyboard and assistive tools: every control it shows has a name,
// every menu title and item an access key, Tab leaves the parameter grid, and Ctrl+A selects
// a text field's text instead of connecting.
#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>

#include "MainWindowFixture.h"
#include "base/ui/DropDownComboBox.h"

using namespace vdx;
using namespace vdx::ui;
using namespace vdx::testing;

namespace {

bool Interactive(QAccessible::Role Role) {
  switch (Role) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::Table:
    case QAccessible::List:
    case QAccessible::Tree:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::MenuItem:
      return true;
    default:
      return false;
  }
}

// The visible interactive interfaces below Interface that have no name. A combo box would
// otherwise be named by the text it shows, which says nothing about what it chooses.
void CollectNameless(QAccessibleInterface* Interface, QStringList& Nameless) {
  if (!Interface || Interface->state().invisible) return;
  const auto* Box = qobject_cast<const QComboBox*>(Interface->object());
  if (Interactive(Interface->role()) &&
      (Box ? Box->accessibleName() : Interface->text(QAccessible::Name)).trimmed().isEmpty()) {
    QObject* Object = Interface->object();
    Nameless << (Object ? QString::fromLatin1(Object->metaObject()->className()) + " '" +
                              Object->objectName() + "'"
                        : QStringLiteral("role %1").arg(int(Interface->role())));
  }
  // A combo box's edit and list are the box itself for the user.
  if (Interface->role() == QAccessible::ComboBox) return;
  for (int K = 0; K < Interface->childCount(); ++K) CollectNameless(Interface->child(K), Nameless);
}

void Activate(QWidget* Window) {
  Window->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(Window));
}

}  // namespace

class KeyboardAccessTest : public QObject {
  Q_OBJECT

 private slots:
  void everyControlOnEveryPageHasAName() {
    TMainWindowFixture B;
    B.Identify();
    for (const char* Name :
         {"ShowParamlistAct", "ShowMonitorAct", "ShowScopeAct", "ShowTerminalAct"}) {
      QAction* Show = Control<QAction>(*B.Form, Name);
      Show->trigger();
      QStringList Nameless;
      CollectNameless(QAccessible::queryAccessibleInterface(B.Form.get()), Nameless);
      QVERIFY2(Nameless.isEmpty(), qPrintable(Show->text() + ": " + Nameless.join(", ")));
    }
    // The glyph-only tool buttons are named after their actions.
    QCOMPARE(QAccessible::queryAccessibleInterface(Control<QToolButton>(*B.Form, "SBtnPrint"))
                 ->text(QAccessible::Name),
             QStringLiteral("Print"));
  }

  void everyMenuTitleAndItemHasAnAccessKey() {
    TMainWindowFixture B;
    QSet<QString> TitleKeys;
    for (QAction* Title : B.Form->menuBar()->actions()) {
      const QString Key = QKeySequence::mnemonic(Title->text()).toString();
      QVERIFY2(!Key.isEmpty(), qPrintable(Title->text()));
      QVERIFY2(!TitleKeys.contains(Key), qPrintable(Title->text()));
      TitleKeys << Key;
      QStringList Keys;
      for (QAction* Item : Title->menu()->actions()) {
        if (Item->isSeparator()) continue;
        const QString ItemKey = QKeySequence::mnemonic(Item->text()).toString();
        QVERIFY2(!ItemKey.isEmpty(), qPrintable(Item->text()));
        Keys << ItemKey;
      }
      // "O&pen" and "&Print..." keep the keys they always had; no other key is taken twice.
      QStringList Twice = Keys;
      Twice.removeDuplicates();
      for (const QString& K : Twice) Keys.removeOne(K);
      QCOMPARE(Keys,
               Title->menu()->objectName() == "MMFile" ? QStringList{"Alt+P"} : QStringList{});
    }
  }

  void moduleMenuRunsTheButtonsCommands() {
    TMainWindowFixture B;
    B.Identify();
    B.Sim.Module.ClearReceivedCommands();
    Control<QAction>(*B.Form, "MMIModuleSave")->trigger();
    QCOMPARE(B.Messages.Texts(), QStringList{"Data saved!"});
    QVERIFY(B.Sim.Heard().contains("SAVE \r"));
    // The import asks for a file as the page's button does.
    TFileDialogLog Files;
    Control<QAction>(*B.Form, "MMIUpload")->trigger();
    QCOMPARE(int(Files.Requests.size()), 1);
    QCOMPARE(Files.Requests[0].Kind, TFileDialogRequest::fdSave);
  }

  void tabLeavesTheGridAndArrowsMoveInIt() {
    TMainWindowFixture B;
    B.Identify();
    Activate(B.Form.get());
    QTableWidget* Grid = Control<QTableWidget>(*B.Form, "ParamGrid");
    QVERIFY(Grid->rowCount() > 2);
    Grid->setFocus();
    Grid->setCurrentCell(0, 1);
    QTest::keyClick(Grid, Qt::Key_Down);
    QCOMPARE(Grid->currentRow(), 1);
    QTest::keyClick(Grid, Qt::Key_Tab);
    QVERIFY(QApplication::focusWidget() != Grid);
    Grid->setFocus();
    QTest::keyClick(Grid, Qt::Key_Backtab);
    QVERIFY(QApplication::focusWidget() != Grid);
    QCOMPARE(Grid->currentRow(), 1);
  }

  void ctrlAConnectsExceptInATextField() {
    TMainWindowFixture B;
    B.Identify();
    Control<QAction>(*B.Form, "ShowScopeAct")->trigger();
    Activate(B.Form.get());
    QLineEdit* Edit = B.Form->ScopePage().Controls().CBChCustMax[0]->lineEdit();
    Edit->setFocus();
    QTest::keyClick(Edit, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(Edit->selectedText(), QStringLiteral("100"));
    QVERIFY(B.Form->Connected());
    // Elsewhere the key is Connect's: the link closes.
    QPushButton* Start = B.Form->ScopePage().Controls().BtnStart;
    Start->setFocus();
    QTest::keyClick(Start, Qt::Key_A, Qt::ControlModifier);
    QVERIFY(!B.Form->Connected());
  }
};

QTEST_MAIN(KeyboardAccessTest)
#include "KeyboardAccessTest.moc"
