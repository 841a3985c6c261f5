#pragma once

// Engines that misbehave, as a table: each ends the way the user is promised, with every
// row gathered so far kept, and never with a crash or a hang. The table has rows for every
// system and rows for each one's own ways of failing.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>

#include "run/run_result.h"

namespace korrimet::test {

struct HostileEngine {
  const char* name;
  const char* args;  // fake engine arguments
  int tests;
  RunEnding ending;
  int rows;                  // builds with readings at the end
  std::int64_t perf;         // the first build's best reading, when rows > 0
  const char* message = "";  // the end of the error's or the failed run's message
};

inline std::ostream& operator<<(std::ostream& os, const HostileEngine& e) {
  return os << e.name;
}

class HostileEngineTest : public testing::TestWithParam<HostileEngine> {};

}  // namespace korrimet::test
