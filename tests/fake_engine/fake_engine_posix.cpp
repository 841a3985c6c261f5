/*
 * Gives the fake engine its raw output, crash, lingering child and CPU list through POSIX calls
 * and Linux's /proc.
 */
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "fake_engine/fake_engine.h"

void Write(int stream, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(stream, text.data() + done, text.size() - done);
    if (n <= 0) return;
    done += n;
  }
}

void Crash() {
  ::signal(SIGSEGV, SIG_DFL);  // a sanitizer's handler would turn the crash into an exit
  ::raise(SIGSEGV);
  std::abort();
}

void StartGrandchild(int sleepMs) {
  // The parent, or a failed fork, returns here; only the child goes on.
  if (::fork() != 0) return;
  GrandchildBody(sleepMs);
  // _Exit runs no exit handlers and flushes no stdio buffers copied from the parent.
  std::_Exit(0);
}

std::string AllowedCpus() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("Cpus_allowed_list:", 0) == 0)
      return line.substr(line.find_first_not_of(" \t", 18));
  return "";
}
