#pragma once

// One run of the engines from the runner's options to its exit status: the checks before
// it, the worker, its journal, and the outputs after it.
#include <memory>
#include <string>
#include <vector>

#include "cli/cli_options.h"
#include "journal/run_journal.h"
#include "run/run_result.h"

namespace korrimet {

// A run continued after a break: its journal, reopened, and what it kept so far (whole
// rounds, with the part that begins now among its parts).
struct ContinuedRun {
  std::unique_ptr<RunJournal> journal;
  RunResult earlier;
};

// arguments: the program's options after its name, kept in the journal so that a continued
// run writes the outputs that the first command asked for.
int RunTests(CliOptions options, const std::vector<std::string>& arguments,
             ContinuedRun* continued = nullptr);

}  // namespace korrimet
