#pragma once

// A thread that takes none of the process's signals, so that a Ctrl+C or a SIGHUP reaches
// the thread that waits for them however early this one starts.
#include <functional>
#include <thread>

namespace korrimet {

std::thread QuietThread(std::function<void()> body);

}  // namespace korrimet
