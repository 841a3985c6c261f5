#pragma once

// What the runner writes once the worker has ended: the table, "BuildScores.CSV", the text
// report and the JSON document.
#include <ostream>

#include "cli/cli_options.h"
#include "cli/cli_view.h"
#include "run/extern_proc_thread.h"

namespace korrimet {

struct RunEnding {
  bool error = false;     // the worker ended through an error
  bool complete = false;  // every test of every build ran
};

// Returns false when a file could not be written (the message is on err).
bool WriteRunOutputs(const CliOptions& options, CliView& view, TExternProcThread& worker,
                     const RunEnding& ending, const FormatSettings& format, std::ostream& out,
                     std::ostream& err);

}  // namespace korrimet
