#pragma once

// Hand-offs to the user-interface thread through the window's message queue: each function
// posted is one message, and the window runs the oldest one for each message it takes.
#include <windows.h>

#include <deque>
#include <functional>
#include <mutex>

#include "run/hand_off.h"

namespace korrimet {

class Win32HandOff : public HandOff {
 public:
  static constexpr UINT kMessage = WM_APP + 1;

  // The window that takes kMessage; until it is set, and once it is gone, functions are
  // dropped.
  void Attach(HWND window);
  void Queue(std::function<void()> fn) override;
  // On kMessage, on the user-interface thread.
  void RunOne();

 private:
  std::mutex mutex_;
  HWND window_ = nullptr;
  std::deque<std::function<void()>> queue_;
};

}  // namespace korrimet
