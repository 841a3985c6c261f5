#pragma once

// The headless runner's command line.
#include <optional>
#include <string>
#include <vector>

namespace korrimet {

struct CliOptions {
  std::vector<std::string> engines;
  std::string command = "bench 256 4 18 default depth";
  int tests = 30;
  std::string perfToken = "Nodes/second    :";
  std::string sigToken = "Nodes searched  :";
  bool verify = false;
  bool warmup = true;
  int confidenceIndex = 1;  // 0 "99.5", 1 "99", 2 "95"
  bool allPairs = false;
  std::string jsonFile;  // "-": standard output
  bool report = true;
  std::string imageFile;  // the picture report as JPEG; empty: none
};

// The options, or nullopt with exitCode set: 0 after --help, 2 after a usage error (the
// message is printed).
std::optional<CliOptions> ParseOptions(int argc, char** argv, int& exitCode);

}  // namespace korrimet
