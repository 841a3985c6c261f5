#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

#include "run/hand_off.h"

namespace korrimet::test {

// A hand-off queue that a test's thread drains, standing in for a window's user-interface
// thread.
class HandOffQueue : public HandOff {
 public:
  void Queue(std::function<void()> fn) override;

  // Runs queued functions, waiting for new ones, until finished() holds after one ran.
  void RunUntil(const std::function<bool()>& finished);
  // Runs what is queued now, without waiting.
  void RunPending();

 private:
  std::function<void()> Take(bool wait);

  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::function<void()>> queue_;
};

}  // namespace korrimet::test
