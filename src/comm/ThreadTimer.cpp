/*
 * Runs timer threads that start on request. StartTimer queues the interval under FLock and posts a
 * start message, and the worker takes the interval from that queue in WaitStartRequest. Tick calls
 * the handler either in the main thread or in the timer thread. The derived loop ticks until
 * StopTimer clears FRunning, then waits for the next start request.
 */
#include "comm/ThreadTimer.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "base/MainThreadSync.h"
#include "comm/PeriodicTimer.h"

namespace vdx {

void TBaseTimerThread::SetOnTimer(TTimerEvent Handler) {
  std::lock_guard Lock(FLock);
  FOnTimer = std::move(Handler);
}

bool TBaseTimerThread::StartTimer(uint32_t IntervalMs) {
  // exchange sets the flag and returns its old value, so a second start during a run queues
  // nothing and returns false.
  if (FRunning.exchange(true)) return false;
  {
    std::lock_guard Lock(FLock);
    FIntervals.push_back(IntervalMs);
  }
  // Posted after the interval is queued, so the thread always finds it when the message arrives.
  PostMessage(StartMessage);
  return true;
}

void TBaseTimerThread::StopTimer() { FRunning = false; }

void TBaseTimerThread::Execute() {
  uint32_t Interval;
  while (!Terminated()) WaitStartRequest(Interval);
}

bool TBaseTimerThread::WaitStartRequest(uint32_t& IntervalMs) {
  int Msg;
  while (WaitMessage(Msg)) {
    if (Msg == QuitMessage) return false;
    if (Msg != StartMessage) continue;
    std::lock_guard Lock(FLock);
    if (FIntervals.empty()) continue;
    IntervalMs = FIntervals.front();
    FIntervals.pop_front();
    return true;
  }
  return false;
}

void TBaseTimerThread::Tick() {
  TTimerEvent Handler;
  {
    std::lock_guard Lock(FLock);
    // Copied under the lock and called outside it, so a handler can call SetOnTimer without
    // blocking on FLock.
    Handler = FOnTimer;
  }
  if (!Handler) return;
  if (Synchronized)
    RunInMainThread([&] { Handler(*this); });
  else
    Handler(*this);
}

TThreadTimer_SL::TThreadTimer_SL() { Start(); }

TThreadTimer_SL::~TThreadTimer_SL() {
  StopTimer();
  Stop();
}

void TThreadTimer_SL::Execute() {
  RaiseThreadPriority();
  using Clock = std::chrono::steady_clock;
  uint32_t IntervalMs;
  while (!Terminated()) {
    // False after a quit message; the loop then checks Terminated again.
    if (!WaitStartRequest(IntervalMs)) continue;
    const auto Interval = std::chrono::milliseconds(IntervalMs);
    auto Next = Clock::now() + Interval;
    while (!Terminated() && FRunning) {
      const auto Now = Clock::now();
      if (Next > Now) {
        // Never sleeps longer than one slice, so a cleared FRunning or a terminate request is seen
        // within SleepSliceMs.
        std::this_thread::sleep_until(
            std::min(Next, Now + std::chrono::milliseconds(SleepSliceMs)));
        continue;
      }
      // Measured from now and set before the handler runs, so the handler's time counts. With a 50
      // ms interval and a 120 ms handler, the next tick comes at once, and the one after 50 ms
      // later.
      Next = Now + Interval;
      Tick();
    }
  }
}

}  // namespace vdx
