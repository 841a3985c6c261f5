#pragma once

// Everything about one run as a JSON document, for scripts. Numbers keep full double
// precision; values that do not exist are null.
#include <string>
#include <vector>

#include "report/machine_facts.h"
#include "report/speedup_report.h"
#include "run/run_result.h"
#include "stats/confidence.h"

namespace korrimet {

// pairs: those of the report, in its order.
std::string RunJson(const RunResult& result, Confidence confidence,
                    const std::vector<PairLine>& pairs, const MachineSnapshot& machine,
                    const std::string& version);

}  // namespace korrimet
