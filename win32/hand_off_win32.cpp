/*
 * Passes functions from other threads to the window's thread. One mutex guards the queue, the
 * window and posted_ together. A failed post leaves posted_ false, which is what Retry looks for.
 */
#include "win32/hand_off_win32.h"

namespace korrimet {

void Win32HandOff::Attach(HWND window) {
  std::lock_guard lock(mutex_);
  window_ = window;
  posted_ = false;
  if (window)
    SetTimer(window, kTimer, kRetryMs, nullptr);
  else
    queue_.clear();
}

void Win32HandOff::Queue(std::function<void()> fn) {
  std::lock_guard lock(mutex_);
  if (!window_) return;
  queue_.push_back(std::move(fn));
  if (!posted_) Post();
}

// One message stands for the oldest function; the function that runs posts the next one.
void Win32HandOff::Post() {
  posted_ = !queue_.empty() && post_(window_, kMessage, 0, 0);
}

void Win32HandOff::RunOne() {
  std::function<void()> fn;
  {
    std::lock_guard lock(mutex_);
    posted_ = false;
    if (queue_.empty()) return;
    fn = std::move(queue_.front());
    queue_.pop_front();
    if (window_) Post();
  }
  // Called without the lock, because fn may call Queue and the mutex is not recursive.
  fn();
}

void Win32HandOff::Retry() {
  {
    std::lock_guard lock(mutex_);
    if (posted_ || queue_.empty()) return;
  }
  RunOne();
}

}  // namespace korrimet
