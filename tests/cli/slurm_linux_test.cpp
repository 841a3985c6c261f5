// korrimet-cli slurm on the one-node cluster that tools/slurm_cluster.sh starts for these
// tests (SLURM_CONF points at it): submitted, waited for, merged, cancelled and refused.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "support/temp_dir.h"

// Runs the real command-line program against a live Slurm queue and checks its exit status, its
// output and the files it leaves. Most tests go through a shell helper that captures both output
// streams in the test's temporary folder; the interrupt test spawns the program itself because it
// needs the process id. The queue is shared by the tests, so the fixture waits for it to empty
// before each one, and a job left behind would delay or fail the next test. Folder names are given
// relative to the temporary folder, while the checks use full paths.
extern char** environ;

namespace korrimet {
namespace {

using test::ReadFile;
using test::TempDir;

struct Result {
  int status;
  std::string out, err;
};

// Error output is folded into the text, so an squeue that complains counts as a queue that is not
// empty instead of passing for an idle cluster. The header is left out with -h; otherwise the text
// would never be empty.
std::string Queue() {
  std::string text;
  if (FILE* squeue = popen("squeue -h -o '%i %t' 2>&1", "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, squeue)) text += buffer;
    pclose(squeue);
  }
  return text;
}

// Cancelled jobs take a moment to leave the queue.
bool QueueEmptied() {
  // Up to 100 polls with 100 ms between them give the queue about ten seconds plus the time squeue
  // takes. The query after the loop decides the result, so running out of polls gives false.
  for (int i = 0; i < 100 && !Queue().empty(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  return Queue().empty();
}

std::string ShortHostName() {
  // The zeroed buffer and the size less one keep a terminating zero even if the name is cut. A
  // name such as "n1.lan" gives "n1"; without a dot, find returns npos and substr keeps the whole
  // name.
  char name[256] = {};
  gethostname(name, sizeof name - 1);
  const std::string host = name;
  return host.substr(0, host.find('.'));
}

// With exceptions turned off, text that does not parse gives a discarded value, for which
// is_object() is false, so a test can assert on it.
nlohmann::json Json(const std::string& file) {
  return nlohmann::json::parse(ReadFile(file), nullptr, false);
}

class SlurmTest : public testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here keeps the test body from running on top of another test's jobs.
    ASSERT_TRUE(QueueEmptied()) << Queue();
    // Engines that vary a little, each in its own way, so that the runs can be merged.
    a = dir.Engine("a", "--perf 1000 --noise-pct 1 --seed 1 --sig 5");
    b = dir.Engine("b", "--perf 1000 --noise-pct 1 --seed 2 --sig 5");
  }

  // The runner in the test's folder with args after "slurm"; env before it, "PATH=/x" say.
  Result Run(const std::string& args, const std::string& env = "") {
    // The arguments reach the shell unquoted, so callers quote for themselves and may use $(...).
    // The env settings come after the env command: the shell still finds env through its own PATH,
    // and only the program sees a changed one.
    const std::string command = "cd '" + dir.Path() + "' && LC_ALL=C env " + env + " '" +
                                KORRIMET_CLI + "' slurm " + args + " >out.txt 2>err.txt </dev/null";
    const int raw = std::system(command.c_str());
    return {WEXITSTATUS(raw), ReadFile(dir.File("out.txt")), ReadFile(dir.File("err.txt"))};
  }

  // The leading "--" parts the options of slurm from those of each run.
  std::string Runs(const std::string& engines) const {
    return "-- -n 4 --no-warmup -c bench " + engines;
  }

  std::string InRuns(const std::string& name) const { return dir.File("runs/" + name); }

  TempDir dir;
  std::string a, b;
};

TEST_F(SlurmTest, TwoRunsOnOneNodeAreWaitedForAndMergedAsOneMachine) {
  const Result r = Run("--machines 2 --folder runs " + Runs("a b"));
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.err.find("2 runs: 0 pending, 0 running, 2 done"), std::string::npos) << r.err;
  // InRuns("") ends in a slash, which the printed folder does not have, so the last character is
  // cut off.
  EXPECT_NE(r.out.find("Merged 2 of 2 runs into " + InRuns("").substr(0, InRuns("").size() - 1)),
            std::string::npos)
      << r.out;
  // The node that run 0 recorded is the yardstick for both runs in the loop below.
  const std::string node = Json(InRuns("run-0.json"))["machine"]["node"].get<std::string>();
  EXPECT_NE(r.out.find("Merged 2 runs on 1 machine"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("2 runs on node " + node + " counted as one machine"), std::string::npos)
      << r.out;
  const std::string job = ReadFile(InRuns("slurm-jobs"));
  for (int task : {0, 1}) {
    const nlohmann::json doc = Json(InRuns("run-" + std::to_string(task) + ".json"));
    ASSERT_TRUE(doc.is_object()) << task;
    EXPECT_EQ(doc["machine"]["node"], node);
    // rfind from position 0 is a test for a prefix: the recorded node may be longer than the short
    // host name but must begin with it.
    EXPECT_EQ(node.rfind(ShortHostName(), 0), 0u) << node;
    EXPECT_EQ(doc["machine"]["slurm_task"], task);
    EXPECT_NE(job.find("array " + std::to_string(doc["machine"]["slurm_job"].get<long>())),
              std::string::npos);
    EXPECT_EQ(ReadFile(InRuns("run-" + std::to_string(task) + ".status")),
              "0 " + ShortHostName() + "\n");
  }
  for (const char* file : {"run.sh", "merge.sh", "merged.json", "merged.md", "merged.txt"})
    EXPECT_TRUE(std::filesystem::is_regular_file(InRuns(file))) << file;
  // The program prints one line before the merge's text; what follows that line must equal the
  // saved file exactly.
  EXPECT_EQ(ReadFile(InRuns("merged.txt")), r.out.substr(r.out.find('\n') + 1));
  int journals = 0;
  for (const auto& entry : std::filesystem::directory_iterator(InRuns("")))
    journals += entry.path().extension() == ".jsonl";
  EXPECT_EQ(journals, 2) << "each run keeps its journal in the folder";
}

// The engine fails in the second task only: that run is named with its node and its log,
// and the merge goes on with the first.
TEST_F(SlurmTest, FailedRunIsNamedAndTheOthersMerged) {
  // The array's tasks are numbered from 0, so the substitution adds the failing options in task 1
  // and expands to nothing in task 0.
  test::ScriptEngine(dir.File("c"),
                     "$( [ \"$SLURM_ARRAY_TASK_ID\" = 1 ] && echo --raw broken --exit 3 ) "
                     "--perf 1000 --noise-pct 1 --seed 3 --sig 5");
  const Result r = Run("--machines 2 --folder runs " + Runs("a c"));
  // One failed run makes the exit status 1 even though a merge is still made.
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_NE(r.out.find("Run 1 failed on node " + ShortHostName() + " (exit status "),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("    build 2, test 1: the engine exited with status 3"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("Merged 1 of 2 runs"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("Run 0 "), std::string::npos) << r.out;
}

TEST_F(SlurmTest, NoWaitThenCollect) {
  const Result submitted = Run("--machines 1 --folder runs --no-wait " + Runs("a b"));
  ASSERT_EQ(submitted.status, 0) << submitted.err;
  EXPECT_NE(submitted.out.find("korrimet-cli slurm --collect '" +
                               InRuns("").substr(0, InRuns("").size() - 1) + "'"),
            std::string::npos)
      << submitted.out;
  // With --no-wait the jobs are still queued or running at this point; collecting before they
  // leave the queue could find the results incomplete.
  ASSERT_TRUE(QueueEmptied()) << Queue();
  const Result collected = Run("--collect runs");
  EXPECT_EQ(collected.status, 0) << collected.err;
  EXPECT_NE(collected.out.find("Merged 1 of 1 runs"), std::string::npos) << collected.out;
  EXPECT_EQ(collected.out, ReadFile(InRuns("merged.txt")));

  // Without the merging job's text, what is there is merged anew, and kept.
  std::filesystem::remove(InRuns("merged.txt"));
  const Result again = Run("--collect runs");
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_NE(again.out.find("Merged 1 of 1 runs into runs.\n"), std::string::npos) << again.out;
  EXPECT_EQ(again.out, ReadFile(InRuns("merged.txt")));
  // The test's own folder exists but is not a folder of runs, which is refused as bad input with
  // status 2.
  const Result nothing = Run("--collect .");
  EXPECT_EQ(nothing.status, 2);
  EXPECT_NE(nothing.err.find("holds no runs of korrimet-cli slurm"), std::string::npos);
}

// Quotes, blanks and "%" (sbatch's file name patterns) reach the scripts as they are.
TEST_F(SlurmTest, FolderOfAnyName) {
  // The double quotes are for the shell in Run, which would otherwise split the name at its blanks
  // and trip over the apostrophe.
  const Result r = Run("--machines 1 --folder \"it's 100% a b\" " + Runs("a b"));
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  for (const char* file : {"run-0.json", "run-0.log", "run-0.status", "merged.txt"})
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.File("it's 100% a b/") + file)) << file;
}

TEST_F(SlurmTest, CtrlCCancelsTheJobs) {
  dir.Engine("slow", "--perf 1000 --sig 5 --sleep-ms 3000");
  const std::string cli = KORRIMET_CLI;
  std::vector<std::string> args{
      cli,  "slurm", "--machines", "2",           "--folder",      dir.File("runs"),
      "--", "-n",    "4",          "--no-warmup", dir.File("slow")};
  // The pointers lead into the strings of args, so args must not change until the spawn is done.
  // posix_spawn needs the closing null pointer.
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Both streams go to files because the progress on standard error is polled while the program is
  // still running.
  posix_spawn_file_actions_addopen(&actions, 1, dir.File("out.txt").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, dir.File("err.txt").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, cli.c_str(), &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  // Once the first run is running.
  for (int i = 0; i < 200 && ReadFile(dir.File("err.txt")).find("1 running") == std::string::npos;
       ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // The wait above gives up after 200 polls of 50 ms, about ten seconds, and the signal is sent
  // regardless; the check for "1 running" below then tells that the run never started.
  kill(pid, SIGINT);
  int status = 0;
  waitpid(pid, &status, 0);
  // 130 is 128 plus SIGINT's number 2, returned by the program itself. Had the signal killed it,
  // WEXITSTATUS would give 0.
  EXPECT_EQ(WEXITSTATUS(status), 130);
  const std::string err = ReadFile(dir.File("err.txt"));
  EXPECT_NE(err.find("1 running"), std::string::npos) << err;
  EXPECT_NE(err.find("Interrupted: asked Slurm to cancel jobs "), std::string::npos) << err;
  EXPECT_TRUE(QueueEmptied()) << Queue();
}

// One refused call: the text after "slurm", the settings for env, and a part of the message
// expected on standard error.
struct BadInput {
  const char* args;
  const char* env;
  const char* message;
};

// Refused with exit status 2, with nothing left in the queue and the folder not made (or
// gone again when sbatch refused the jobs).
TEST_F(SlurmTest, BadInputIsRefused) {
  std::filesystem::create_directory(dir.File("full"));
  std::ofstream(dir.File("full/x")) << "x";
  // The counts 0 and 1001 are both refused. The printf case puts a real line break into the value
  // of --time, and the last case has no "--" and so no run options.
  const BadInput cases[] = {
      {"--machines 2 --folder runs -- -n 4 a b", "PATH=/nowhere",
       "korrimet-cli slurm needs Slurm's sbatch on PATH\n"},
      {"--machines 2 --folder runs --partition nosuch -- -n 4 a b", "", "invalid partition"},
      // sbatch's own words for a constraint that no node has
      {"--machines 2 --folder runs --constraint nosuch -- -n 4 a b", "", "Invalid feature"},
      {"--machines 0 --folder runs -- -n 4 a b", "", "--machines"},
      {"--machines 1001 --folder runs -- -n 4 a b", "", "--machines"},
      {"--machines 2 --folder full -- -n 4 a b", "", "exists and is not an empty folder"},
      {"--machines 2 --folder runs -- -n 0 a b", "", "--tests"},
      {"--machines 2 --folder runs -- -n 4 --cpu x a b", "", "--cpu"},
      {"--machines 2 --folder runs -- -n 4 --json x.json a b", "",
       "each run writes its document into the folder"},
      {"--machines 2 --folder runs --time \"$(printf '1\\n2')\" -- -n 4 a b", "", "line break"},
      {"--machines 2 --folder runs", "", "run options"},
  };
  for (const BadInput& c : cases) {
    const Result r = Run(c.args, c.env);
    EXPECT_EQ(r.status, 2) << c.args << "\n" << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << "\n" << r.err;
    // The queue is asked once, without waiting, so a job that was submitted and is still leaving
    // would show.
    EXPECT_TRUE(Queue().empty()) << c.args << "\n" << Queue();
    // This also lets the cases share one temporary folder: each starts without "runs".
    EXPECT_FALSE(std::filesystem::exists(dir.File("runs"))) << c.args;
  }
}

}  // namespace
}  // namespace korrimet
