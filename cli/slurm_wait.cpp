/*
 * Polls the queue about once a second until the merging job has left it, and prints the counts
 * when they change. The counts join two sources: the tasks still queued and the exit statuses
 * found in the folder. A failed squeue does not end the wait; the next poll asks again. Ctrl+C
 * ends only the waiting, and cancelling is left to the caller.
 */
#include "cli/slurm_wait.h"

#include <chrono>
#include <thread>

#include "cli/interrupt_flag.h"
#include "cli/slurm_queue.h"
#include "cli/terminal.h"

namespace korrimet {
namespace {

constexpr auto kPollEvery = std::chrono::milliseconds(1000);
// A poll's pause is 20 such steps, so Ctrl+C is noticed within about 50 ms.
constexpr auto kStep = std::chrono::milliseconds(50);

std::string CountsLine(const SlurmJobs& jobs, const RunCounts& counts, bool merging) {
  return "Slurm job " + jobs.arrayJob + ", " + std::to_string(jobs.machines) +
         " runs: " + std::to_string(counts.pending) + " pending, " +
         std::to_string(counts.running) + " running, " + std::to_string(counts.done) + " done" +
         (merging ? "; merging (job " + jobs.mergeJob + ")" : "");
}

// Sleeps for a poll's time, or less when Ctrl+C comes.
bool Slept(const InterruptFlag& interrupt) {
  for (auto slept = decltype(kPollEvery)::zero(); slept < kPollEvery; slept += kStep) {
    if (interrupt.Raised()) return false;
    std::this_thread::sleep_for(kStep);
  }
  return !interrupt.Raised();
}

}  // namespace

std::optional<RunCounts> CountRuns(const std::string& folder, const SlurmJobs& jobs) {
  const auto queued = QueuedTasks(jobs.arrayJob);
  if (!queued) return std::nullopt;
  RunCounts counts;
  const std::vector<RunOutcome> outcomes = ReadOutcomes(folder, jobs.machines);
  for (const QueuedTask& task : *queued) {
    // A task can linger in the queue after writing its status, and counts as done then. The range
    // check also keeps -1 from being used as an index.
    const bool said = task.task >= 0 && task.task < jobs.machines &&
                      outcomes[static_cast<std::size_t>(task.task)].status;
    if (said) continue;
    ++(task.pending ? counts.pending : counts.running);
  }
  // Done is what remains, so a run that left without a status is included: of 4 runs, 1 pending
  // and 1 running leave 2.
  counts.done = jobs.machines - counts.pending - counts.running;
  return counts;
}

bool WaitForSlurmRuns(const std::string& folder, const SlurmJobs& jobs, std::ostream& err) {
  const InterruptFlag interrupt;
  const bool terminal = ErrorIsTerminal();
  std::string shown;
  for (;;) {
    // Asked before the counts, so that once the merge is gone the last line shows counts taken
    // after it. An empty list means gone; nullopt means unknown, and the wait goes on.
    const auto merge = QueuedTasks(jobs.mergeJob);
    const bool ended = merge && merge->empty();
    const auto counts = CountRuns(folder, jobs);
    // Without counts the old line is kept, so nothing is printed.
    const std::string line =
        counts ? CountsLine(jobs, *counts, counts->done == jobs.machines && !ended) : shown;
    if (line != shown) {
      // On a terminal, return to the line's start and clear it, as a shorter line would leave the
      // old one's tail.
      err << (terminal ? "\r\x1b[K" : "") << line << (terminal ? "" : "\n") << std::flush;
      shown = line;
    }
    if (ended) break;
    if (!Slept(interrupt)) {
      if (terminal) err << "\n";
      return false;
    }
  }
  if (terminal) err << "\n";
  return true;
}

}  // namespace korrimet
