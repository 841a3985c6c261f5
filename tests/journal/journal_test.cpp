// The journal of a run: written record by record, read back into the run's model, torn
// and damaged journals, and its lock.
#include <gtest/gtest.h>

#include <fstream>

#include "journal/journal_file.h"
#include "journal/journal_list.h"
#include "journal/run_journal.h"
#include "support/temp_dir.h"

namespace korrimet {
namespace {

using test::ReadFile;
using test::TempDir;

// The smallest start the tests share: two builds over 3 rounds, so that one whole round still
// leaves the run unfinished. The started time 1798000000 is 2026-12-23 04:26 UTC, which the list
// line in the last test spells out.
JournalStart Start() {
  JournalStart start;
  start.version = "0.1.0";
  start.folder = "/work";
  start.arguments = {"-n", "3", "a", "b"};
  start.settings.engines = {"/e/a", "/e/b"};
  start.settings.tests = 3;
  start.started = 1798000000;
  // One build with an identity and one without, so that reading back covers the present and the
  // absent value.
  start.identities = {FileIdentity{"aa", 10, 5}, std::nullopt};
  start.part = {1, 1798000000, "host", "boot-1", "Linux 6", "CPU", {}};
  start.part.noise.loadAverage = 0.25;
  return start;
}

// Signature and times are the same for every run, so tests tell runs apart by value alone. Each
// run counts 1.5 wall seconds, which the sum in testSeconds relies on.
EngineRun Measured(int test, int place, std::int64_t value) {
  EngineRun run;
  run.test = test;
  run.place = place;
  run.value = value;
  run.signature = 7;
  run.wallSeconds = 1.5;
  run.cpuSeconds = 1.25;
  return run;
}

class JournalTest : public testing::Test {
 protected:
  // Round 1 in list order, round 2 reversed (the balanced order of two builds), of which
  // only build 2 finished; the machine's load over round 1, which comes after its runs.
  std::string Write() {
    // Leaves eight lines: the start, processes 101 and 102 each followed by its measured run, the
    // second run of build 2, the load, and process 103. The damage and torn-record tests count on
    // these line numbers.
    std::string error;
    auto journal = RunJournal::Begin(dir.File("runs"), Start(), error);
    EXPECT_TRUE(journal) << error;
    journal->EngineStarted(101);
    EXPECT_TRUE(journal->EngineMeasured(1, Measured(1, 1, 1000)));
    journal->EngineStarted(102);
    EXPECT_TRUE(journal->EngineMeasured(2, Measured(1, 2, 2000)));
    EXPECT_TRUE(journal->EngineMeasured(2, Measured(2, 1, 2001)));
    // Each pair is a build counted from 1 and a run counted from 0, so {2, 0} gives the load 0.5
    // to the first run of build 2.
    journal->LoadMeasured({{1, 0}, {2, 0}}, {0.5, std::nullopt});
    // A process with no measured run after it, as when a run breaks off while an engine works; it
    // must come back as lastProcess.
    journal->EngineStarted(103);
    // The journal object is destroyed on return, which lets go of its lock, so callers can reopen
    // the file by this path.
    return journal->Path();
  }

  // Clears the error first, so that a message left by an earlier case cannot pass for this one's.
  std::optional<Journal> Read(const std::string& text) {
    error.clear();
    return ReadJournal(text, error);
  }

  TempDir dir;
  std::string error;
};

// Build 2 has a reading for round 2 and build 1 has none, so 2001 is dropped and rounds is 1. Only
// the two runs of round 1 count towards the time: 1.5 + 1.5 = 3.0, not 4.5.
TEST_F(JournalTest, KeepsTheWholeRoundsAndTheEngineThatRan) {
  const std::string path = Write();
  const auto journal = Read(ReadFile(path));
  ASSERT_TRUE(journal) << error;
  EXPECT_EQ(journal->start.arguments, Start().arguments);
  EXPECT_EQ(journal->start.folder, "/work");
  EXPECT_EQ(journal->start.identities[0]->sha256, "aa");
  EXPECT_FALSE(journal->start.identities[1]);
  EXPECT_EQ(journal->lastProcess, 103);
  EXPECT_FALSE(journal->done);
  EXPECT_TRUE(journal->note.empty());
  const RunResult& r = journal->result;
  EXPECT_EQ(r.rounds, 1);
  EXPECT_EQ(r.settings.engines, Start().settings.engines);
  ASSERT_EQ(r.builds.size(), 2u);
  EXPECT_EQ(r.Readings(1), std::vector<std::int64_t>({1000}));
  EXPECT_EQ(r.Readings(2), std::vector<std::int64_t>({2000}));
  EXPECT_EQ(r.builds[1].runs[0].place, 2);
  EXPECT_EQ(r.builds[1].runs[0].cpuSeconds, 1.25);
  EXPECT_EQ(r.builds[1].runs[0].otherLoad, 0.5);
  EXPECT_FALSE(r.builds[1].runs[0].stealShare);
  EXPECT_DOUBLE_EQ(r.testSeconds, 3.0);
  ASSERT_EQ(r.parts.size(), 1u);
  EXPECT_EQ(r.parts[0].noise.loadAverage, 0.25);
  EXPECT_FALSE(r.Resumed());
}

// A part begins after the whole rounds: the round under way at the break runs again.
TEST_F(JournalTest, APartDropsTheRoundThatWasUnderWay) {
  // Round 2 is measured anew after the part, again in reversed order. Build 2 must read 2000,
  // 2002: the 2001 from before the break is still dropped, although the round it belonged to is
  // now complete.
  const std::string path = Write();
  Journal journal;
  std::string error;
  auto reopened = RunJournal::Reopen(path, journal, error);
  ASSERT_TRUE(reopened) << error;
  ASSERT_TRUE(reopened->AddPart({2, 1798000100, "host", "boot-2", "Linux 7", "CPU", {}}));
  ASSERT_TRUE(reopened->EngineMeasured(2, Measured(2, 1, 2002)));
  ASSERT_TRUE(reopened->EngineMeasured(1, Measured(2, 2, 1002)));
  ASSERT_TRUE(reopened->MarkDone());
  reopened.reset();
  const auto read = Read(ReadFile(path));
  ASSERT_TRUE(read) << error;
  EXPECT_TRUE(read->done);
  EXPECT_EQ(read->result.rounds, 2);
  EXPECT_EQ(read->result.Readings(2), std::vector<std::int64_t>({2000, 2002}));
  EXPECT_EQ(read->result.Readings(1), std::vector<std::int64_t>({1000, 1002}));
  ASSERT_TRUE(read->result.Resumed());
  EXPECT_EQ(read->result.parts[1].bootId, "boot-2");
}

TEST_F(JournalTest, ATornLastRecordIsDroppedAndCutAway) {
  const std::string path = Write();
  const std::string whole = ReadFile(path);
  std::ofstream(path, std::ios::app) << R"({"type":"measured","build":1,"te)";
  const auto torn = Read(ReadFile(path));
  ASSERT_TRUE(torn) << error;
  EXPECT_EQ(torn->note, "line 9: a record cut short as it was written was dropped");
  EXPECT_EQ(torn->keptBytes, static_cast<std::int64_t>(whole.size()));
  Journal journal;
  auto reopened = RunJournal::Reopen(path, journal, error);
  ASSERT_TRUE(reopened) << error;
  ASSERT_TRUE(reopened->AddPart({2, 1798000100, "host", "boot-1", "Linux 6", "CPU", {}}));
  reopened.reset();
  const auto read = Read(ReadFile(path));
  ASSERT_TRUE(read) << error;
  EXPECT_TRUE(read->note.empty());
  EXPECT_EQ(read->result.parts.size(), 2u);
}

// Damage anywhere but at the end is refused with its line, whatever the record.
TEST_F(JournalTest, DamageIsRefusedWithItsLine) {
  const std::string path = Write();
  std::vector<std::string> lines;
  std::istringstream in(ReadFile(path));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // Complete and well formed, so that only its test number can be the reason for refusal: build 1
  // has no run yet and must begin with test 1.
  const std::string run1 = R"({"type":"measured","build":1,"test":2,"place":2,"value":1,)"
                           R"("signature":0,"wall_seconds":1,"cpu_seconds":null,)"
                           R"("other_load":null,"steal_share":null,"cpu":null})";
  const struct {
    std::size_t line;  // from 1
    std::string text;
    std::string error;
  } cases[] = {
      {3, "{\"type\":\"measured\",", "line 3: not a JSON record"},
      {3, "[1,2]", "line 3: [1,2] is not an object"},
      {2, R"({"type":"coffee"})", "line 2: type: \"coffee\" is not a record of a run"},
      {3, R"({"type":"measured","build":12})", "line 3: build: 12 is not a build of the list"},
      {3, run1, "line 3: test: 2 is not test 1 of build 1"},
      {2, R"({"type":"done"})", "line 3: a record after the run was done"},
      {1, R"({"type":"run","schema":2})",
       "line 1: a journal of schema 2; this version reads schema 1"},
      {1, R"({"type":"measured"})", "line 1: not the start of a run's journal"},
      {2, std::string(100, '['), "line 2: nested too deeply"},
      {2, R"({"type":"load","runs":[[1,1]],"other_load":1,"steal_share":null})",
       "line 2: runs[0]: [1,1] is not a run recorded before its load"},
  };
  // Every line gets its break back, so the damage is never taken for a torn last record. Only the
  // start of the message is compared, since a parser's detail may follow.
  for (const auto& c : cases) {
    std::vector<std::string> damaged = lines;
    damaged[c.line - 1] = c.text;
    std::string text;
    for (const std::string& line : damaged) text += line + "\n";
    EXPECT_FALSE(Read(text)) << c.text;
    EXPECT_EQ(error.substr(0, c.error.size()), c.error) << c.text;
  }
}

// While the object lives, a second opening is refused and the journal is listed as locked, but not
// offered as unfinished. Destroying it frees the lock, and then it is offered, though only to the
// host that wrote it.
TEST_F(JournalTest, ALiveRunHoldsItsJournal) {
  std::string error;
  auto journal = RunJournal::Begin(dir.File("runs"), Start(), error);
  ASSERT_TRUE(journal) << error;
  EXPECT_TRUE(JournalLocked(journal->Path()));
  Journal read;
  EXPECT_FALSE(RunJournal::Reopen(journal->Path(), read, error));
  EXPECT_EQ(error, journal->Path() + ": " + kJournalLocked);
  const auto entries = ListJournals(dir.File("runs"));
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_TRUE(entries[0].locked);
  EXPECT_FALSE(NewestUnfinished(entries, "host"));
  const std::string path = journal->Path();
  journal.reset();
  EXPECT_FALSE(JournalLocked(path));
  EXPECT_TRUE(NewestUnfinished(ListJournals(dir.File("runs")), "host"));
  EXPECT_FALSE(NewestUnfinished(ListJournals(dir.File("runs")), "other host"));
}

// A plain file stands where the folder should be, so no journal can be made inside it. The error
// must begin with that path.
TEST_F(JournalTest, AFolderThatCannotBeWrittenIsNamed) {
  std::ofstream(dir.File("file")) << "x";
  std::string error;
  EXPECT_FALSE(RunJournal::Begin(dir.File("file"), Start(), error));
  EXPECT_EQ(error.rfind(dir.File("file") + ": ", 0), 0u) << error;
}

// With K the number kept, K + 2 journals are made: one unfinished and K + 1 done. Pruning removes
// one done journal, which leaves K + 1 in all. The start times rise by a second each to give the
// journals an order.
TEST_F(JournalTest, OnlyTheNewestDoneJournalsAreKept) {
  for (int i = 0; i < kDoneJournalsKept + 2; ++i) {
    JournalStart start = Start();
    start.started += i;
    std::string error;
    auto journal = RunJournal::Begin(dir.File("runs"), start, error);
    ASSERT_TRUE(journal) << error;
    if (i != 0) journal->MarkDone();  // the oldest stays unfinished
  }
  PruneDoneJournals(dir.File("runs"));
  const auto entries = ListJournals(dir.File("runs"));
  ASSERT_EQ(entries.size(), static_cast<std::size_t>(kDoneJournalsKept + 1));
  // The list runs from newest to oldest, so the last entry is the first journal made. It survives
  // despite its age because it is unfinished.
  EXPECT_TRUE(Unfinished(entries.back()));
  EXPECT_EQ(JournalLine(*entries.back().journal).substr(0, 44),
            "2026-12-23 04:26 UTC  a, b  0 of 3 rounds  k");
}

}  // namespace
}  // namespace korrimet
