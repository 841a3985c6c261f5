#include "run/failed_run.h"

namespace korrimet {
namespace {

// A shell reports a command killed by signal n as the exit status 128 + n.
constexpr int kShellSignalBase = 128;
constexpr int kMaxSignal = 64;

std::string Missing(const EngineOutcome& outcome, const OutputTokens& tokens) {
  const std::string& token = outcome.found.performance ? tokens.signature : tokens.performance;
  return "printed no \"" + token + "\"";
}

std::string Cause(const EngineOutcome& outcome, const OutputTokens& tokens) {
  const ProcessEnd& end = outcome.end;
  switch (end.kind) {
    case ProcessEnd::Kind::kNotStarted:
      return "the shell could not be started (" + end.error + ")";
    case ProcessEnd::Kind::kSignalled:
      return "the engine was killed by signal " + std::to_string(end.code) + " (" +
             SignalName(end.code) + ")";
    case ProcessEnd::Kind::kExited:
      break;
  }
  if (end.code > kShellSignalBase && end.code <= kShellSignalBase + kMaxSignal) {
    const int signal = end.code - kShellSignalBase;
    return "the engine was killed by signal " + std::to_string(signal) + " (" + SignalName(signal) +
           ")";
  }
  if (end.code != 0)
    return "the engine exited with status " + std::to_string(end.code) + " and " +
           Missing(outcome, tokens);
  return "the engine " + Missing(outcome, tokens);
}

}  // namespace

std::string FailedRunMessage(int build, int test, const EngineOutcome& outcome,
                             const OutputTokens& tokens) {
  return std::string(kFailedRunMessage) + "\nbuild " + std::to_string(build) + ", test " +
         std::to_string(test) + ": " + Cause(outcome, tokens);
}

}  // namespace korrimet
