// What it costs to start a program: runs two commands alternately, each to its end with
// its output thrown away, and prints the median wall time of each and their ratio.
// Usage: startup_bench N BASE... -- PROGRAM...
//   prints "base_ms program_ms ratio"
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

double RunMs(const std::vector<char*>& argv) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  for (int fd : {1, 2}) posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  const auto end = std::chrono::steady_clock::now();
  posix_spawn_file_actions_destroy(&actions);
  return std::chrono::duration<double, std::milli>(end - start).count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> base, program;
  bool second = false;
  for (int i = 2; i < argc; ++i) {
    if (std::string(argv[i]) == "--" && !second) {
      second = true;
      continue;
    }
    (second ? program : base).push_back(argv[i]);
  }
  if (argc < 2 || base.empty() || program.empty()) {
    std::fprintf(stderr, "usage: startup_bench N BASE... -- PROGRAM...\n");
    return 2;
  }
  base.push_back(nullptr);
  program.push_back(nullptr);
  const int n = std::max(1, std::atoi(argv[1]));
  std::vector<double> baseMs, programMs;
  for (int i = 0; i < n; ++i) {
    baseMs.push_back(RunMs(base));
    programMs.push_back(RunMs(program));
  }
  const double b = Median(baseMs), p = Median(programMs);
  std::printf("%.3f %.3f %.2f\n", b, p, p / b);
  return 0;
}
