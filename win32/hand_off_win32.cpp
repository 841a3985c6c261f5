#include "win32/hand_off_win32.h"

namespace korrimet {

void Win32HandOff::Attach(HWND window) {
  std::lock_guard lock(mutex_);
  window_ = window;
  if (!window) queue_.clear();
}

void Win32HandOff::Queue(std::function<void()> fn) {
  std::lock_guard lock(mutex_);
  // Posted under the lock, so that the messages and the queue keep one order.
  if (window_ && PostMessageW(window_, kMessage, 0, 0)) queue_.push_back(std::move(fn));
}

void Win32HandOff::RunOne() {
  std::function<void()> fn;
  {
    std::lock_guard lock(mutex_);
    if (queue_.empty()) return;
    fn = std::move(queue_.front());
    queue_.pop_front();
  }
  fn();
}

}  // namespace korrimet
