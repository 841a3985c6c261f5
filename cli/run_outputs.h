#pragma once

// What the runner writes once the worker has ended: the table, "BuildScores.CSV", the text
// report, the picture and the JSON document, all made from the run's result.
#include <ostream>

#include "cli/cli_options.h"
#include "report/run_document.h"
#include "run/run_result.h"
#include "text/format_settings.h"

namespace korrimet {

// baseline: the document of the run to compare with, if any. Returns false when a file
// could not be written (the message is on err).
bool WriteRunOutputs(const CliOptions& options, const RunResult& result,
                     const RunDocument* baseline, const FormatSettings& format, std::ostream& out,
                     std::ostream& err);

// The baseline a --baseline argument names: a JSON file when it holds a '/' or ends in
// ".json", else a saved baseline's name. None, with the reason in error, when it is
// missing, unreadable or not a run's document.
std::optional<RunDocument> LoadBaseline(const std::string& argument, std::string& error);

}  // namespace korrimet
