/*
 * Runs one job at a time in the thread: Run claims the running flag, stores the job under FLock
 * and posts a message, and Execute takes the job out, runs it and clears the flag.
 */
#include "comm/JobThread.h"

namespace vdx {

namespace {
constexpr int JobMessage = TBaseThread::FirstOwnMessage;
}  // namespace

bool TJobThread::Run(std::function<void()> Job) {
  // exchange sets the flag and returns its old value, so of two racing callers only the first sees
  // false and stores its job.
  if (FRunning.exchange(true)) return false;
  {
    std::lock_guard Lock(FLock);
    FJob = std::move(Job);
  }
  Start();
  PostMessage(JobMessage);
  return true;
}

void TJobThread::Execute() {
  int Msg;
  while (!Terminated() && WaitMessage(Msg) && Msg != QuitMessage) {
    if (Msg != JobMessage) continue;
    std::function<void()> Job;
    {
      std::lock_guard Lock(FLock);
      Job.swap(FJob);
    }
    if (Job) Job();
    FRunning = false;
  }
}

}  // namespace vdx
