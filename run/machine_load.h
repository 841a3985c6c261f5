#pragma once

// What the rest of the machine did while engines ran: its load over spans between two
// readings of its CPU times.
#include <chrono>
#include <cstddef>
#include <optional>
#include <vector>

#include "run/noise_facts.h"
#include "run/system_files.h"

namespace korrimet {

struct SpanLoad {
  // CPUs that other processes kept busy on average; none without both readings, the
  // engines' CPU time or a span.
  std::optional<double> otherCpus;
  // The share of all CPU time the hypervisor took; none where the system does not say.
  std::optional<double> stealShare;
};

// The load over seconds between the readings before and after, in which the engines used
// engineSeconds. The tool's own time in the span (its spawns and displays between runs) is
// not another process's. The kernel counts busy time in ticks of 10 ms, so a short span's
// load can come out below 0 as well as above the truth; it is not clamped, so that a mean
// over many spans is right.
SpanLoad LoadOver(const std::optional<CpuTimes>& before, const std::optional<CpuTimes>& after,
                  double seconds, std::optional<double> engineSeconds);

// The spans over which the engine runs of a test run get their load: each ends before the
// next run once it has lasted kMinSeconds, so that a run long enough has a span of its own
// and short runs share one. Reading /proc/stat around every run of a few milliseconds cost
// them a tenth of their time, for figures that the kernel's ticks left all noise.
class LoadSpan {
 public:
  static constexpr double kMinSeconds = 0.1;

  // A run of build (from 1) as the result keeps it: builds[build - 1].runs[index].
  struct Run {
    int build = 0;
    std::size_t index = 0;
  };

  explicit LoadSpan(SystemFiles files) : files_(std::move(files)) {}

  // Starts a span now.
  void Begin();
  // A run that ended in the span, in which the engines used engineSeconds.
  void Add(Run run, std::optional<double> engineSeconds);
  // The span holds runs and has lasted long enough to end.
  bool Due() const;
  // Ends the span with its load, and begins the next; the runs it held, none when it held
  // none (then nothing is read).
  std::vector<Run> End(SpanLoad& load);

 private:
  struct Mark {
    std::optional<CpuTimes> times;
    std::chrono::steady_clock::time_point at;
  };
  Mark Now() const;

  SystemFiles files_;
  Mark start_;
  std::optional<double> engineSeconds_ = 0.0;
  std::vector<Run> runs_;
};

}  // namespace korrimet
