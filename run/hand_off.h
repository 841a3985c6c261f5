#pragma once

// How the worker reaches the user-interface thread: functions run there strictly in the
// order issued, either queued (the worker goes on) or waiting (the worker stops until the
// function has run). A front end supplies Queue; waiting is built on it here, so both kinds
// share one order.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace korrimet {

// The worker's termination flag. A request also wakes a worker that waits for a hand-off.
class StopSignal {
 public:
  void Request();
  bool Requested() const { return requested_.load(); }

 private:
  friend class HandOff;
  std::atomic<bool> requested_{false};
  std::mutex mutex_;
  std::condition_variable wake_;
};

class HandOff {
 public:
  virtual ~HandOff() = default;

  // Puts fn in the user-interface thread's queue and returns at once.
  virtual void Queue(std::function<void()> fn) = 0;

  // Runs fn on the user-interface thread and waits for it; an exception thrown by fn is
  // thrown again here. When stop is requested before that thread has taken fn, fn is
  // dropped and the result is false, so a worker asked to stop never waits for a thread
  // that no longer carries out hand-offs.
  virtual bool Synchronize(std::function<void()> fn, const std::shared_ptr<StopSignal>& stop);
};

// A hand-off for a front end whose view may run on the worker's own thread, as the headless
// runner's, which only writes text: each function runs at once where it is issued, so no
// engine run waits for another thread to wake up in between.
class InlineHandOff : public HandOff {
 public:
  void Queue(std::function<void()> fn) override { fn(); }
  // What waiting comes to here, without the bookkeeping of a call taken by another thread.
  bool Synchronize(std::function<void()> fn, const std::shared_ptr<StopSignal>& stop) override {
    if (stop->Requested()) return false;
    fn();
    return true;
  }
};

}  // namespace korrimet
