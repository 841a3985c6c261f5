#include "run/worker_fixture.h"

#include <algorithm>
#include <stdexcept>

namespace korrimet::test {

bool RecordingView::Logged(const std::string& entry) const {
  return std::find(log.begin(), log.end(), entry) != log.end();
}

int RecordingView::Count(const std::string& prefix) const {
  return static_cast<int>(std::count_if(
      log.begin(), log.end(), [&](const std::string& e) { return e.rfind(prefix, 0) == 0; }));
}

const BuildRow& RecordingView::Row(int no) const {
  for (const BuildRow* row : table.Rows())
    if (row->no == no) return *row;
  throw std::out_of_range("no row " + std::to_string(no));
}

WorkerRun::WorkerRun(const WorkerSettings& s) {
  worker = std::make_unique<TExternProcThread>(RunHost{queue, view, {".", ","}, s.clock}, s.engines,
                                               s.commandLine, s.perfToken, s.sigToken, s.tests,
                                               s.verify, s.warmup);
  worker->SetOnTerminate([this](TExternProcThread&) {
    ended = true;
    view.Log("complete");
  });
}

void WorkerRun::RunToEnd() {
  queue.RunUntil([this] { return ended; });
  worker->WaitFor();
}

std::string WorkerRun::ErrorText() const {
  try {
    std::rethrow_exception(worker->FatalException());
  } catch (const std::exception& e) {
    return e.what();
  }
}

}  // namespace korrimet::test
