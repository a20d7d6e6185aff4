/*
 * Keeps one process-wide runner behind a mutex, plus a dispatcher that queues items held on the
 * workers' stacks. A worker's Run queues an item that points at its Work and sleeps on the
 * condition variable. ProcessFor pops the item, marks it Taken, runs it unlocked and then marks it
 * Done. Taken and Done, both read under the lock, decide when a worker may leave on close.
 */
#include "base/MainThreadSync.h"

#include <algorithm>
#include <chrono>

namespace vdx {

namespace {
std::mutex RunnerLock;
TMainThreadRunner& InstalledRunner() {
  static TMainThreadRunner Runner;
  return Runner;
}
}  // namespace

void SetMainThreadRunner(TMainThreadRunner Runner) {
  std::lock_guard Lock(RunnerLock);
  InstalledRunner() = std::move(Runner);
}

void RunInMainThread(const TMainThreadWork& Work) {
  TMainThreadRunner Runner;
  {
    std::lock_guard Lock(RunnerLock);
    // The runner is copied under the lock and called outside it, so installing a runner never
    // waits for running work.
    Runner = InstalledRunner();
  }
  if (Runner)
    Runner(Work);
  else
    Work();
}

void TMainThreadDispatcher::Run(const TMainThreadWork& Work) {
  TItem Item{&Work};
  std::unique_lock Lock(FLock);
  if (FClosed) return;
  FPending.push_back(&Item);
  FChanged.notify_all();
  if (FOnWorkPending) FOnWorkPending();
  // Work the main thread has taken is waited for even when closing: it refers to our caller.
  FChanged.wait(Lock, [&] { return Item.Done || (FClosed && !Item.Taken); });
  // An item closed before it was taken is still queued and points into this frame, so it must come
  // out.
  if (!Item.Taken) std::erase(FPending, &Item);
}

void TMainThreadDispatcher::ProcessFor(int TimeoutMs, const std::function<bool()>& Done) {
  const auto Deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(TimeoutMs);
  std::unique_lock Lock(FLock);
  while (!FClosed && !(Done && Done())) {
    if (FPending.empty()) {
      FWoken = false;
      if (!FChanged.wait_until(Lock, Deadline,
                               [&] { return !FPending.empty() || FClosed || FWoken; }))
        return;
      continue;
    }
    TItem* Item = FPending.front();
    FPending.pop_front();
    Item->Taken = true;
    Lock.unlock();
    (*Item->Work)();
    Lock.lock();
    Item->Done = true;
    FChanged.notify_all();
  }
}

void TMainThreadDispatcher::Wake() {
  {
    std::lock_guard Lock(FLock);
    FWoken = true;
  }
  FChanged.notify_all();
}

void TMainThreadDispatcher::Close() {
  {
    std::lock_guard Lock(FLock);
    FClosed = true;
  }
  FChanged.notify_all();
}

}  // namespace vdx
