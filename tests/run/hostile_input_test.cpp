// Engines and paths that misbehave: each ends the way the user is promised, with every row
// gathered so far kept, and never with a crash or a hang.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "run/worker_fixture.h"
#include "support/temp_dir.h"

namespace korrimet {
namespace {

using test::RunWorker;
using test::ScriptEngine;
using test::TempDir;
using test::TestSettings;

struct HostileEngine {
  const char* name;
  const char* args;  // fake engine arguments
  int tests;
  RunEnding ending;
  int rows;                  // builds with readings at the end
  std::int64_t perf;         // the first build's best reading, when rows > 0
  const char* message = "";  // the end of the error's or the failed run's message
};

std::ostream& operator<<(std::ostream& os, const HostileEngine& e) {
  return os << e.name;
}

class HostileEngineTest : public testing::TestWithParam<HostileEngine> {};

TEST_P(HostileEngineTest, EndsAsPromisedAndKeepsTheRows) {
  const HostileEngine& c = GetParam();
  TempDir dir;
  RunSettings s = TestSettings({dir.Engine("engine", std::string("--sig 1000 ") + c.args)});
  s.tests = c.tests;
  const auto run = RunWorker(s);
  const RunResult& r = run->Result();
  EXPECT_EQ(run->view.log.back(), "complete");
  EXPECT_EQ(r.ending, c.ending) << r.message;
  const std::string message = c.message;
  EXPECT_EQ(r.message.substr(r.message.size() - std::min(r.message.size(), message.size())),
            message);
  EXPECT_EQ(run->view.Logged("final"), c.ending == RunEnding::kComplete);
  EXPECT_EQ(run->view.Count("message Failed to find"), c.ending == RunEnding::kFailedRun ? 1 : 0);
  ASSERT_EQ(r.builds.size(), static_cast<std::size_t>(c.rows));
  if (c.rows > 0) {
    EXPECT_EQ(run->Row(1).best, c.perf);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, HostileEngineTest,
    testing::Values(
        HostileEngine{"crashes_at_run_2", "--perf 100,200 --crash-at 2", 3, RunEnding::kFailedRun,
                      1, 100,
                      "build 1, test 2: the engine was killed by signal 11 "
                      "(Segmentation fault)"},
        HostileEngine{"aborts_at_run_3", "--perf 100,200 --abort-at 3", 3, RunEnding::kFailedRun, 1,
                      200, "build 1, test 3: the engine was killed by signal 6 (Aborted)"},
        HostileEngine{"exits_without_output", "--raw '' --exit 3", 2, RunEnding::kFailedRun, 0, 0,
                      "build 1, test 1: the engine exited with status 3 and printed no "
                      "\"Nodes/second    :\""},
        HostileEngine{"prints_100_mb", "--big-mb 100 --perf 123", 1, RunEnding::kComplete, 1, 123},
        HostileEngine{"prints_nul_and_invalid_utf8",
                      "--raw 'Nodes searched  : 5\\0\\xff\\xfe\\nNodes/second    : 7\\0\\xc3\\n'",
                      2, RunEnding::kComplete, 1, 7},
        HostileEngine{"prints_25_digits", "--perf 1234567890123456789012345", 2, RunEnding::kError,
                      0, 0, "'1234567890123456789012345' is not a valid integer value"},
        HostileEngine{"prints_tokens_many_times", "--perf 321 --repeat 100000", 2,
                      RunEnding::kComplete, 1, 321},
        HostileEngine{"leaves_a_grandchild_on_the_pipe", "--perf 55 --grandchild-ms 300", 2,
                      RunEnding::kComplete, 1, 55},
        HostileEngine{"reports_zero", "--perf 0", 2, RunEnding::kError, 0, 0,
                      "Floating point division by zero"}),
    [](const auto& info) { return info.param.name; });

// Whatever the path holds, the engine named by it runs, and nothing else.
TEST(HostilePath, EveryKindOfNameRunsOnlyTheNamedFile) {
  const char* names[] = {
      "with blanks",   "dq\"uote",          "sq'uote",   "$(touch pwned)",
      "`touch pwned`", "semi; touch pwned", "new\nline", "K\xC3\xB6nig \xE2\x99\x9E",
      "-dash"};
  TempDir dir;
  RunSettings s = TestSettings({});
  for (const char* name : names) {
    std::filesystem::create_directories(dir.File(name));
    s.engines.push_back(ScriptEngine(dir.File(name) + "/" + name, "--perf 77 --sig 1"));
  }
  s.tests = 1;
  const auto cwd = std::filesystem::current_path();
  std::filesystem::current_path(dir.Path());
  const auto run = RunWorker(s);
  std::filesystem::current_path(cwd);
  EXPECT_TRUE(run->view.Logged("final"));
  ASSERT_EQ(run->Result().builds.size(), std::size(names));
  for (const BuildResult& b : run->Result().builds) EXPECT_EQ(b.row.best, 77) << b.row.build;
  EXPECT_FALSE(std::filesystem::exists(dir.File("pwned")));
}

}  // namespace
}  // namespace korrimet
