// Runs that a SIGKILL, a closed terminal or a full disk ended, continued with
// korrimet-cli resume: nothing finished is lost, nothing is counted twice.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <thread>

#include "support/fault_child_linux.h"
#include "support/temp_dir.h"

// Starts the runner as a child process, ends it with a signal or a limit on file size, and
// continues it from its journal. The engines number their own invocations in what they print, so
// ExpectTheEnginesSequence can tell from run.json which starts were kept and whether one was
// counted twice. A typical test passes FirstRun to KillAfterSomeRuns, then Resume to RunToEnd. All
// runners of a test share its folder: the engines with their counts, run.json, the appended
// out.txt and err.txt, and the folder of journals.
extern char** environ;

namespace korrimet {
namespace {

using test::ReadFile;
using test::TempDir;

// The tests and KillAfterSomeRuns also spell out the names a, b and c, so a change here must be
// made there too.
constexpr int kBuilds = 3;

// Build b's reading of its invocation n is b * 100000 + n, its signature b * 1000 + n.
std::string Values(int b, int base) {
  std::string list;
  // At most 300 invocations keep the builds' ranges apart: readings of build 1 are 100001 to
  // 100300, those of build 2 start at 200001. A value thus tells both its build and its
  // invocation.
  for (int n = 1; n <= 300; ++n) list += (n > 1 ? "," : "") + std::to_string(b * base + n);
  return list;
}

class ResumeTest : public testing::Test {
 protected:
  // The engines are written once per test, so their numbering goes on across kills and resumes.
  // All of them note their times in one file, which lets runs of different builds be checked for
  // overlap.
  ResumeTest() {
    for (int b = 1; b <= kBuilds; ++b)
      dir.Engine(Name(b), "--perf " + Values(b, 100000) + " --sig " + Values(b, 1000) +
                              " --times \"" + dir.File("times") + "\"");
  }
  static std::string Name(int b) { return std::string(1, static_cast<char>('a' + b - 1)); }

  // The runner started in the test's folder, in a process group of its own as from a
  // shell; its streams are appended to out.txt and err.txt.
  pid_t Start(std::vector<std::string> args) {
    // A program's own name comes first in its argument list. args is a copy, so the caller's
    // vector stays as it was.
    args.insert(args.begin(), KORRIMET_CLI);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string out = dir.File("out.txt"), err = dir.File("err.txt");
    // Appending keeps the text of every runner a test starts, also of two at the same time. A
    // search in these files sees earlier runners too, so a test must look for words that only the
    // runner in question can have written.
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // The actions are carried out in the order they were added, and the program is looked up after
    // them, so a relative KORRIMET_CLI would be sought in the test's folder.
    posix_spawn_file_actions_addchdir_np(&actions, dir.Path().c_str());
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setpgroup(&attr, 0);
    // Without this flag the group set above would be ignored. Group 0 stands for a new group with
    // the child's own process id.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    std::vector<char*> argv;
    // The pointers lead into args, which must not change until posix_spawn has returned; the null
    // marks the list's end.
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    EXPECT_EQ(posix_spawn(&pid, KORRIMET_CLI, &actions, &attr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    return pid;
  }
  static int Wait(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    // Follows the shell's convention, so one number covers both endings: a runner ended by
    // SIGKILL, signal 9, gives 137.
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
  }
  int RunToEnd(const std::vector<std::string>& args) { return Wait(Start(args)); }

  // The order matters: AJournalFolderThatCannotBeWrittenIsRefusedBeforeTheRun replaces and removes
  // the journal folder by its index, 7 for the option and 8 for its value.
  std::vector<std::string> FirstRun(int tests, int sleepMs) {
    std::vector<std::string> args = {"-n",
                                     std::to_string(tests),
                                     "--no-warmup",
                                     "-c",
                                     "--sleep-ms " + std::to_string(sleepMs),
                                     "--json",
                                     "run.json",
                                     "--journal-folder",
                                     runs};
    for (int b = 1; b <= kBuilds; ++b) args.push_back(Name(b));
    return args;
  }
  // Neither engines nor a number of tests are passed, as they must come from the journal. A path
  // in more picks one journal; without it the runner chooses.
  std::vector<std::string> Resume(const std::vector<std::string>& more = {}) {
    std::vector<std::string> args = {"resume", "--journal-folder", runs};
    args.insert(args.end(), more.begin(), more.end());
    return args;
  }
  // The run killed once its first round has ended, in the second.
  void KillAfterSomeRuns(const std::vector<std::string>& args) {
    const pid_t pid = Start(args);
    // Three builds make three starts a round, so the fourth start is the first of round 2.
    while (dir.Runs("a") + dir.Runs("b") + dir.Runs("c") < kBuilds + 1)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // This must stay shorter than the rest of the run. With 3 rounds of 20 ms engines, five more
    // runs follow the fourth start, at least 100 ms.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    // SIGKILL cannot be caught, so the resume finds only what the runner had written by then.
    // Waiting for its end also makes sure that it no longer holds its journal when the next runner
    // starts.
    kill(pid, SIGKILL);
    Wait(pid);
  }
  void WaitForTheJournalsStart() const {
    for (int waited = 0; waited < 10000; waited += 2) {
      const std::string journal = Journal();
      // An existing file may still be empty; the newline shows that the first record is complete.
      // After about 10 seconds the wait gives up silently and leaves the failure to the caller's
      // checks.
      if (!journal.empty() && ReadFile(journal).find('\n') != std::string::npos) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  // Returns whichever entry the folder lists first, so it suits tests that keep a single journal.
  // Empty when the folder does not exist or holds nothing.
  std::string Journal() const {
    if (!std::filesystem::is_directory(runs)) return "";
    for (const auto& file : std::filesystem::directory_iterator(runs)) return file.path().string();
    return "";
  }

  // The readings of a complete run are, per build, its engine's invocations in order, one
  // per round, with the latest signature; no two engines ran at once.
  void ExpectTheEnginesSequence(int tests) {
    const auto doc = nlohmann::json::parse(ReadFile(dir.File("run.json")));
    EXPECT_TRUE(doc["complete"]);
    for (int b = 1; b <= kBuilds; ++b) {
      const auto& build = doc["builds"][b - 1];
      const std::vector<std::int64_t> readings = build["readings"];
      // Ends the check here on a wrong count, because back() and the indexing by round below rely
      // on it.
      ASSERT_EQ(readings.size(), static_cast<std::size_t>(tests)) << "build " << b;
      // Sorted and without equal neighbours means strictly rising, so no invocation is counted
      // twice. Gaps are allowed: an engine run lost to a kill has used up its number, and 100001,
      // 100003 is a correct sequence.
      EXPECT_TRUE(std::is_sorted(readings.begin(), readings.end()));
      EXPECT_EQ(std::adjacent_find(readings.begin(), readings.end()), readings.end());
      for (std::int64_t value : readings) {
        EXPECT_GT(value, b * 100000);
        EXPECT_LE(value, b * 100000 + dir.Runs(Name(b)));
      }
      // Turns the last reading into the signature of the same invocation: 200007 - 200000 + 2000 =
      // 2007.
      EXPECT_EQ(build["signature"], readings.back() - b * 100000 + b * 1000);
      for (int t = 1; t <= tests; ++t) EXPECT_EQ(build["runs"][t - 1]["test"], t);
    }
    std::vector<std::pair<long long, long long>> spans;
    std::istringstream times(ReadFile(dir.File("times")));
    for (long long start, end; times >> start >> end;) spans.emplace_back(start, end);
    std::sort(spans.begin(), spans.end());
    // Sorted by start, it is enough to compare neighbours: when each run starts no earlier than
    // the one before it ended, no two can overlap.
    for (std::size_t i = 1; i < spans.size(); ++i)
      EXPECT_GE(spans[i].first, spans[i - 1].second) << "two engines ran at once";
  }

  // Must stay declared before runs, whose initial value is built from it.
  TempDir dir;
  std::string runs = dir.File("runs");
};

TEST_F(ResumeTest, KilledAtTwentyRandomMomentsTheRunLosesAndDoublesNothing) {
  // The fixed seed gives the same moments again when a failure is repeated with the same library.
  std::mt19937 random(20261216);
  std::uniform_int_distribution<int> moment(0, 250);
  int kills = 0;
  std::vector<std::string> args = FirstRun(12, 25);
  for (; kills < 20; ++kills) {
    const pid_t pid = Start(args);
    // A runner killed before its journal's first record leaves nothing to continue, and a
    // slow start (a sanitizer's) would take most of the moments there.
    if (kills == 0) WaitForTheJournalsStart();
    std::this_thread::sleep_for(std::chrono::milliseconds(moment(random)));
    kill(pid, SIGKILL);
    if (Wait(pid) != 128 + SIGKILL) break;  // it had ended by then
    // Only the first pass starts a new run; from here on each one continues the same journal.
    args = Resume();
  }
  EXPECT_EQ(kills, 20) << ReadFile(dir.File("err.txt"));
  // After an early break the run is already complete, and resuming it would be refused.
  if (kills == 20) {
    EXPECT_EQ(RunToEnd(Resume()), 0) << ReadFile(dir.File("err.txt"));
  }
  ExpectTheEnginesSequence(12);
  const auto doc = nlohmann::json::parse(ReadFile(dir.File("run.json")));
  EXPECT_GE(doc["resumed_at"].size(), 1u);
  // The first start is a part too, so three resumes make four parts. The resumes are not expected
  // to number 20, as a moment near 0 ms can end one before it has done anything.
  EXPECT_EQ(doc["parts"].size(), doc["resumed_at"].size() + 1);
  EXPECT_EQ(RunToEnd(Resume()), 2);  // nothing left to continue
}

TEST_F(ResumeTest, ListAndResumeTheNewestUnfinishedRun) {
  KillAfterSomeRuns(FirstRun(6, 50));
  EXPECT_EQ(RunToEnd(Resume({"--list"})), 0);
  const std::string list = ReadFile(dir.File("out.txt"));
  EXPECT_NE(list.find("Unfinished runs in " + runs + ", newest first:\n" + Journal() + "\n  "),
            std::string::npos)
      << list;
  EXPECT_NE(list.find("  a, b, c  "), std::string::npos) << list;
  // Start passes "--sleep-ms 50" as one argument without a shell, so the listed command has to add
  // quotes to be usable as typed.
  EXPECT_NE(list.find(" of 6 rounds  korrimet-cli -n 6 --no-warmup -c '--sleep-ms 50' "),
            std::string::npos)
      << list;
  EXPECT_EQ(RunToEnd(Resume()), 0) << ReadFile(dir.File("err.txt"));
  ExpectTheEnginesSequence(6);
  const std::string out = ReadFile(dir.File("out.txt"));
  EXPECT_NE(out.find(", resumed at round "), std::string::npos) << out;
  EXPECT_NE(out.find("the run was resumed at round "), std::string::npos) << out;
  // An empty list is a success, unlike a resume with nothing to continue, which exits with 2.
  EXPECT_EQ(RunToEnd(Resume({"--list"})), 0);
  EXPECT_NE(ReadFile(dir.File("out.txt")).find("No unfinished runs in " + runs + ".\n"),
            std::string::npos);
}

TEST_F(ResumeTest, ATornLastRecordIsDroppedWithANote) {
  KillAfterSomeRuns(FirstRun(3, 20));
  // Leaves half a JSON record without its newline, as a write cut off in the middle would.
  std::ofstream(Journal(), std::ios::app) << R"({"type":"measured","bu)";
  EXPECT_EQ(RunToEnd(Resume({Journal()})), 0) << ReadFile(dir.File("err.txt"));
  EXPECT_NE(
      ReadFile(dir.File("err.txt")).find(": a record cut short as it was written was dropped\n"),
      std::string::npos)
      << ReadFile(dir.File("err.txt"));
  ExpectTheEnginesSequence(3);
}

TEST_F(ResumeTest, AChangedOrMissingEngineAndAnotherHostAreRefused) {
  KillAfterSomeRuns(FirstRun(3, 20));
  const std::string journal = Journal();
  // One added line is enough, since the comparison is of the file's content.
  std::ofstream(dir.File("b"), std::ios::app) << "# rebuilt\n";
  EXPECT_EQ(RunToEnd(Resume()), 2);
  EXPECT_NE(ReadFile(dir.File("err.txt"))
                .find(journal + ": the engines changed:\nbuild 2 (b): " + dir.File("b") +
                      ": changed since the run began (its SHA-256 differs)\n"),
            std::string::npos)
      << ReadFile(dir.File("err.txt"));
  std::filesystem::remove(dir.File("c"));
  EXPECT_EQ(RunToEnd(Resume({journal})), 2);
  EXPECT_NE(ReadFile(dir.File("err.txt"))
                .find("build 3 (c): " + dir.File("c") + ": missing or unreadable\n"),
            std::string::npos);
  std::string text = ReadFile(journal);
  const std::size_t host = text.find("\"host\":\"");
  // 8 is the length of the text searched for, so the prefix lands at the start of the value and
  // the record remains valid JSON.
  text.insert(host + 8, "elsewhere-");
  std::ofstream(journal, std::ios::trunc) << text;
  EXPECT_EQ(RunToEnd(Resume({journal})), 2);
  EXPECT_NE(ReadFile(dir.File("err.txt")).find(": a run of the host elsewhere-"),
            std::string::npos);
}

TEST_F(ResumeTest, ALiveRunsJournalIsLockedAndSighupStopsItResumably) {
  // Nine engine runs of 400 ms keep this runner busy while the others try its journal.
  const pid_t pid = Start(FirstRun(3, 400));
  while (dir.Runs("a") < 1) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(RunToEnd(Resume({Journal()})), 2);
  EXPECT_NE(
      ReadFile(dir.File("err.txt")).find(Journal() + ": in use by a run that is still going on\n"),
      std::string::npos)
      << ReadFile(dir.File("err.txt"));
  EXPECT_EQ(RunToEnd(Resume()), 2);  // none unlocked
  EXPECT_EQ(RunToEnd(Resume({"--list"})), 0);
  EXPECT_NE(ReadFile(dir.File("out.txt")).find(Journal() + "  (still running)\n"),
            std::string::npos);
  kill(pid, SIGHUP);  // the terminal closed
  // The runner's own exit status: had SIGHUP simply ended it, Wait would give 128 + 1 = 129.
  EXPECT_EQ(Wait(pid), 130);
  const std::string err = ReadFile(dir.File("err.txt"));
  EXPECT_NE(err.find("Interrupted at round 1 of 3"), std::string::npos) << err;
  EXPECT_NE(err.find("The run can be continued: korrimet-cli resume " + Journal() + "\n"),
            std::string::npos)
      << err;
  EXPECT_EQ(RunToEnd(Resume()), 0) << ReadFile(dir.File("err.txt"));
  ExpectTheEnginesSequence(3);
}

TEST_F(ResumeTest, AFullDiskStopsTheRunAndEverythingRecordedCanBeResumed) {
  std::vector<std::string> args = FirstRun(4, 0);
  args.insert(args.begin(), KORRIMET_CLI);
  const std::string work = dir.Path();
  // Room for the journal's first record and a few engine runs.
  const auto end = test::InFaultyChild({3000, false}, [&] {
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    // 99 and 98 mark a failed preparation, so they cannot be taken for the runner's status 6.
    // execv returns only when it fails.
    if (::chdir(work.c_str()) != 0) return 99;
    ::execv(KORRIMET_CLI, argv.data());
    return 98;
  });
  EXPECT_EQ(end.status, 6) << end.output;
  EXPECT_NE(end.output.find("The run's journal could not be written: " + Journal() +
                            ": File too large\n"),
            std::string::npos)
      << end.output;
  // Started without the limit, so the journal can grow again and the run can finish.
  EXPECT_EQ(RunToEnd(Resume()), 0) << ReadFile(dir.File("err.txt"));
  ExpectTheEnginesSequence(4);
}

TEST_F(ResumeTest, AJournalFolderThatCannotBeWrittenIsRefusedBeforeTheRun) {
  std::vector<std::string> args = FirstRun(2, 0);
  // /dev/null is not a folder, so nothing can be created below it, not even by root. args was
  // built before this change, hence the assignment by index.
  runs = "/dev/null/runs";
  args[8] = runs;
  EXPECT_EQ(RunToEnd(args), 2);
  EXPECT_NE(ReadFile(dir.File("err.txt"))
                .find("The run's journal cannot be kept: /dev/null/runs: Not a directory\n"),
            std::string::npos)
      << ReadFile(dir.File("err.txt"));
  EXPECT_EQ(dir.Runs("a"), 0);
  // Removes the option and its value; the end of the range, index 9, is not included.
  args.erase(args.begin() + 7, args.begin() + 9);
  args.insert(args.begin(), "--no-journal");
  EXPECT_EQ(RunToEnd(args), 0);
}

}  // namespace
}  // namespace korrimet
