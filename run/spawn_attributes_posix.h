#pragma once

// posix_spawn's attributes for a program the tool starts: the signal dispositions and mask
// of a freshly started program, whatever the tool has blocked or ignored for itself. Every
// signal is named for its default: the C library's child then sets each once instead of
// asking for it first, 60 system calls fewer for every engine run.
#include <spawn.h>

#include <csignal>

namespace korrimet {

class SpawnAttributes {
 public:
  // ownGroup: the program leads a process group of its own, so that it and all it starts
  // can be ended together.
  explicit SpawnAttributes(bool ownGroup) {
    posix_spawnattr_init(&attr_);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigfillset(&defaults);
    posix_spawnattr_setsigmask(&attr_, &none);
    posix_spawnattr_setsigdefault(&attr_, &defaults);
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
    if (ownGroup) {
      posix_spawnattr_setpgroup(&attr_, 0);
      flags |= POSIX_SPAWN_SETPGROUP;
    }
    posix_spawnattr_setflags(&attr_, flags);
  }
  ~SpawnAttributes() { posix_spawnattr_destroy(&attr_); }
  SpawnAttributes(const SpawnAttributes&) = delete;
  SpawnAttributes& operator=(const SpawnAttributes&) = delete;
  const posix_spawnattr_t* get() const { return &attr_; }

 private:
  posix_spawnattr_t attr_;
};

}  // namespace korrimet
