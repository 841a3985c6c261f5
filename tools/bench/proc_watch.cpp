// Runs a command and reports what it cost itself: wall time, the CPU time of that process
// alone (not of the engines it starts) and its peak resident memory.
// Usage: proc_watch COMMAND [ARGS...]   prints "wall_s cpu_s peak_kib" on stderr.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

extern char** environ;

namespace {

// utime + stime of the process, in clock ticks: fields 14 and 15 of /proc/PID/stat.
long CpuTicks(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), {});
  const auto close = text.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) utime = std::stol(field);
    if (i == 15) stime = std::stol(field);
  }
  return utime + stime;
}

long PeakKib(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: proc_watch COMMAND [ARGS...]\n");
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  pid_t pid;
  if (posix_spawnp(&pid, argv[1], nullptr, nullptr, argv + 1, environ) != 0) return 127;
  long cpu = 0, peak = 0;
  int status = 0;
  // The last reading before the process exits stands for its total; both only grow.
  while (waitpid(pid, &status, WNOHANG) == 0) {
    const long c = CpuTicks(pid), p = PeakKib(pid);
    if (c >= 0) cpu = c;
    if (p >= 0) peak = p;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::fprintf(stderr, "%.4f %.4f %ld\n", wall, double(cpu) / sysconf(_SC_CLK_TCK), peak);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}
