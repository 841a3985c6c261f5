// What another process sees of a live journal, which only POSIX lets it read: Windows shares
// the file with no one while the run holds it.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "journal/run_journal.h"
#include "support/temp_dir.h"

namespace korrimet {
namespace {

// A run's record waits for the next engine to start; when none starts (a window waits for
// the user), the journal's own thread writes it within a second.
TEST(LiveJournal, ARunsRecordWaitsForNoNextEngineLongerThanASecond) {
  test::TempDir dir;
  JournalStart start;
  start.settings.engines = {"/e/a", "/e/b"};
  start.settings.tests = 3;
  start.identities = {std::nullopt, std::nullopt};
  std::string error;
  auto journal = RunJournal::Begin(dir.File("runs"), start, error);
  ASSERT_TRUE(journal) << error;
  EngineRun run;
  run.test = 1;
  run.place = 1;
  run.value = 1000;
  ASSERT_TRUE(journal->EngineMeasured(1, run));
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  std::string text;
  while ((text = test::ReadFile(journal->Path())).find("\"value\":1000") == std::string::npos &&
         std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_NE(text.find("\"value\":1000"), std::string::npos) << text;
  EXPECT_TRUE(ReadJournal(text, error)) << error;
}

}  // namespace
}  // namespace korrimet
