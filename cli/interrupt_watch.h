#pragma once

// Ctrl+C (or a request to terminate, a closed terminal, on Windows a closed console or the
// user's log-off) while a run goes on. The first lets the running engine finish, keeps its
// reading and stops the run; a second ends the engine at once.
#include <memory>

#include "run/extern_proc_thread.h"

namespace korrimet {

class InterruptWatch {
 public:
  // Before any other thread starts, so that all of them leave the signals to this one.
  InterruptWatch();
  ~InterruptWatch();
  InterruptWatch(const InterruptWatch&) = delete;
  InterruptWatch& operator=(const InterruptWatch&) = delete;

  void Watch(TExternProcThread& worker);
  bool Interrupted() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace korrimet
