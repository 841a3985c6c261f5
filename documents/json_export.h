#pragma once

// Everything about one run as a JSON document, for scripts. Numbers keep full double
// precision; values that do not exist are null.
#include <string>
#include <vector>

#include "documents/baseline.h"
#include "machine/machine_facts.h"
#include "report/speedup_report.h"
#include "run/run_result.h"
#include "stats/confidence.h"

namespace korrimet {

// The version of the document's keys. Schema 2 added where each run ran (runs[].place and
// .cpu), the order of the builds and how each verdict holds its level; readers still read
// schema 1 and refuse any other.
inline constexpr int kRunSchema = 2;
inline constexpr int kOldestSchema = 1;

// pairs: those of the report, in its order; baseline: the comparison with one, if any.
std::string RunJson(const RunResult& result, Confidence confidence,
                    const std::vector<PairLine>& pairs, const MachineSnapshot& machine,
                    const std::string& version, const BaselineComparison* baseline = nullptr);

}  // namespace korrimet
