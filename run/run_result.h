#pragma once

// Everything one test run produced: the settings it used, per build its statistics and
// every reading with the facts of its engine run, the omnibus F, the run-length verdict and
// how the run ended. The worker fills it; reports and exports are functions of it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "run/command_output.h"
#include "run/file_identity.h"
#include "run/noise_facts.h"
#include "run/run_settings.h"
#include "stats/extended.h"

namespace korrimet {

// A build's statistics as the results table holds them: double precision, rounded from the
// worker's extended values.
struct BuildRow {
  std::int32_t no = 0;  // place in the engine list, from 1
  std::string build;    // engine path
  double average = 0;
  std::int64_t best = 0;
  std::int64_t worst = 0;
  double stdDev = 0;
  double avgTimePerRun = 0;    // seconds: signature / performance, averaged
  bool failedSig = false;      // only ever set with signature verification
  std::int64_t signature = 0;  // of the build's latest run
};

// One measured engine run and what else the machine did meanwhile.
struct EngineRun {
  int test = 0;            // from 1
  std::int64_t value = 0;  // the performance reading
  double wallSeconds = 0;  // the shell's run, start to end
  ProcessEnd end;
  std::optional<double> cpuSeconds{};  // the engine's own, through the shell, where counted
  // CPUs that other processes kept busy on average over the span of runs that held this one
  // (a span of its own for a run of 0.1 s or more, see LoadSpan), to the kernel's 10 ms
  // tick, so that short spans can show less than 0; and the share of all CPU time the
  // hypervisor took; none where the system does not say.
  std::optional<double> otherLoad;
  std::optional<double> stealShare;
  std::int64_t signature = 0;  // the signature reading, 0 when the output had none
  // Where it ran in its round: its turn one after another, or its CPU's place in the list
  // side by side (from 1); and the CPU it was kept to, when it was kept to one.
  int place = 0;
  std::optional<int> cpu{};
  // The lines of its output that held the performance token, as the scan read them; more
  // than one means the reading is the earliest of several figures. 0 where not known.
  int perfTokenLines = 0;
};

struct BuildResult {
  BuildRow row;
  std::vector<EngineRun> runs;  // in test order
};

// One stretch of a run between breaks, with the machine as it began: a run continued after
// a crash or a reboot has several, and what changed between them can bias the readings.
struct RunPart {
  int firstRound = 1;        // the first round this stretch ran
  std::int64_t started = 0;  // seconds since 1970-01-01 UTC
  std::string host, bootId, os, processor;
  NoiseFacts noise;
};

enum class RunEnding {
  kRunning,
  kComplete,   // every test of every build ran
  kFailedRun,  // an engine's output lacked a token
  kError,      // an error ended the run; message says which
  kStopped,    // asked to stop
};

struct RunResult {
  RunSettings settings;
  std::vector<BuildResult> builds;  // the builds that have run, in list order
  Extended omnibusF = 0;            // 0 unless a complete run had three builds and three tests
  bool runLengthOK = true;          // every build's runs were long enough
  RunEnding ending = RunEnding::kRunning;
  std::string message;              // the error's text, or the failed run's message
  std::string failedOutput;         // a failed run's last output lines
  double testSeconds = 0;           // the tests without the warm-up
  int rounds = 0;                   // test rounds every build finished
  bool stoppedAtPrecision = false;  // complete with fewer rounds: the intervals were narrow
  bool stoppedClear = false;        // complete with fewer rounds: every verdict was decided
  NoiseFacts noiseStart, noiseEnd;  // read as the run began and as it ended
  std::int64_t started = 0;         // seconds since 1970-01-01 UTC
  // Per engine of the list, which file it was as the run began; none if it was unreadable.
  std::vector<std::optional<FileIdentity>> identities;
  // The stretches of a run that was continued after a break, in order; empty for a run
  // made in one go.
  std::vector<RunPart> parts;

  bool Complete() const { return ending == RunEnding::kComplete; }
  // A rule ended the run before the tests asked for: its precision, or clear verdicts.
  bool StoppedEarly() const { return stoppedAtPrecision || stoppedClear; }
  // The tests per build the statistics stand on: those asked for in a complete run, else the
  // rounds done (a rule stopped it early, it failed or was stopped).
  int TestsPerBuild() const { return Complete() && !StoppedEarly() ? settings.tests : rounds; }
  // The latest round that any build ran in, 1 before any ran: where a stopped run stood.
  int RoundReached() const;
  std::vector<BuildRow> Rows() const;                   // in build order
  std::vector<std::int64_t> Readings(int no) const;     // of build no, in test order
  std::vector<std::int64_t> WholeRounds(int no) const;  // the same, of the rounds done
  std::optional<FileIdentity> Identity(int no) const;   // of engine no of the list
  bool Resumed() const { return parts.size() > 1; }
};

}  // namespace korrimet
