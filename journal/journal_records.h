#pragma once

// The records of a run's journal, one JSON object a line. The first says what the run is
// (settings, working folder, engines with their SHA-256, the order of each round, the
// machine); one follows per engine started (its process id) and per engine run finished
// (round, build, place, reading, signature, times); a run continued after a break adds a
// record of the machine as that part began; a run that ended normally closes with a done
// record.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "run/file_identity.h"
#include "run/machine_load.h"
#include "run/run_result.h"
#include "run/run_settings.h"

namespace korrimet {

inline constexpr int kJournalSchema = 1;

// What the first record holds.
struct JournalStart {
  std::string version;                 // of the program that began the run
  std::string folder;                  // the working folder the engines ran in
  std::vector<std::string> arguments;  // the runner's options; empty from the window
  RunSettings settings;
  std::int64_t started = 0;                             // seconds since 1970-01-01 UTC
  std::vector<std::optional<FileIdentity>> identities;  // per engine of the list
  RunPart part;                                         // the machine as the run began
};

std::string StartRecord(const JournalStart& start);
std::string PartRecord(const RunPart& part);
std::string EngineRecord(std::int64_t processId);
std::string MeasuredRecord(int build, const EngineRun& run);
// The machine's load over a span of engine runs, which ended after they were recorded.
std::string LoadRecord(const std::vector<LoadSpan::Run>& runs, const SpanLoad& load);
std::string DoneRecord();

}  // namespace korrimet
