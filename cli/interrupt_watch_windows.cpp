#include <windows.h>

#include <atomic>

#include "cli/interrupt_watch.h"

namespace korrimet {
namespace {

struct Interrupts {
  std::atomic<int> count{0};
  std::atomic<TExternProcThread*> worker{nullptr};
};

// A console handler takes no context, and there is one watch at a time.
std::atomic<Interrupts*> watching{nullptr};

// The system calls this on a thread of its own.
BOOL WINAPI OnConsoleEvent(DWORD event) {
  Interrupts* interrupts = watching.load();
  if (!interrupts || (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT)) return FALSE;
  const int count = ++interrupts->count;
  if (TExternProcThread* worker = interrupts->worker.load()) {
    if (count == 1)
      worker->RequestStop(true);
    else
      worker->KillEngine();
  }
  return TRUE;
}

}  // namespace

struct InterruptWatch::Impl {
  Interrupts interrupts;
};

// The engines run in process groups of their own, which ignore Ctrl+C; a runner started
// in such a group takes it again.
InterruptWatch::InterruptWatch() : impl_(std::make_unique<Impl>()) {
  watching = &impl_->interrupts;
  SetConsoleCtrlHandler(nullptr, FALSE);
  SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

InterruptWatch::~InterruptWatch() {
  SetConsoleCtrlHandler(OnConsoleEvent, FALSE);
  watching = nullptr;
}

void InterruptWatch::Watch(TExternProcThread& worker) {
  impl_->interrupts.worker = &worker;
}

bool InterruptWatch::Interrupted() const {
  return impl_->interrupts.count > 0;
}

}  // namespace korrimet
