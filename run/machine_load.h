#pragma once

// What the rest of the machine did while engines ran: its load over a span between two
// readings of its CPU times.
#include <optional>

#include "run/noise_facts.h"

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

}  // namespace korrimet
