#pragma once

// What keeps a run's finished engine runs beyond the worker's memory, so that a run ended by
// a crash, a power cut or a closed terminal can go on where it stopped. The worker tells it
// of every engine run; what it keeps them in is its own affair.
#include <cstdint>
#include <vector>

#include "run/machine_load.h"
#include "run/run_result.h"

namespace korrimet {

class RunRecorder {
 public:
  virtual ~RunRecorder() = default;

  // An engine run began as the process (on POSIX the process group) processId, so that a
  // later start can wait for it to end. Side by side, several threads call it at once.
  virtual void EngineStarted(std::int64_t processId) = 0;
  // Build build finished a run that the result keeps. False when it, or a run before it,
  // could not be kept (a recorder may keep a run only as the next one starts): the run stops
  // there, and the recorder can say why.
  virtual bool EngineMeasured(int build, const EngineRun& run) = 0;
  // The machine's load over a span, known only once the span ended, for the runs it held
  // (each kept before as builds[build - 1].runs[index], test index + 1). One that could not
  // be kept makes the next EngineMeasured false.
  virtual void LoadMeasured(const std::vector<LoadSpan::Run>& runs, const SpanLoad& load) = 0;
};

}  // namespace korrimet
