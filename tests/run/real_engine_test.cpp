// Real engines from Debian's packages: their output must parse.
#include <gtest/gtest.h>

#include <filesystem>

#include "run/worker_fixture.h"

namespace korrimet {
namespace {

// One row of the suite below. The name becomes the end of the test's name, where googletest takes
// only letters, digits and underscores, hence fairy_stockfish beside a path with a hyphen.
struct RealEngine {
  const char* name;
  const char* path;
  const char* command;
  const char* perfToken;
  const char* sigToken;
};

// googletest prints a parameter with this operator; without one it would dump the struct's raw
// bytes.
std::ostream& operator<<(std::ostream& os, const RealEngine& e) {
  return os << e.path;
}

class RealEngineTest : public testing::TestWithParam<RealEngine> {};

TEST_P(RealEngineTest, TwoBuildsThreeTests) {
  const RealEngine& e = GetParam();
  if (!std::filesystem::exists(e.path)) GTEST_SKIP() << e.path << " is not installed";
  // The same engine stands in the list twice, so one installed package gives two builds. With the
  // three tests from TestSettings that makes six engine runs.
  RunSettings s = test::TestSettings({e.path, e.path});
  s.commandLine = e.command;
  s.perfToken = e.perfToken;
  s.sigToken = e.sigToken;
  s.verify = true;
  const auto run = test::RunWorker(s);
  ASSERT_EQ(run->Result().ending, RunEnding::kComplete) << run->Result().message;
  for (int no : {1, 2}) {
    const BuildRow& row = run->Row(no);
    // The speed and signature limits are only low floors that show a number was read, since the
    // real values depend on the machine and the engine's release.
    EXPECT_GT(row.average, 10000) << no;
    EXPECT_GE(row.best, row.worst);
    EXPECT_GT(row.signature, 10000);
    EXPECT_FALSE(row.failedSig);  // a fixed-depth bench searches the same tree every time
    EXPECT_GT(row.avgTimePerRun, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Debian, RealEngineTest,
                         testing::Values(RealEngine{"stockfish", "/usr/games/stockfish",
                                                    "bench 16 1 8 default depth",
                                                    "Nodes/second    :", "Nodes searched  :"},
                                         RealEngine{"fairy_stockfish", "/usr/games/fairy-stockfish",
                                                    "bench 16 1 8 default depth",
                                                    "Nodes/second    :", "Nodes searched  :"},
                                         RealEngine{"ethereal", "/usr/games/ethereal-chess",
                                                    "bench 8", "NPS   :", "Nodes :"}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace korrimet
