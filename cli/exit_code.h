#pragma once

// The runner's exit statuses, for a run and for its commands alike.
namespace korrimet {

enum ExitCode {
  kComplete = 0,
  kFailedRun = 1,  // an engine's output lacked a token
  kUsage = 2,      // bad options, or files that cannot be used
  kMissingEngine = 3,
  kError = 4,             // an error ended the run, or an output could not be written
  kSignatureChanged = 5,  // with --verify, a build's signature changed
  kWriteFailed = 6,       // a result file could not be written; the old one is kept
  kInterrupted = 130
};

}  // namespace korrimet
