#pragma once

// The notes line under the results grid: where a stopped run stopped, then the finished
// run's verdicts one after another, each in its outcome's colour, then the count of its
// warnings. It has one line below the grid, so the whole of them waits in its tooltip.
#include <string>
#include <vector>

#include "run/run_result.h"
#include "stats/confidence.h"
#include "stats/verdict.h"
#include "text/format_settings.h"

namespace korrimet {

struct NotesLine {
  struct Sentence {
    std::string text;
    Outcome outcome;  // faster, slower or no clear difference: its colour
  };
  std::string stopped;             // first: "Stopped at round 7 of 30", and a separator
  std::vector<Sentence> verdicts;  // shown one after another, "; " between them
  std::string rest;                // after them: the warnings' count and the tooltip's hint
  std::string tip;                 // all of it
  bool Empty() const { return stopped.empty() && verdicts.empty() && rest.empty(); }
};

// Empty when the run was not stopped and has neither verdicts nor warnings.
NotesLine NotesOf(const RunResult& result, Confidence confidence, const FormatSettings& format);

}  // namespace korrimet
