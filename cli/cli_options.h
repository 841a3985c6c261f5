#pragma once

// The headless runner's command line.
#include <optional>
#include <string>
#include <vector>

#include "run/run_settings.h"
#include "stats/confidence.h"

namespace korrimet {

struct CliOptions {
  RunSettings run;           // with the report's confidence and choice of pairs
  std::string jsonFile;      // "-": standard output
  std::string markdownFile;  // the verdicts as Markdown; "-": standard output; empty: none
  bool report = true;
  std::string imageFile;      // the picture report as JPEG; empty: none
  std::string chartFile;      // the charts as PNG or SVG; empty: none
  std::string saveBaseline;   // the name to keep this run under; empty: none
  std::string baseline;       // a baseline's name or a JSON file to compare with; empty: none
  bool journal = true;        // keep a journal, so that an interrupted run can be continued
  std::string journalFolder;  // where; empty: the default folder
};

// The options from the program's arguments (its name first), or nullopt with exitCode set:
// 0 after --help, 2 after a usage error (the message is printed).
std::optional<CliOptions> ParseOptions(const std::vector<std::string>& arguments, int& exitCode);

}  // namespace korrimet
