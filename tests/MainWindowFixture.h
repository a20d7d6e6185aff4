// The main window on a private settings folder with a virtual module listed as a port, and
// the steps that drive it.
#pragma once

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QtTest>
#include <functional>
#include <memory>

#include "UiFixture.h"
#include "WindowControls.h"
#include "app/ui/MainForm.h"
#include "base/ui/DropDownComboBox.h"
#include "live/ui/ScopeControls.h"
#include "live/ui/ScopePage.h"

namespace vdx::testing {

// One test's world: settings folder, message answers, module and window, built in that order.
// The window hands the work of its threads to the GUI thread as in the tool.
struct TMainWindowFixture {
  // BeforeStart runs with the settings folder in place, before the window exists.
  explicit TMainWindowFixture(sim::TSimOptions Options = {},
                              const std::function<void()>& BeforeStart = {})
      : Sim(std::move(Options)) {
    if (BeforeStart) BeforeStart();
    Form = std::make_unique<ui::TVDXMainForm>();
    Form->show();
  }
  ~TMainWindowFixture() { Form.reset(); }

  void ChoosePort(const QString& Name) {
    QComboBox* Box = Control<QComboBox>(*Form, "CBoxPortSel");
    if (Box->findText(Name) < 0) {  // a port added after the start: the list is read again
      Box->showPopup();
      Box->hidePopup();
    }
    const int Index = Box->findText(Name);
    Box->setCurrentIndex(Index);
    emit Box->activated(Index);
  }
  // Runs a link action (connect, identify) as the user does and waits until its work on the
  // protocol component's thread has ended.
  void RunLinkAction(QAction* Action) {
    Action->trigger();
    if (!QTest::qWaitFor([this] { return !Form->LinkJobRunning(); }, 30000))
      QFAIL("the connect or identify did not end");
  }
  void Connect() {
    ChoosePort(Sim.ComName);
    RunLinkAction(Control<QAction>(*Form, "ConnectAct"));
  }
  void Identify() {
    Connect();
    RunLinkAction(Control<QAction>(*Form, "IdentifyAct"));
  }
  // Picks the Item-th entry of channel N's signal list on page Scope as the user does;
  // returns its text.
  QString ChooseSignal(int N, int Item) {
    ui::TDropDownComboBox* Box = Form->ScopePage().Controls().CBChCustSignal[N - 1];
    Box->showPopup();
    Box->hidePopup();
    Box->setCurrentIndex(Item);
    emit Box->activated(Item);
    return Box->currentText();
  }
  // The space bar as the user presses it: to the focused widget, else the window.
  void PressSpace() {
    QWidget* Target = QApplication::focusWidget() ? QApplication::focusWidget() : Form.get();
    QTest::keyClick(Target, Qt::Key_Space);
  }
  QStringList Panels() const {
    QStringList Texts;
    for (int I = ui::spPortState; I <= ui::spModuleId; ++I)
      Texts << Form->StatusText(static_cast<ui::TStatusPanel>(I));
    return Texts;
  }

  TPrivateSettings Settings;
  TMessageLog Messages;
  TSimPort Sim;
  std::unique_ptr<ui::TVDXMainForm> Form;
};

}  // namespace vdx::testing
