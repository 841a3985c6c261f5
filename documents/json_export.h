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

// The version of the document's keys; readers refuse any other.
inline constexpr int kRunSchema = 1;

// pairs: those of the report, in its order; baseline: the comparison with one, if any.
std::string RunJson(const RunResult& result, Confidence confidence,
                    const std::vector<PairLine>& pairs, const MachineSnapshot& machine,
                    const std::string& version, const BaselineComparison* baseline = nullptr);

}  // namespace korrimet
