#include "run/hand_off.h"

namespace korrimet {
namespace {

struct PendingCall {
  enum State { Pending, Running, Finished, Dropped } state = Pending;
  std::exception_ptr error;
};

}  // namespace

void StopSignal::Request() {
  {
    // The flag is atomic, but without the lock a request could fall between a waiter's check and
    // its sleep, and the wake-up would be lost.
    std::lock_guard lock(mutex_);
    requested_ = true;
  }
  wake_.notify_all();
}

bool HandOff::Synchronize(std::function<void()> fn, const std::shared_ptr<StopSignal>& stop) {
  if (stop->Requested()) return false;
  auto call = std::make_shared<PendingCall>();
  // The queued function may run after the worker gave up on it: it holds its own
  // references and never touches fn's captures once dropped.
  Queue([call, stop, fn = std::move(fn)] {
    {
      std::lock_guard lock(stop->mutex_);
      if (call->state == PendingCall::Dropped) return;
      call->state = PendingCall::Running;
    }
    std::exception_ptr error;
    try {
      // Runs with the mutex free, so fn may itself call Request without a deadlock.
      fn();
    } catch (...) {
      error = std::current_exception();
    }
    {
      std::lock_guard lock(stop->mutex_);
      call->state = PendingCall::Finished;
      call->error = error;
    }
    stop->wake_.notify_all();
  });

  std::unique_lock lock(stop->mutex_);
  // A stop ends the wait only while the call is Pending. Once it runs, the worker stays until it
  // has finished, so what fn refers to on the worker's stack remains alive.
  stop->wake_.wait(lock, [&] {
    return call->state == PendingCall::Finished ||
           (stop->requested_ && call->state == PendingCall::Pending);
  });
  if (call->state == PendingCall::Pending) {
    call->state = PendingCall::Dropped;
    return false;
  }
  if (call->error) std::rethrow_exception(call->error);
  return true;
}

}  // namespace korrimet
