#pragma once

// A run's JSON document read back whole, so that a saved run can be drawn as the run itself
// was: its result, the machine it ran on and the version that ran it.
#include <optional>
#include <string>

#include "machine/machine_facts.h"
#include "run/run_result.h"

namespace korrimet {

struct SavedRun {
  RunResult result;
  MachineSnapshot machine;
  std::string version;
};

// The run in text, read from file; none with the reason in error when the run document
// reader refuses it or a value has the wrong type. A document of a finished run gives the
// result it was written from, up to what the document leaves out: the noise facts, the
// engines' exit details and the readings of a build that has not run yet.
std::optional<SavedRun> ReadSavedRun(const std::string& text, const std::string& file,
                                     std::string& error);

}  // namespace korrimet
