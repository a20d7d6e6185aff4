/*
 * A worker's Run waits in FDispatcher, whose wake callback queues a start of FWake; the timer's
 * timeout then processes the pending work in the GUI thread. With no application, or when already
 * on the GUI thread, Run executes the work directly.
 */
#include "base/ui/GuiThreadRunner.h"

#include <QCoreApplication>
#include <QThread>

namespace vdx::ui {

TGuiThreadRunner::TGuiThreadRunner()
    : FDispatcher([this] { QMetaObject::invokeMethod(&FWake, "start", Qt::QueuedConnection); }) {
  FWake.setSingleShot(true);
  FWake.setInterval(0);
  QObject::connect(&FWake, &QTimer::timeout, [this] { FDispatcher.ProcessFor(0); });
}

void TGuiThreadRunner::Run(const TMainThreadWork& Work) {
  QCoreApplication* App = QCoreApplication::instance();
  if (!App || QThread::currentThread() == App->thread()) {
    Work();
    return;
  }
  FDispatcher.Run(Work);
}

}  // namespace vdx::ui
