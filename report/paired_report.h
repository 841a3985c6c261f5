#pragma once

// The speedups paired by round as the runner prints them:
//   Paired by round (99% two-sided):
//   2 vs 1: +0.512% (+0.301% .. +0.724%)
#include <string>
#include <vector>

#include "run/compared_pairs.h"

namespace korrimet {

// "2 vs 1: +0.512% (+0.301% .. +0.724%)"
std::string PairedLine(const PairedComparison& comparison);

// The heading and a line for each compared pair that has two rounds; empty without any.
std::vector<std::string> PairedBlock(const RunResult& result, Confidence confidence, bool allPairs);

}  // namespace korrimet
