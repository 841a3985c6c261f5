#pragma once

// With signature verification: the builds whose signature changed during the run, and the
// signatures they printed.
#include <string>
#include <vector>

#include "run/run_result.h"

namespace korrimet {

// One line per build whose signature changed, e.g. "build 2 (/e/b): 5, 6", its signatures
// in the order they first appeared; none without verification.
std::vector<std::string> SignatureChanges(const RunResult& result);

}  // namespace korrimet
