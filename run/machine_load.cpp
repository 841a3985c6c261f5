/*
 * Charges the load between two marks, each a reading of the CPU times with its moment, to the
 * engine runs added in between. End reuses its closing mark as the next start, so no time falls
 * between two spans.
 */
#include "run/machine_load.h"

namespace korrimet {

SpanLoad LoadOver(const std::optional<CpuTimes>& before, const std::optional<CpuTimes>& after,
                  double seconds, std::optional<double> engineSeconds) {
  SpanLoad load;
  if (!before || !after || seconds <= 0) return load;
  const double own = before->own && after->own ? *after->own - *before->own : 0;
  // Busy time up by 3.0 s, less 1.8 s of engines and 0.2 s of own, over 0.5 s gives 2 CPUs.
  if (engineSeconds) load.otherCpus = (after->busy - before->busy - *engineSeconds - own) / seconds;
  const double total = after->total - before->total;
  if (total > 0 && before->steal && after->steal)
    load.stealShare = (*after->steal - *before->steal) / total;
  return load;
}

LoadSpan::Mark LoadSpan::Now() const {
  return {ReadCpuTimes(files_), std::chrono::steady_clock::now()};
}

void LoadSpan::Begin() {
  start_ = Now();
  engineSeconds_ = 0.0;
  runs_.clear();
}

void LoadSpan::Add(Run run, std::optional<double> engineSeconds) {
  runs_.push_back(run);
  // One run without a CPU time empties the sum until the next span; a partial sum would charge
  // that engine's time to other processes.
  engineSeconds_ = engineSeconds_ && engineSeconds ? std::optional(*engineSeconds_ + *engineSeconds)
                                                   : std::nullopt;
}

bool LoadSpan::Due() const {
  const std::chrono::duration<double> lasted = std::chrono::steady_clock::now() - start_.at;
  return !runs_.empty() && lasted.count() >= kMinSeconds;
}

std::vector<LoadSpan::Run> LoadSpan::End(SpanLoad& load) {
  if (runs_.empty()) return {};
  const Mark end = Now();
  load = LoadOver(start_.times, end.times,
                  std::chrono::duration<double>(end.at - start_.at).count(), engineSeconds_);
  std::vector<Run> runs = std::move(runs_);
  start_ = end;
  engineSeconds_ = 0.0;
  runs_.clear();
  return runs;
}

}  // namespace korrimet
