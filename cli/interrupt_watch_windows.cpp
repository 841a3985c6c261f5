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

bool Ends(DWORD event) {
  return event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT;
}

// The system calls this on a thread of its own.
BOOL WINAPI OnConsoleEvent(DWORD event) {
  Interrupts* interrupts = watching.load();
  if (!interrupts || (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && !Ends(event)))
    return FALSE;
  const int count = ++interrupts->count;
  TExternProcThread* worker = interrupts->worker.load();
  if (!worker) return TRUE;
  if (count == 1 || Ends(event))
    worker->RequestStop(true);
  else
    worker->KillEngine();
  // A closed console or a log-off ends the process once this returns: the running engine
  // finishes first, as far as the system waits, so that its reading reaches the journal.
  while (Ends(event) && !worker->Finished()) Sleep(100);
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
