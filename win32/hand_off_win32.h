#pragma once

// Hand-offs to the user-interface thread through the window's message queue: the functions
// wait in a queue of their own, oldest first, and one message at a time is posted to the
// window, which runs the oldest function for each it takes. A message that cannot be posted
// (the window's queue is full) loses nothing: the window's timer runs the waiting function
// instead, and the messages resume from there.
#include <windows.h>

#include <deque>
#include <functional>
#include <mutex>

#include "run/hand_off.h"

namespace korrimet {

class Win32HandOff : public HandOff {
 public:
  static constexpr UINT kMessage = WM_APP + 1;
  static constexpr UINT_PTR kTimer = 0x4B48;  // the window's timer for Retry
  static constexpr UINT kRetryMs = 50;

  // How a message is posted: the system's way, or a test's that fails as a full queue does.
  using PostFunction = decltype(&PostMessageW);
  explicit Win32HandOff(PostFunction post = PostMessageW) : post_(post) {}

  // The window that takes kMessage and kTimer, attached on its own thread, which starts the
  // timer. Until it is set, and once it is gone, functions are dropped.
  void Attach(HWND window);
  void Queue(std::function<void()> fn) override;
  // On kMessage, on the user-interface thread: the oldest function.
  void RunOne();
  // On kTimer: the oldest function, when no message for it could be posted.
  void Retry();

 private:
  void Post();  // under the lock

  PostFunction post_;
  std::mutex mutex_;
  HWND window_ = nullptr;
  std::deque<std::function<void()>> queue_;
  bool posted_ = false;  // a kMessage is on its way for the oldest function
};

}  // namespace korrimet
