// The worker's recorder, and a run continued from the whole rounds of an earlier part: its
// statistics are those of the run made in one go.
#include <gtest/gtest.h>

#include <fstream>

#include "run/worker_fixture.h"
#include "support/temp_dir.h"

namespace korrimet {
namespace {

using test::TempDir;
using test::TestSettings;
using test::WorkerRun;

struct ListRecorder : RunRecorder {
  void EngineStarted(std::int64_t processId) override { started.push_back(processId); }
  bool EngineMeasured(int build, const EngineRun& run) override {
    measured.emplace_back(build, run.test);
    return static_cast<int>(measured.size()) != refuseAt;
  }
  void LoadMeasured(const std::vector<LoadSpan::Run>& runs, const SpanLoad&) override {
    loads += static_cast<int>(runs.size());
  }
  std::vector<std::int64_t> started;
  std::vector<std::pair<int, int>> measured;  // build, test
  int refuseAt = 0;                           // the record that cannot be kept; 0: none
  int loads = 0;                              // runs whose load was told
};

class WorkerContinueTest : public testing::Test {
 protected:
  RunSettings Settings() {
    RunSettings s = TestSettings({dir.Engine("a", "--perf 100,120,90,110 --sig 1000"),
                                  dir.Engine("b", "--perf 200,190,230,180 --sig 2000")});
    s.tests = 4;
    return s;
  }
  std::unique_ptr<WorkerRun> Run(const RunSettings& s, const RunResult* earlier = nullptr) {
    auto run = std::make_unique<WorkerRun>(s);
    run->worker =
        std::make_unique<TExternProcThread>(RunHost{run->queue, run->view, FormatSettings{},
                                                    TickSource::Steady(), SystemFiles(), &recorder},
                                            s);
    if (earlier) run->worker->Continue(*earlier);
    run->Start();
    run->RunToEnd();
    return run;
  }
  TempDir dir;
  ListRecorder recorder;
};

TEST_F(WorkerContinueTest, AContinuedRunEndsAsTheRunMadeInOneGo) {
  const RunSettings s = Settings();
  const auto whole = Run(s);
  ASSERT_TRUE(whole->Result().Complete());
  EXPECT_EQ(recorder.measured.size(), 8u);
  EXPECT_EQ(recorder.started.size(), 8u);
  EXPECT_EQ(recorder.loads, 8) << "every run's load reaches the recorder once its span ends";

  RunResult earlier = whole->Result();
  earlier.rounds = 2;
  for (BuildResult& build : earlier.builds) build.runs.resize(2);
  for (const char* engine : {"a", "b"})
    std::ofstream(dir.File(std::string(engine) + ".state")) << 2;
  recorder = {};
  const auto continued = Run(s, &earlier);
  const RunResult& r = continued->Result();
  ASSERT_TRUE(r.Complete());
  EXPECT_EQ(r.rounds, 4);
  // Only the new rounds are recorded, in their order.
  EXPECT_EQ(recorder.measured, (std::vector<std::pair<int, int>>{{1, 3}, {2, 3}, {2, 4}, {1, 4}}));
  for (int no = 1; no <= 2; ++no) {
    EXPECT_EQ(r.Readings(no), whole->Result().Readings(no));
    const BuildRow &a = r.builds[no - 1].row, &b = whole->Result().builds[no - 1].row;
    EXPECT_EQ(a.average, b.average);
    EXPECT_EQ(a.best, b.best);
    EXPECT_EQ(a.worst, b.worst);
    EXPECT_EQ(a.stdDev, b.stdDev);
    EXPECT_EQ(a.avgTimePerRun, b.avgTimePerRun);
  }
  EXPECT_EQ(r.omnibusF, whole->Result().omnibusF);
}

// A run that cannot be kept stops at once: no engine starts after it.
TEST_F(WorkerContinueTest, ARunThatCannotBeRecordedStopsTheRun) {
  recorder.refuseAt = 3;
  const auto run = Run(Settings());
  EXPECT_EQ(run->Result().ending, RunEnding::kStopped);
  EXPECT_EQ(recorder.started.size(), 3u);
  EXPECT_EQ(run->Result().rounds, 1);
}

}  // namespace
}  // namespace korrimet
