// A worker thread that runs one job at a time off the caller's thread. It starts with the first
// job; destroying it waits for the job in progress and ends the thread.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>

#include "comm/BaseThread.h"

namespace vdx {

class TJobThread : private TBaseThread {
 public:
  ~TJobThread() override { Stop(); }

  // Runs Job in the thread; false (and Job is not run) while another job runs.
  bool Run(std::function<void()> Job);
  bool Running() const { return FRunning.load(); }

 private:
  void Execute() override;

  std::mutex FLock;  // guards FJob
  std::function<void()> FJob;
  std::atomic<bool> FRunning{false};
};

}  // namespace vdx
