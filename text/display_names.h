#pragma once

// The names builds go by in every comparison: a build's file name; where two builds share
// a file name, the shortest trailing part of their paths that tells them apart
// ("new/stockfish", "old/stockfish"); the same path listed again gets " (2)", " (3)".
#include <string>
#include <vector>

namespace korrimet {

// One name per path, in the same order. Both '/' and '\' separate a path's parts.
std::vector<std::string> DisplayNames(const std::vector<std::string>& paths);

}  // namespace korrimet
