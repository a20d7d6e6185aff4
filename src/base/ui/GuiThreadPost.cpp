#include "base/ui/GuiThreadPost.h"

namespace vdx::ui {

TGuiThreadPost::TGuiThreadPost() {
  FWake.setSingleShot(true);
  FWake.setInterval(0);
  QObject::connect(&FWake, &QTimer::timeout, [this] { RunPosted(); });
}

void TGuiThreadPost::Post(std::function<void()> Work) {
  {
    std::lock_guard Lock(FLock);
    FWork.push_back(std::move(Work));
  }
  QMetaObject::invokeMethod(&FWake, "start", Qt::QueuedConnection);
}

void TGuiThreadPost::RunPosted() {
  // One piece per wake-up: a piece that deletes the owner drops the rest with it.
  std::function<void()> Work;
  {
    std::lock_guard Lock(FLock);
    if (FWork.empty()) return;
    Work = std::move(FWork.front());
    FWork.pop_front();
    if (!FWork.empty()) FWake.start();
  }
  Work();
}

}  // namespace vdx::ui
