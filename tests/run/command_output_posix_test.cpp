#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "run/command_output.h"
#include "run/engine_command.h"
#include "support/temp_dir.h"

namespace korrimet {
namespace {

using test::ScriptEngine;
using test::TempDir;

// Plain words run with exec, which the shell expands the same; anything the shell would
// run after the engine, or around it, keeps the shell waiting.
TEST(EngineCommand, QuotesThePathAsOneShellWordAndKeepsTheCommandLine) {
  EXPECT_EQ(EngineCommand("/it's", ""), "exec '/it'\\''s' ");
  EXPECT_EQ(EngineCommand("sf", "bench 16 1 *.epd ~/x a=b # c"),
            "exec './sf' bench 16 1 *.epd ~/x a=b # c");
  for (const char* line : {"bench 16 > x", "bench | tee x", "bench; echo", "bench && echo",
                           "bench &", "bench $X", "bench `x`", "(bench)", "bench 'a;b'",
                           "bench \"a\"", "bench \\;", "bench\necho", "bench < x"})
    EXPECT_EQ(EngineCommand("/e", line), std::string("'/e' ") + line) << line;
}

// With exec, no shell stays between the tool and the engine.
TEST(GetCommandOutput, APlainCommandLineRunsTheEngineInTheShellsPlace) {
  const std::string stat =
      GetCommandOutput(EngineCommand("/bin/cat", "/proc/self/stat"), "").output;
  const std::size_t nameEnd = stat.rfind(')');
  ASSERT_NE(nameEnd, std::string::npos) << stat;
  const int parent = std::stoi(stat.substr(stat.find(' ', nameEnd + 2) + 1));
  EXPECT_EQ(parent, ::getpid()) << stat;
  const std::string after = GetCommandOutput(EngineCommand("/bin/echo", "a; echo b"), "").output;
  EXPECT_EQ(after, "a\nb\n");
}

// Whatever the path holds, the shell runs the named file and nothing else.
TEST(GetCommandOutput, HostilePathRunsOnlyTheNamedFile) {
  TempDir dir;
  const std::string name = "we ird\"'$(touch pwned1);`touch pwned2`; touch pwned3\n\xC3\xA9";
  std::filesystem::create_directory(dir.File(name));
  const std::string engine = ScriptEngine(dir.File(name) + "/it's an engine", "");
  const std::string out = GetCommandOutput(EngineCommand(engine, "--perf 42"), dir.Path()).output;
  EXPECT_NE(out.find("Nodes/second    : 42"), std::string::npos) << out;
  // A touch that got through would create its file in the working directory, which is dir.
  for (const char* file : {"pwned1", "pwned2", "pwned3"})
    EXPECT_FALSE(std::filesystem::exists(dir.File(file))) << file;
}

TEST(GetCommandOutput, BarePathRunsTheFileInTheWorkingDirectory) {
  TempDir dir;
  // true is also a shell builtin, which would print nothing; the ./ prefix makes the shell run the
  // file.
  ScriptEngine(dir.File("true"), "--perf 9");
  const std::string out = GetCommandOutput(EngineCommand("true", ""), dir.Path()).output;
  EXPECT_NE(out.find("Nodes/second    : 9"), std::string::npos) << out;
}

TEST(GetCommandOutput, ShellErrorsAreCapturedAndAnUnstartableShellGivesNothing) {
  TempDir dir;
  const CommandResult missing =
      GetCommandOutput(EngineCommand(dir.File("missing"), ""), dir.Path());
  EXPECT_NE(missing.output.find("missing"), std::string::npos);
  EXPECT_EQ(missing.end.kind, ProcessEnd::Kind::kExited);
  // The shell itself did start, and 127 is its status for a command it cannot find.
  EXPECT_EQ(missing.end.code, 127);
  const CommandResult unstarted = GetCommandOutput("echo hi", dir.File("no such dir"));
  EXPECT_EQ(unstarted.output, "");
  EXPECT_EQ(unstarted.end.kind, ProcessEnd::Kind::kNotStarted);
  EXPECT_EQ(unstarted.end.error, "No such file or directory");
}

// The engine starts as a fresh program would, whatever the tool ignores or blocks.
TEST(GetCommandOutput, TheEngineIgnoresAndBlocksNoSignal) {
  struct sigaction ignore {
  }, oldUsr1{}, oldTtou{};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGUSR1, &ignore, &oldUsr1);
  sigaction(SIGTTOU, &ignore, &oldTtou);
  sigset_t blocked, oldMask;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGUSR2);
  pthread_sigmask(SIG_BLOCK, &blocked, &oldMask);
  const std::string out = GetCommandOutput("cat /proc/self/status", "").output;
  pthread_sigmask(SIG_SETMASK, &oldMask, nullptr);
  sigaction(SIGUSR1, &oldUsr1, nullptr);
  sigaction(SIGTTOU, &oldTtou, nullptr);
  // The masks of /proc/self/status in hexadecimal, bit n - 1 for signal n. The C library
  // keeps its two internal signals (32 and 33) ignored in every program it starts.
  const auto mask = [&](const std::string& name) {
    const auto at = out.find("\n" + name + ":\t");
    EXPECT_NE(at, std::string::npos) << out;
    return std::stoull(out.substr(at + name.size() + 3, 16), nullptr, 16);
  };
  EXPECT_EQ(mask("SigBlk"), 0u);
  EXPECT_EQ(mask("SigIgn") & ~(3ull << 31), 0u);
}

// A terminal would stop the engine's process group at its first read: it reads /dev/null.
TEST(GetCommandOutput, TheEngineReadsNoTerminal) {
  const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  ASSERT_EQ(::grantpt(terminal), 0);
  ASSERT_EQ(::unlockpt(terminal), 0);
  const int side = ::open(::ptsname(terminal), O_RDWR | O_NOCTTY);
  ASSERT_GE(side, 0);
  const int input = ::dup(STDIN_FILENO);
  ::dup2(side, STDIN_FILENO);
  const std::string out = GetCommandOutput("readlink /proc/self/fd/0", "").output;
  ::dup2(input, STDIN_FILENO);
  for (const int fd : {input, side, terminal}) ::close(fd);
  EXPECT_EQ(out, "/dev/null\n");
}

// A tool started with its own streams closed gets the pipe on them: both must still reach
// the engine, not be closed when the shell starts.
TEST(GetCommandOutput, BothStreamsReachTheEngineWhenTheToolHasNoneOfItsOwn) {
  const int out = ::dup(STDOUT_FILENO), err = ::dup(STDERR_FILENO);
  ::close(STDOUT_FILENO);
  ::close(STDERR_FILENO);
  const std::string text = GetCommandOutput("echo out; echo err >&2", "").output;
  ::dup2(out, STDOUT_FILENO);
  ::dup2(err, STDERR_FILENO);
  ::close(out);
  ::close(err);
  EXPECT_EQ(text, "out\nerr\n");
}

}  // namespace
}  // namespace korrimet
