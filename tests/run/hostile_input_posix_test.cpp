// Engines and paths that misbehave in the ways of a POSIX system: signals, and names that
// mean something to the shell.
#include <filesystem>

#include "run/hostile_engine.h"
#include "run/worker_fixture.h"
#include "support/temp_dir.h"

namespace korrimet {
namespace {

using test::HostileEngine;
using test::HostileEngineTest;
using test::RunWorker;
using test::ScriptEngine;
using test::TempDir;
using test::TestSettings;

// These rows run through the HostileEngineTest body in hostile_input_test.cpp. The engine prints
// 100 in its first run and 200 in its second: a crash at run 2 leaves 100 as the best reading, an
// abort at run 3 leaves 200.
INSTANTIATE_TEST_SUITE_P(
    Posix, HostileEngineTest,
    testing::Values(HostileEngine{"crashes_at_run_2", "--perf 100,200 --crash-at 2", 3,
                                  RunEnding::kFailedRun, 1, 100,
                                  "build 1, test 2: the engine was killed by signal 11 "
                                  "(Segmentation fault)"},
                    HostileEngine{"aborts_at_run_3", "--perf 100,200 --abort-at 3", 3,
                                  RunEnding::kFailedRun, 1, 200,
                                  "build 1, test 3: the engine was killed by signal 6 (Aborted)"}),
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
    // The name is used for the directory and again for the file, so both parts of the path are
    // hostile.
    s.engines.push_back(ScriptEngine(dir.File(name) + "/" + name, "--perf 77 --sig 1"));
  }
  s.tests = 1;
  const auto cwd = std::filesystem::current_path();
  // A relative touch run from this process's directory then lands in dir, where the last check
  // looks. The old directory is restored before the assertions, because a failing ASSERT_EQ leaves
  // the test at once.
  std::filesystem::current_path(dir.Path());
  const auto run = RunWorker(s);
  std::filesystem::current_path(cwd);
  EXPECT_TRUE(run->view.Logged("final"));
  ASSERT_EQ(run->Result().builds.size(), std::size(names));
  // Only the scripted engines print 77, so each row proves that its own file ran.
  for (const BuildResult& b : run->Result().builds) EXPECT_EQ(b.row.best, 77) << b.row.build;
  EXPECT_FALSE(std::filesystem::exists(dir.File("pwned")));
}

}  // namespace
}  // namespace korrimet
