// The runner's progress as it reads: the build under way by name, the warm-up, and the
// word about a long run.
#include "cli/cli_view.h"

#include <gtest/gtest.h>

#include <sstream>

namespace korrimet {
namespace {

// After `runs` engine runs of a two-build run of 30 rounds, `seconds` into the tests, the
// run of build `measured` just ended (0: none) and build `next` running now.
RunProgress Tests(int step, int testsDone, int runs, double seconds, int measured = 0,
                  int next = 0) {
  return {RunPhase::kTests, step, 2, runs, testsDone, 30, "0.0 secs", seconds, measured, next};
}

class CliViewTest : public testing::Test {
 protected:
  CliView View(bool live) {
    return CliView(err, live, Confidence::k99, {"/games/stockfish", "/games/fairy-stockfish"}, {});
  }
  std::ostringstream err;
};

// The bar names the build that runs now, as the worker says: in the balanced order round 2
// begins with build 2. The lines of a log name the run that ended.
TEST_F(CliViewTest, ProgressNamesTheBuildUnderWay) {
  CliView live = View(true);
  const struct {
    RunProgress progress;
    const char* bar;
  } cases[] = {{Tests(0, 0, 0, 0, 0, 1), "round 1/30  build 1/2 stockfish  "},
               {Tests(1, 0, 1, 1, 1, 2), "round 1/30  build 2/2 fairy-stockfish  "},
               {Tests(2, 0, 2, 2, 2, 2), "round 2/30  build 2/2 fairy-stockfish  "},
               {Tests(2, 1, 2, 2, 0, 2), "round 2/30  build 2/2 fairy-stockfish  "},
               {Tests(2, 1, 2, 2), "round 2/30  0.0 secs"},  // side by side: all at once
               {{RunPhase::kWarmup, 1, 4, 2, 0, 30, "0.0 secs", 0}, "warm-up 1 of 4"}};
  for (const auto& c : cases) {
    err.str("");
    live.Progress(c.progress);
    EXPECT_NE(err.str().find(c.bar), std::string::npos) << err.str();
  }
  CliView log = View(false);
  err.str("");
  log.Progress({RunPhase::kWarmup, 1, 4, 2, 0, 30, "0.0 secs", 0});
  log.Progress(Tests(0, 0, 0, 0));
  log.Progress(Tests(2, 0, 2, 2, 2, 2));
  EXPECT_EQ(err.str(), "warm-up 1 of 4  run 2\ntest 1/30  build 2/2 fairy-stockfish  0.0 secs\n");
}

// After the first round the whole run's time is told when it is over ten minutes, once.
TEST_F(CliViewTest, ALongRunIsToldHowToShortenIt) {
  CliView view = View(false);
  view.Progress(Tests(2, 0, 2, 40));
  view.Progress(Tests(2, 1, 2, 40));
  view.Progress(Tests(2, 2, 4, 80));
  const std::string text = err.str();
  EXPECT_NE(text.find("This run will take about 20:00 (30 rounds of 0:40). To shorten it, give "
                      "a shorter benchmark command (-c) or fewer tests (-n).\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("This run"), text.rfind("This run"));

  std::ostringstream quiet;
  CliView shortRun(quiet, false, Confidence::k99, {"a", "b"}, {});
  shortRun.Progress(Tests(2, 1, 2, 19));  // 9:30 in all
  EXPECT_EQ(quiet.str().find("This run"), std::string::npos) << quiet.str();
}

}  // namespace
}  // namespace korrimet
