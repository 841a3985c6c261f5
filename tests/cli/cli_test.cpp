// The headless runner as a black box: exit codes, streams and texts.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <thread>

#include "support/temp_dir.h"

namespace korrimet {
namespace {

using test::ReadFile;
using test::TempDir;

// Outcome of one finished run: the exit code, and everything the runner wrote to each of its two
// output streams.
struct Result {
  int status;
  std::string out, err;
};

class CliTest : public testing::Test {
 protected:
  // Goes through the shell, so args follows shell quoting: a name with a space needs its own
  // quotes. The working directory is the test's own, which lets tests name engines and result
  // files by relative path. Each call overwrites out.txt and err.txt, so a test that needs an
  // earlier result has to keep the returned copy.
  Result Run(const std::string& args) {
    const std::string command = "cd '" + dir.Path() + "' && LC_ALL=C '" KORRIMET_CLI "' " + args +
                                " >out.txt 2>err.txt </dev/null";
    const int raw = std::system(command.c_str());
    // std::system returns a wait status, not the exit code: on Linux an exit code of 4 arrives as
    // 1024, and WEXITSTATUS takes the 4 out again.
    return {WEXITSTATUS(raw), ReadFile(dir.File("out.txt")), ReadFile(dir.File("err.txt"))};
  }

  // GoogleTest builds a new fixture for each test, so no engine or BuildScores.CSV carries over
  // between tests; within one test they stay from run to run.
  TempDir dir;
};

TEST_F(CliTest, UsageErrorsExitWithTwo) {
  EXPECT_EQ(Run("").status, 2);
  // No engine x exists here, yet the code is 2 and not 3: bad usage has to be reported before the
  // builds are looked up.
  EXPECT_EQ(Run("-n 0 x").status, 2);
  EXPECT_EQ(Run("-n 1001 x").status, 2);
  EXPECT_EQ(Run("a b c d e f g h i j k l").status, 2);
  EXPECT_EQ(Run("--help").status, 0);
}

TEST_F(CliTest, MissingEngineExitsWithThree) {
  dir.Engine("a", "--perf 1");
  // One missing build is enough to refuse the run, although a exists.
  const Result r = Run("a nowhere");
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.err, "Not all build(s) could be found.\n");
}

TEST_F(CliTest, CompleteRunPrintsTheTable) {
  dir.Engine("base", "--perf 1000,1100,1200 --sig 20000");
  dir.Engine("new build", "--perf 2000,2100,2200 --sig 20000");
  const Result r = Run("-n 3 --no-warmup base 'new build'");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("You have disabled CPU warmup."), std::string::npos);
  EXPECT_NE(r.err.find("test 3/3  build 2/2"), std::string::npos) << r.err;
  EXPECT_NE(r.out.find("No  Build"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Avg Time/run"), std::string::npos);
  EXPECT_NE(r.out.find("/new build"), std::string::npos);
  // The mean of 1000, 1100 and 1200.
  EXPECT_NE(r.out.find("1100.0"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("2100.0"), std::string::npos);
  EXPECT_NE(r.out.find("Engine# (NPS)"), std::string::npos);  // the report follows the table
  EXPECT_NE(r.out.find("2  (2100.0"), std::string::npos) << r.out;
  EXPECT_NE(ReadFile(dir.File("BuildScores.CSV")).find("\r\n2,"), std::string::npos);
}

TEST_F(CliTest, ReportNeedsThreeTestsAndCanBeTurnedOff) {
  dir.Engine("a", "--perf 1000 --sig 20000");
  dir.Engine("b", "--perf 1000 --sig 20000");
  EXPECT_EQ(Run("-n 2 --no-warmup a b").out.find("Engine#"), std::string::npos);
  EXPECT_EQ(Run("-n 3 --no-warmup --no-report a b").out.find("Engine#"), std::string::npos);
  // The same build may be given twice: a b a counts as three builds, so the report has an entry
  // numbered 3.
  const Result all = Run("-n 3 --no-warmup --all-pairs --confidence 95 a b a");
  EXPECT_NE(all.out.find("Conf. 95%"), std::string::npos) << all.out;
  EXPECT_NE(all.out.find("3  (1000.0"), std::string::npos) << all.out;
  EXPECT_EQ(Run("--confidence 90 a").status, 2);
}

TEST_F(CliTest, PictureReportForUpToNineBuilds) {
#ifndef KORRIMET_PICTURE
  // Returns from the test here, so the steps below are still compiled but don't run.
  GTEST_SKIP() << "built without the picture report";
#endif
  dir.Engine("a", "--perf 1000,1010,990 --sig 20000");
  dir.Engine("b", "--perf 1100,1110,1090 --sig 20000");
  EXPECT_EQ(Run("-n 3 --no-warmup --image report.jpg a b").status, 0);
  // A JPEG file begins with these three bytes.
  EXPECT_EQ(ReadFile(dir.File("report.jpg")).substr(0, 3), "\xFF\xD8\xFF");
  EXPECT_EQ(Run("-n 3 --no-warmup --image none.jpg a b a b a b a b a b").status, 0);
  EXPECT_FALSE(std::filesystem::exists(dir.File("none.jpg")));  // ten builds: no picture
}

TEST_F(CliTest, JsonOfARealEngineRun) {
  if (!std::filesystem::exists("/usr/games/stockfish")) GTEST_SKIP() << "stockfish missing";
  // With --json - the document takes stdout and has to be the only thing there, or the parse below
  // fails.
  const Result r =
      Run("--json - -n 3 --no-warmup -c 'bench 16 1 8 default depth' "
          "/usr/games/stockfish /usr/games/stockfish");
  ASSERT_EQ(r.status, 0) << r.err;
  const auto doc = nlohmann::json::parse(r.out);
  EXPECT_EQ(doc["version"], KORRIMET_VERSION);
  EXPECT_TRUE(doc["complete"]);
  EXPECT_FALSE(doc["machine"]["os"].get<std::string>().empty());
  ASSERT_EQ(doc["builds"].size(), 2u);
  EXPECT_EQ(doc["builds"][1]["readings"].size(), 3u);
  // Both builds are the same program, so their signatures must agree.
  EXPECT_EQ(doc["builds"][0]["signature"], doc["builds"][1]["signature"]);
  ASSERT_EQ(doc["pairs"].size(), 1u);
  EXPECT_TRUE(doc["pairs"][0]["speedup_pct"].is_number());
  EXPECT_TRUE(doc["anova"]["f_critical"].is_null());
  EXPECT_NE(r.err.find("Engine# (NPS)"), std::string::npos);  // table and report on stderr
}

TEST_F(CliTest, FailedRunExitsWithOneAndKeepsTheRows) {
  dir.Engine("a", "--perf 1000,-");
  const Result r = Run("-n 3 --no-warmup a");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("Failed to find performance data or signature in program output"),
            std::string::npos);
  EXPECT_NE(r.out.find("1000.0"), std::string::npos) << r.out;
  EXPECT_NE(ReadFile(dir.File("BuildScores.CSV")).find("\r\n1,"), std::string::npos);
}

TEST_F(CliTest, ErrorExitsWithFourAndItsMessage) {
  dir.Engine("a", "--perf 0 --sig 5");
  const Result r = Run("-n 3 --no-warmup a");
  EXPECT_EQ(r.status, 4);
  EXPECT_NE(r.err.find("Floating point division by zero"), std::string::npos) << r.err;
  EXPECT_FALSE(std::filesystem::exists(dir.File("BuildScores.CSV")));
}

TEST_F(CliTest, UnwritableResultsFileIsAnError) {
  dir.Engine("a", "--perf 1000 --sig 5");
  // A directory under the file's name makes creating the file fail even for root, which a
  // read-only file would not.
  std::filesystem::create_directory(dir.File("BuildScores.CSV"));
  const Result r = Run("-n 1 --no-warmup a");
  EXPECT_EQ(r.status, 4);
  EXPECT_NE(r.err.find("Cannot create file \"BuildScores.CSV\""), std::string::npos) << r.err;
  EXPECT_NE(r.out.find("1000.0"), std::string::npos);  // the rows are still shown
}

TEST_F(CliTest, InterruptStopsAfterTheRunningEngineAndPrintsTheRows) {
  dir.Engine("a", "--perf 1000 --sig 5 --sleep-ms 300");
  const std::string out = dir.File("out.txt");
  posix_spawn_file_actions_t actions;
  // Spawned directly because Run blocks until the end and gives no process id to signal. The
  // actions run in the child in this order, and the directory change also comes before the program
  // is started, so KORRIMET_CLI must be an absolute path.
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addchdir_np(&actions, dir.Path().c_str());
  const char* argv[] = {KORRIMET_CLI, "-n", "100", "--no-warmup", "a", nullptr};
  pid_t pid;
  ASSERT_EQ(posix_spawn(&pid, KORRIMET_CLI, &actions, nullptr, const_cast<char**>(argv), environ),
            0);
  posix_spawn_file_actions_destroy(&actions);
  // At 300 ms a run, about three have ended by now, while all 100 would need some 30 seconds: the
  // signal lands in mid-run with rows to print.
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  kill(pid, SIGINT);
  int status = 0;
  waitpid(pid, &status, 0);
  // 128 plus SIGINT's number 2, returned by the runner itself. Had the signal killed it,
  // WEXITSTATUS would give 0 on Linux.
  EXPECT_EQ(WEXITSTATUS(status), 130);
  EXPECT_NE(ReadFile(out).find("1000.0"), std::string::npos);
}

}  // namespace
}  // namespace korrimet
