#pragma once

// What the runner writes once the worker has ended: the table, "BuildScores.CSV", the text
// report, the picture and the JSON document, all made from the run's result.
#include <ostream>

#include "cli/cli_options.h"
#include "documents/run_document.h"
#include "run/run_result.h"
#include "text/format_settings.h"

namespace korrimet {

// baseline: the document of the run to compare with, if any. Returns false when a file
// could not be written (the message is on err).
bool WriteRunOutputs(const CliOptions& options, const RunResult& result,
                     const RunDocument* baseline, const FormatSettings& format, std::ostream& out,
                     std::ostream& err);

}  // namespace korrimet
