/*
 * Builds the text for a run that gave too little: the place on one line part, then a single cause.
 * Causes are tried from the outermost inwards: the shell did not start, the engine crashed, it
 * exited with a non-zero status, or a token is missing from its output.
 */
#include "run/failed_run.h"

namespace korrimet {
namespace {

// With both tokens missing, only the performance token is named.
std::string Missing(const EngineOutcome& outcome, const OutputTokens& tokens) {
  const std::string& token = outcome.found.performance ? tokens.signature : tokens.performance;
  return "printed no \"" + token + "\"";
}

std::string Cause(const EngineOutcome& outcome, const OutputTokens& tokens) {
  const ProcessEnd& end = outcome.end;
  if (end.kind == ProcessEnd::Kind::kNotStarted)
    return "the shell could not be started (" + end.error + ")";
  // Must precede the status test: on POSIX a status of 139 is 128 + 11 and reads as signal 11.
  if (std::string crash = CrashCause(end); !crash.empty()) return crash;
  if (end.code != 0)
    return "the engine exited with status " + std::to_string(end.code) + " and " +
           Missing(outcome, tokens);
  return "the engine " + Missing(outcome, tokens);
}

}  // namespace

std::string RunPlace(int build, int test) {
  return "build " + std::to_string(build) +
         (test > 0 ? ", test " + std::to_string(test) : std::string(", warm-up"));
}

std::string FailedRunMessage(int build, int test, const EngineOutcome& outcome,
                             const OutputTokens& tokens) {
  return std::string(kFailedRunMessage) + "\n" + RunPlace(build, test) + ": " +
         Cause(outcome, tokens);
}

}  // namespace korrimet
