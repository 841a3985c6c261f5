// Engines and paths that misbehave in the ways of Windows: exceptions, and names that mean
// something to cmd.exe.
#include <filesystem>

#include "run/hostile_engine.h"
#include "run/worker_fixture.h"
#include "support/temp_dir.h"
#include "text/utf8_path.h"

namespace korrimet {
namespace {

using test::HostileEngine;
using test::HostileEngineTest;
using test::RunWorker;
using test::ScriptEngine;
using test::TempDir;
using test::TestSettings;

// The body of these tests is in hostile_input_test.cpp. Run 1 reads 100 and run 2 reads 200, so
// the crash at run 2 keeps a best of 100 and the abort at run 3 one of 200.
INSTANTIATE_TEST_SUITE_P(
    Windows, HostileEngineTest,
    testing::Values(
        HostileEngine{"crashes_at_run_2", "--perf 100,200 --crash-at 2", 3, RunEnding::kFailedRun,
                      1, 100,
                      "build 1, test 2: the engine ended with exception 0xC0000005 (access "
                      "violation)"},
        // The C runtime's abort exits with status 3.
        HostileEngine{"aborts_at_run_3", "--perf 100,200 --abort-at 3", 3, RunEnding::kFailedRun, 1,
                      200,
                      "build 1, test 3: the engine exited with status 3 and printed no "
                      "\"Nodes/second    :\""}),
    [](const auto& info) { return info.param.name; });

// Whatever the path holds, the engine named by it runs, and nothing else.
TEST(HostilePath, EveryKindOfNameRunsOnlyTheNamedFile) {
  // Characters that Windows allows in file names but cmd.exe treats specially: & and ^ could start
  // the mkdir, %PATH% could expand, and blanks, commas, semicolons and = separate arguments.
  const char* names[] = {"with blanks",
                         "amp&mkdir pwned",
                         "caret^&mkdir pwned",
                         "pc%PATH%",
                         "(paren)",
                         "bang!OS!",
                         "semi;comma,eq=",
                         "sq'uote",
                         "-dash",
                         "K\xC3\xB6nig \xE2\x99\x9E"};
  TempDir dir;
  RunSettings s = TestSettings({});
  for (const char* name : names) {
    // Utf8Path is needed for the last name, since a narrow string would be read in the system's
    // code page.
    std::filesystem::create_directories(Utf8Path(dir.File(name)));
    s.engines.push_back(ScriptEngine(dir.File(name) + "\\" + name, "--perf 77 --sig 1"));
  }
  s.tests = 1;
  const auto cwd = std::filesystem::current_path();
  // A mkdir run from here would make pwned inside dir. Windows does not delete a process's current
  // directory, so the old one is restored before dir goes out of scope.
  std::filesystem::current_path(Utf8Path(dir.Path()));
  const auto run = RunWorker(s);
  std::filesystem::current_path(cwd);
  EXPECT_TRUE(run->view.Logged("final")) << run->Result().message;
  ASSERT_EQ(run->Result().builds.size(), std::size(names));
  // 77 comes only from the scripted engines, so no other program was run in their place.
  for (const BuildResult& b : run->Result().builds) EXPECT_EQ(b.row.best, 77) << b.row.build;
  EXPECT_FALSE(std::filesystem::exists(Utf8Path(dir.File("pwned"))));
}

}  // namespace
}  // namespace korrimet
