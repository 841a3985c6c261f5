#include <gtest/gtest.h>

#include "run/worker_fixture.h"
#include "support/temp_dir.h"

namespace korrimet {
namespace {

using test::ReadFile;
using test::RunWorker;
using test::ScriptEngine;
using test::TempDir;

// Each engine counts its runs in a state file of its own: engines run side by side would
// lose counts in a shared one.
struct CountingEngines {
  explicit CountingEngines(int builds, const std::string& args = "--perf 100 --sig 1") {
    std::vector<std::string> engines;
    for (int b = 1; b <= builds; ++b)
      engines.push_back(ScriptEngine(dir.File("e" + std::to_string(b)),
                                     "--state \"" + StateFile(b) + "\" " + args));
    settings = test::TestSettings(engines);
    settings.tests = 1;
    settings.warmup = true;
  }
  std::string StateFile(int build) const { return dir.File("runs" + std::to_string(build)); }
  int Runs() const {
    int runs = 0;
    for (std::size_t b = 1; b <= settings.engines.size(); ++b)
      runs += std::atoi(ReadFile(StateFile(static_cast<int>(b))).c_str());
    return runs;
  }

  TempDir dir;
  RunSettings settings;
};

TEST(Warmup, LoopsOverTheEngineListByItsLength) {
  struct Case {
    int builds, warmupRuns;
    const char* start;  // the bar counts builds with one loop, loops with several
    const char* last;
  } cases[] = {{1, 8, "warmup 0/8 runs 0", "warmup 8/8 runs 8"},
               {2, 8, "warmup 0/4 runs 0", "warmup 4/4 runs 8"},
               {5, 10, "warmup 0/2 runs 0", "warmup 2/2 runs 10"},
               {7, 7, "warmup 0/7 runs 0", "warmup 7/7 runs 7"}};
  for (const auto& c : cases) {
    CountingEngines engines(c.builds);
    const auto run = RunWorker(engines.settings);
    const auto& log = run->view.log;
    EXPECT_EQ(engines.Runs() - c.builds, c.warmupRuns) << c.builds;
    EXPECT_EQ(log[1], c.start);
    EXPECT_EQ(run->view.Count("warmup "), 1 + c.warmupRuns);
    EXPECT_EQ(log[1 + c.warmupRuns], c.last);
    EXPECT_EQ(log[2 + c.warmupRuns], "tests 0 build 0/" + std::to_string(c.builds) + " runs 0");
    EXPECT_TRUE(run->view.Logged("final"));
  }
}

// Engines that take 40 seconds a run: the check before the third run sees 80 seconds.
TEST(Warmup, EndsAfterAboutAMinute) {
  CountingEngines engines(1);
  const std::string runs = engines.StateFile(1);
  RunWorker(engines.settings,
            {1000, [runs] { return std::atoll(ReadFile(runs).c_str()) * 40000; }});
  EXPECT_EQ(engines.Runs(), 2 + 1);
}

// The first warm-up run of each build checks the tokens, so that a wrong one ends the run
// at once, with the engine's last lines, rather than after the whole warm-up. Later warm-up
// runs are not checked; the tests check every run.
TEST(Warmup, FirstRunOfEachBuildChecksTheTokens) {
  for (bool concurrent : {false, true}) {
    CountingEngines wrong(2, "--raw \"searching\\nno numbers here\\n\"");
    wrong.settings.concurrent = concurrent;
    const auto run = RunWorker(wrong.settings);
    EXPECT_EQ(wrong.Runs(), concurrent ? 2 : 1);
    EXPECT_EQ(run->Result().ending, RunEnding::kFailedRun);
    EXPECT_EQ(run->Result().message, std::string(kFailedRunMessage) +
                                         "\nbuild 1, warm-up: the engine printed no "
                                         "\"Nodes/second    :\"");
    EXPECT_EQ(run->view.details, "searching\nno numbers here");
    EXPECT_EQ(run->Result().testSeconds, 0);
  }
  CountingEngines later(1, "--perf 100,- --sig 1");
  const auto run = RunWorker(later.settings);
  EXPECT_EQ(later.Runs(), 8 + 1);
  EXPECT_NE(run->Result().message.find("build 1, test 1:"), std::string::npos);
}

}  // namespace
}  // namespace korrimet
