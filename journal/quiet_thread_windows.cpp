#include "journal/quiet_thread.h"

namespace korrimet {

// Windows hands console events to a thread of their own, never to this one.
std::thread QuietThread(std::function<void()> body) {
  return std::thread(std::move(body));
}

}  // namespace korrimet
