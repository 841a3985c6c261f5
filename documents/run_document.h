#pragma once

// A run's JSON document read back into the model the worker fills, so that a saved run, a
// baseline and each file of a merge are read one way and compared as the run itself was.
#include <cstdint>
#include <optional>
#include <string>

#include "machine/machine_facts.h"
#include "run/run_result.h"

namespace korrimet {

struct RunDocument {
  std::string file;  // where it was read from
  // Builds in the list's order, whatever the order of the document; each build's average,
  // best, worst and deviation recomputed from its readings. What the document leaves out
  // stays empty: the noise facts, the engines' exit details.
  RunResult result;
  MachineSnapshot machine;
  std::string version;
  // The run's noise summary as it was written, for comparing against a baseline.
  std::optional<std::string> governor;
  std::optional<bool> boost;
};

// Documents are refused beyond this size before they are read.
constexpr std::size_t kMaxDocumentBytes = std::size_t{64} << 20;

// The document in text, read from file; none with the reason in error when it is not JSON,
// not a run's document, or of another schema, or when a value is missing, of the wrong type
// or out of range, with the path of its key: "m2.json: builds[1].readings[3]: 1.5e300 is not
// a reading (...)". Each build's readings are checked against its runs' values. Builds hold
// the whole rounds and, in a run that was cut short, at most one reading more.
std::optional<RunDocument> ReadRunDocument(const std::string& text, const std::string& file,
                                           std::string& error);

// Seconds since 1970-01-01 UTC of "2026-12-15T23:59:59Z"; none for any other form.
std::optional<std::int64_t> ParseIsoUtc(const std::string& text);

}  // namespace korrimet
