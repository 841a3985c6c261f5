#include <pthread.h>
#include <signal.h>

#include "journal/quiet_thread.h"

namespace korrimet {

std::thread QuietThread(std::function<void()> body) {
  return std::thread([body = std::move(body)] {
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);
    body();
  });
}

}  // namespace korrimet
