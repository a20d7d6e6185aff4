// Hands news of worker threads (a job done, a state, a failure) to the GUI thread without
// waiting for it. Work still pending when the post is destroyed is dropped, so a view can own
// one and be deleted while a worker posts.
#pragma once

#include <QTimer>
#include <deque>
#include <functional>
#include <mutex>

namespace vdx::ui {

class TGuiThreadPost {
 public:
  // Create it in the GUI thread.
  TGuiThreadPost();
  TGuiThreadPost(const TGuiThreadPost&) = delete;
  TGuiThreadPost& operator=(const TGuiThreadPost&) = delete;

  // Runs Work in the GUI thread soon; from any thread.
  void Post(std::function<void()> Work);

 private:
  void RunPosted();

  // The work passes under this lock; the GUI thread is woken by a queued start of the timer,
  // which Qt builds itself, so the race checker sees every hand-over (as TGuiThreadRunner).
  std::mutex FLock;
  std::deque<std::function<void()>> FWork;
  QTimer FWake;  // destroyed first, with its queued starts
};

}  // namespace vdx::ui
