/*
 * Queued functions run in order on the draining thread, after Take has released the lock, so one
 * may itself call Queue without deadlock.
 */
#include "support/hand_off_queue.h"

namespace korrimet::test {

void HandOffQueue::Queue(std::function<void()> fn) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(fn));
  }
  ready_.notify_one();
}

std::function<void()> HandOffQueue::Take(bool wait) {
  std::unique_lock lock(mutex_);
  if (wait) ready_.wait(lock, [&] { return !queue_.empty(); });
  if (queue_.empty()) return {};
  auto fn = std::move(queue_.front());
  queue_.pop_front();
  return fn;
}

void HandOffQueue::RunUntil(const std::function<bool()>& finished) {
  while (!finished()) Take(true)();
}

// Also runs what these functions queue meanwhile; an empty function from Take ends the loop.
void HandOffQueue::RunPending() {
  while (auto fn = Take(false)) fn();
}

}  // namespace korrimet::test
