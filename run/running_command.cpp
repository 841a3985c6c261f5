/*
 * Kill and the scopes share one mutex, so a run is either in ids_ when Kill loops over them or
 * finds killed_ set as it registers.
 */
#include "run/running_command.h"

namespace korrimet {

void RunningCommand::Kill() {
  std::lock_guard lock(mutex_);
  killed_ = true;
  for (std::intptr_t id : ids_) KillRun(id);
}

RunningCommandScope::RunningCommandScope(RunningCommand* running, std::intptr_t id,
                                         std::int64_t processId)
    : running_(running), id_(id) {
  if (!running_) return;
  if (running_->started_) running_->started_(processId);
  std::lock_guard lock(running_->mutex_);
  running_->ids_.insert(id_);
  if (running_->killed_) KillRun(id_);
}

RunningCommandScope::~RunningCommandScope() {
  if (!running_) return;
  // Waits while Kill is looping, so an id stays registered until that loop ends.
  std::lock_guard lock(running_->mutex_);
  running_->ids_.erase(id_);
}

}  // namespace korrimet
