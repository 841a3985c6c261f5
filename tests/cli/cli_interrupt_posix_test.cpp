// Ctrl+C at the runner's terminal, as a shell delivers it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <thread>

#include "cli/cli_fixture.h"
#include "support/temp_dir.h"

namespace korrimet {
namespace {

using test::ReadFile;
using test::TempDir;

// A terminal's Ctrl+C: SIGINT to the runner's process group, not to the engine's.
class InterruptTest : public CliTest {
 protected:
  // Starts the runner in the background and returns once its engine has begun, so that a signal
  // sent next meets a running engine. The log's path is part of the engine's arguments, which is
  // how EngineAlive recognises it.
  void Start(const std::string& engineArgs, bool warmup = false) {
    dir.Engine("a", engineArgs + " --log '" + dir.File("log") + "'");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string out = dir.File("out.txt");
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const std::string err = dir.File("err.txt");
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // The relative names "a" and run.json are looked up from the test folder.
    posix_spawn_file_actions_addchdir_np(&actions, dir.Path().c_str());
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // Group 0 makes the runner the leader of a new process group whose number is its own pid.
    // kill(-pid) then reaches that group and not the test program.
    posix_spawnattr_setpgroup(&attr, 0);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    std::vector<const char*> argv = {KORRIMET_CLI, "-n", "100", "--json", "run.json", "a"};
    // Position 3 lies just behind "-n 100", so the option does not come between -n and its value.
    if (!warmup) argv.insert(argv.begin() + 3, "--no-warmup");
    argv.push_back(nullptr);
    ASSERT_EQ(
        posix_spawn(&pid, KORRIMET_CLI, &actions, &attr, const_cast<char**>(argv.data()), environ),
        0);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    while (ReadFile(dir.File("log")).empty())
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // The status 130 is 128 plus 2, the number of SIGINT. A runner killed by the signal would give 0
  // here, so 130 shows that it ended by its own exit.
  int Wait() {
    int status = 0;
    waitpid(pid, &status, 0);
    return WEXITSTATUS(status);
  }
  // Whether a process of this test's engine is still alive.
  bool EngineAlive() const {
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
      // The runner's own command line names the engine as "a" and not the log, so it does not
      // match.
      const std::string cmdline = ReadFile(entry.path().string() + "/cmdline");
      if (cmdline.find(dir.File("log")) != std::string::npos) return true;
    }
    return false;
  }
  pid_t pid = 0;
};

TEST_F(InterruptTest, FirstCtrlCLetsTheEngineFinishAndKeepsItsReading) {
  // The engine sleeps 600 ms, so the signal arrives during its first run. "end 1" in the log shows
  // that this run was allowed to finish, and the missing "start 2" that no other followed.
  Start("--perf 1000 --sig 5 --sleep-ms 600");
  kill(-pid, SIGINT);
  EXPECT_EQ(Wait(), 130);
  EXPECT_EQ(ReadFile(dir.File("log")), "start 1\nend 1\n");
  EXPECT_NE(ReadFile(dir.File("out.txt")).find("1000.0"), std::string::npos);
  EXPECT_NE(ReadFile(dir.File("err.txt"))
                .find("Interrupted at round 1 of 100: the table holds the finished runs.\n"),
            std::string::npos)
      << ReadFile(dir.File("err.txt"));
  const auto doc = nlohmann::json::parse(ReadFile(dir.File("run.json")));
  EXPECT_EQ(doc["builds"][0]["readings"].size(), 1u);
  EXPECT_FALSE(doc["complete"]);
}

TEST_F(InterruptTest, CtrlCInTheWarmUpSaysThatNoTestHadRun) {
  // With the warm-up left on, the first engine to write to the log is the warm-up's.
  Start("--perf 1000 --sig 5 --sleep-ms 300", true);
  kill(-pid, SIGINT);
  EXPECT_EQ(Wait(), 130);
  EXPECT_NE(
      ReadFile(dir.File("err.txt")).find("Interrupted during the warm-up: no test had run.\n"),
      std::string::npos)
      << ReadFile(dir.File("err.txt"));
}

TEST_F(InterruptTest, SecondCtrlCEndsTheEngineAtOnce) {
  // The engine would sleep for 20 seconds, so an end within 5 shows that it was stopped and not
  // waited for.
  Start("--perf 1000 --sig 5 --sleep-ms 20000");
  const auto start = std::chrono::steady_clock::now();
  kill(-pid, SIGINT);
  // Two SIGINTs pending at once merge into one, so the pause gives the runner time to take the
  // first.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  kill(-pid, SIGINT);
  EXPECT_EQ(Wait(), 130);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(ReadFile(dir.File("log")), "start 1\n");
  EXPECT_FALSE(EngineAlive());
  EXPECT_NE(ReadFile(dir.File("out.txt")).find("No  Build"), std::string::npos);
  // The run that was cut off left no reading, so the document lists no builds, though it is still
  // written.
  EXPECT_EQ(nlohmann::json::parse(ReadFile(dir.File("run.json")))["builds"].size(), 0u);
}

}  // namespace
}  // namespace korrimet
