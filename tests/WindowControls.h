// The main window's controls found by their object names, as tests and benchmarks reach them:
// the window keeps its widgets to itself, and a name that is gone stops the run at once.
#pragma once

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QStackedWidget>
#include <QString>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QWidget>

namespace vdx::testing {

template <typename T>
T* Control(const QWidget& Window, const QString& Name) {
  T* Found = Window.findChild<T*>(Name);
  if (!Found) qFatal("the window has no control named %s", qPrintable(Name));
  return Found;
}

}  // namespace vdx::testing
