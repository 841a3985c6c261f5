#include <pthread.h>

#include <atomic>
#include <csignal>
#include <thread>

#include "cli/interrupt_watch.h"

namespace korrimet {

// The signals are taken by a thread of their own, so that the worker is told outside a
// signal handler.
struct InterruptWatch::Impl {
  sigset_t signals;
  std::atomic<bool> closing{false};
  std::atomic<int> interrupts{0};
  std::thread thread;
};

InterruptWatch::InterruptWatch() : impl_(std::make_unique<Impl>()) {
  sigemptyset(&impl_->signals);
  sigaddset(&impl_->signals, SIGINT);
  sigaddset(&impl_->signals, SIGTERM);
  sigaddset(&impl_->signals, SIGHUP);  // a closed terminal or SSH session
  pthread_sigmask(SIG_BLOCK, &impl_->signals, nullptr);
}

InterruptWatch::~InterruptWatch() {
  if (!impl_->thread.joinable()) return;
  impl_->closing = true;
  pthread_kill(impl_->thread.native_handle(), SIGINT);
  impl_->thread.join();
}

void InterruptWatch::Watch(TExternProcThread& worker) {
  impl_->thread = std::thread([impl = impl_.get(), &worker] {
    int sig;
    while (sigwait(&impl->signals, &sig) == 0 && !impl->closing) {
      if (++impl->interrupts == 1)
        worker.RequestStop(true);
      else
        worker.KillEngine();
    }
  });
}

bool InterruptWatch::Interrupted() const {
  return impl_->interrupts > 0;
}

}  // namespace korrimet
