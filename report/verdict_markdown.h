#pragma once

// The verdicts of a run as Markdown, to paste into a pull request: a line on the machine and
// the command, then a table with a row per verdict, its numbers with format's separators.
#include <string>

#include "machine/machine_facts.h"
#include "run/run_result.h"
#include "stats/confidence.h"
#include "text/format_settings.h"

namespace korrimet {

std::string VerdictMarkdown(const RunResult& result, Confidence confidence, bool allPairs,
                            const MachineSnapshot& machine, const std::string& version,
                            const FormatSettings& format);

}  // namespace korrimet
