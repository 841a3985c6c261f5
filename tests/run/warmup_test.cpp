#include <gtest/gtest.h>

#include "run/worker_fixture.h"
#include "support/temp_dir.h"

namespace korrimet {
namespace {

using test::ReadFile;
using test::ScriptEngine;
using test::TempDir;
using test::WorkerRun;
using test::WorkerSettings;

// All engines count their runs in one state file.
struct CountingEngines {
  explicit CountingEngines(int builds, const std::string& args = "--perf 100 --sig 1") {
    for (int b = 1; b <= builds; ++b)
      settings.engines.push_back(ScriptEngine(dir.File("e" + std::to_string(b)),
                                              "--state '" + dir.File("runs") + "' " + args));
    settings.tests = 1;
    settings.warmup = true;
  }
  int Runs() const { return std::atoi(ReadFile(dir.File("runs")).c_str()); }

  TempDir dir;
  WorkerSettings settings;
};

TEST(Warmup, LoopsOverTheEngineListByItsLength) {
  struct Case {
    int builds, warmupRuns;
    const char* max;
  } cases[] = {{1, 8, "max 8"}, {2, 8, "max 4"}, {5, 10, "max 2"}, {7, 7, "max 7"}};
  for (const auto& c : cases) {
    CountingEngines engines(c.builds);
    WorkerRun run(engines.settings);
    run.Start();
    run.RunToEnd();
    EXPECT_EQ(engines.Runs() - c.builds, c.warmupRuns) << c.builds;
    EXPECT_EQ(run.view.log[2], "label Warmup") << c.builds;
    EXPECT_EQ(run.view.log[1], c.max);
    EXPECT_TRUE(run.view.Logged("label Builds Progress"));
    EXPECT_TRUE(run.view.Logged("final"));
  }
}

// Engines that take 40 seconds a run: the check before the third run sees 80 seconds.
TEST(Warmup, EndsAfterAboutAMinute) {
  CountingEngines engines(1);
  const std::string runs = engines.dir.File("runs");
  engines.settings.clock = {1000, [runs] { return std::atoll(ReadFile(runs).c_str()) * 40000; }};
  WorkerRun run(engines.settings);
  run.Start();
  run.RunToEnd();
  EXPECT_EQ(engines.Runs(), 2 + 1);
}

TEST(Warmup, OutputWithoutTokensDoesNotStopItButStopsTheTests) {
  CountingEngines engines(1, "--raw 'no numbers here'");
  WorkerRun run(engines.settings);
  run.Start();
  run.RunToEnd();
  EXPECT_EQ(engines.Runs(), 8 + 1);
  EXPECT_EQ(run.view.Count("message Failed to find"), 1);
}

}  // namespace
}  // namespace korrimet
