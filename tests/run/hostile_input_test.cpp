// Engines that misbehave in the same way on every system.
#include <algorithm>

#include "run/hostile_engine.h"
#include "run/worker_fixture.h"
#include "support/temp_dir.h"

namespace korrimet {
namespace {

using test::HostileEngine;
using test::HostileEngineTest;
using test::RunWorker;
using test::TempDir;
using test::TestSettings;

// Runs one engine of the table through a whole run and checks the ending, the message, the logged
// events and the rows kept. Rows instantiated in the platform files come through here too.
TEST_P(HostileEngineTest, EndsAsPromisedAndKeepsTheRows) {
  const HostileEngine& c = GetParam();
  TempDir dir;
  RunSettings s = TestSettings({dir.Engine("engine", std::string("--sig 1000 ") + c.args)});
  s.tests = c.tests;
  const auto run = RunWorker(s);
  const RunResult& r = run->Result();
  // However the run ends, "complete" has to be the last event logged.
  EXPECT_EQ(run->view.log.back(), "complete");
  EXPECT_EQ(r.ending, c.ending) << r.message;
  const std::string message = c.message;
  // Only the end of the message is compared. The min keeps the start from going below 0 when the
  // message is shorter than the text expected; an empty expectation matches any message.
  EXPECT_EQ(r.message.substr(r.message.size() - std::min(r.message.size(), message.size())),
            message);
  EXPECT_EQ(run->view.Logged("final"), c.ending == RunEnding::kComplete);
  // A failed run shows this message once; a run ended by an error does not show it.
  EXPECT_EQ(run->view.Count("message Failed to find"), c.ending == RunEnding::kFailedRun ? 1 : 0);
  // An ASSERT, so that Row(1) is not read when the number of rows is wrong.
  ASSERT_EQ(r.builds.size(), static_cast<std::size_t>(c.rows));
  if (c.rows > 0) {
    EXPECT_EQ(run->Row(1).best, c.perf);
  }
}

// In reports_zero the signature of 1000 given to each engine makes the time 1000/0, a division by
// zero; with a signature of 0 it would be an invalid operation. The 25 digits exceed 64 bits,
// which ends the run as an error before any row exists.
INSTANTIATE_TEST_SUITE_P(
    Table, HostileEngineTest,
    testing::Values(
        HostileEngine{"exits_without_output", "--raw \"\" --exit 3", 2, RunEnding::kFailedRun, 0, 0,
                      "build 1, test 1: the engine exited with status 3 and printed no "
                      "\"Nodes/second    :\""},
        HostileEngine{"prints_100_mb", "--big-mb 100 --perf 123", 1, RunEnding::kComplete, 1, 123},
        HostileEngine{"prints_nul_and_invalid_utf8",
                      "--raw \"Nodes searched  : 5\\0\\xff\\xfe\\nNodes/second    : 7\\0\\xc3\\n\"",
                      2, RunEnding::kComplete, 1, 7},
        HostileEngine{"prints_25_digits", "--perf 1234567890123456789012345", 2, RunEnding::kError,
                      0, 0, "'1234567890123456789012345' is not a valid integer value"},
        HostileEngine{"prints_tokens_many_times", "--perf 321 --repeat 100000", 2,
                      RunEnding::kComplete, 1, 321},
        HostileEngine{"leaves_a_grandchild_on_the_pipe", "--perf 55 --grandchild-ms 300", 2,
                      RunEnding::kComplete, 1, 55},
        HostileEngine{"reports_zero", "--perf 0", 2, RunEnding::kError, 0, 0,
                      "Floating point division by zero\n"
                      "build 1, test 1: the engine printed a performance of 0"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace korrimet
