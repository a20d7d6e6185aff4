// Shows the busy cursor for the lifetime of the guard and restores the previous cursor, also
// when an exception leaves the operation.
#pragma once

#include <QApplication>
#include <QCursor>

namespace vdx::ui {

class TBusyCursor {
 public:
  TBusyCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
  ~TBusyCursor() { QApplication::restoreOverrideCursor(); }
  TBusyCursor(const TBusyCursor&) = delete;
  TBusyCursor& operator=(const TBusyCursor&) = delete;
};

// A question raised while an operation shows the busy cursor gets the normal arrow for the
// lifetime of the guard; without a busy cursor the guard does nothing.
class TNormalCursor {
 public:
  TNormalCursor() : FBusy(QApplication::overrideCursor() != nullptr) {
    if (FBusy) QApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
  }
  ~TNormalCursor() {
    if (FBusy) QApplication::restoreOverrideCursor();
  }
  TNormalCursor(const TNormalCursor&) = delete;
  TNormalCursor& operator=(const TNormalCursor&) = delete;

 private:
  const bool FBusy;
};

}  // namespace vdx::ui
