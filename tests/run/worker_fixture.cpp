/*
 * Runs one worker to its end on the calling thread and turns its progress reports into log lines
 * that tests can compare. RunWorker builds the run, starts it and carries out hand-offs until the
 * view has seen the end, and only then waits for the worker.
 */
#include "run/worker_fixture.h"

#include <algorithm>

namespace korrimet::test {

void RecordingView::Progress(const RunProgress& p) {
  const std::string bar = std::to_string(p.step) + "/" + std::to_string(p.steps);
  Log((p.phase == RunPhase::kWarmup ? "warmup "
                                    : "tests " + std::to_string(p.testsDone) + " build ") +
      bar + " runs " + std::to_string(p.runs));
  time = p.elapsed;
}

bool RecordingView::Logged(const std::string& entry) const {
  return std::find(log.begin(), log.end(), entry) != log.end();
}

int RecordingView::Count(const std::string& prefix) const {
  // rfind with position 0 matches at the start of the entry only, so a prefix found further in
  // does not count.
  return static_cast<int>(std::count_if(
      log.begin(), log.end(), [&](const std::string& e) { return e.rfind(prefix, 0) == 0; }));
}

RunSettings TestSettings(std::vector<std::string> engines) {
  RunSettings s;
  s.engines = std::move(engines);
  s.commandLine = "";
  s.tests = 3;
  s.warmup = false;
  return s;
}

// The queue and the view are declared before the worker, so they exist when it is built and
// outlive it.
WorkerRun::WorkerRun(RunSettings settings, TickSource clock)
    : worker(std::make_unique<TExternProcThread>(RunHost{queue, view, {".", ","}, std::move(clock)},
                                                 std::move(settings))) {}

void WorkerRun::RunToEnd() {
  queue.RunUntil([this] { return view.ended; });
  worker->Wait();
}

std::unique_ptr<WorkerRun> RunWorker(RunSettings settings, TickSource clock) {
  auto run = std::make_unique<WorkerRun>(std::move(settings), std::move(clock));
  run->Start();
  run->RunToEnd();
  return run;
}

}  // namespace korrimet::test
