#pragma once

// The runner's one way of writing an output file: a failure is told, not thrown, so that
// the other outputs are still made.
#include <functional>
#include <ostream>
#include <string>

namespace korrimet {

// Writes what bytes() makes to path. False, with the error's text on err, when making or
// writing it fails.
bool WriteOutputFile(const std::string& path, const std::function<std::string()>& bytes,
                     std::ostream& err);

}  // namespace korrimet
