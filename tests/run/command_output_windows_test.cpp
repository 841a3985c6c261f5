/*
 * Checks how engines are run through cmd.exe: how EngineCommand quotes a path, what
 * GetCommandOutput reports, how a RunningCommand is killed from another thread, and how CrashCause
 * words an exit code. The quoting is checked first as text and then by running fake engines whose
 * paths hold cmd.exe's special characters. Injected commands would make directories in the
 * temporary working directory, where the tests look for them.
 */
#include <windows.h>
// After windows.h.
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "run/command_output.h"
#include "run/engine_command.h"
#include "support/temp_dir.h"
#include "text/utf8_path.h"

namespace korrimet {
namespace {

using test::ScriptEngine;
using test::TempDir;

bool Exists(const std::string& path) {
  return std::filesystem::exists(Utf8Path(path));
}

TEST(EngineCommand, DoublyQuotedPathWithEachPercentSignMadeLiteral) {
  // cmd.exe strips the first and the last quote of the line, which leaves the path its own pair.
  EXPECT_EQ(EngineCommand("C:\\a b\\sf.exe", "bench 16 > x"),
            "\"\"C:\\a b\\sf.exe\"\" bench 16 > x");
  EXPECT_EQ(EngineCommand("C:\\e\\sf.exe", ""), "\"\"C:\\e\\sf.exe\"\" ");
  // %cd:~,% is a substring of no length and expands to nothing. Placed after each percent sign, it
  // keeps the text between two of them from being read as a variable name.
  EXPECT_EQ(EngineCommand("C:\\100%\\sf.exe", "bench"), "\"\"C:\\100%%cd:~,%\\sf.exe\"\" bench");
  EXPECT_EQ(EngineCommand("sf.exe", "bench"), "\"\".\\sf.exe\"\" bench");
  // A quote in the command line would take the place of the stripped ones.
  EXPECT_EQ(RefusedCommandLine("bench 16 > x"), "");
  EXPECT_NE(RefusedCommandLine("bench \"x\""), "");
}

// cmd.exe gives & | ^ < > ( ) a meaning outside quotes, and %NAME% one everywhere. Q holds
// a quote, so an expanded %Q% would end the quoted path and run what follows. | < > cannot
// be in a Windows file name, but a path given may still hold them.
TEST(GetCommandOutput, HostilePathRunsOnlyTheNamedFile) {
  TempDir dir;
  SetEnvironmentVariableW(L"Q", L"\"");
  const std::string names[] = {"a&mkdir pwned1", "b^&mkdir pwned2", "c%Q%&mkdir pwned3%Q%",
                               "d%PATH%",        "e(f)!g;h,i=j",    "K\xC3\xB6nig \xE2\x99\x9E"};
  for (const std::string& name : names) {
    std::filesystem::create_directory(Utf8Path(dir.File(name)));
    const std::string engine = ScriptEngine(dir.File(name) + "\\it's an engine", "");
    const std::string out = GetCommandOutput(EngineCommand(engine, "--perf 42"), dir.Path()).output;
    EXPECT_NE(out.find("Nodes/second    : 42"), std::string::npos) << name << ": " << out;
  }
  // No file can be created under this name, so only the command is run: it has to fail, and the
  // part after the | must not make pwned4.
  const CommandResult impossible =
      GetCommandOutput(EngineCommand(dir.File("x|mkdir pwned4") + "\\e.cmd", ""), dir.Path());
  EXPECT_NE(impossible.end.code, 0);
  // The variable belongs to the whole process, so it is removed before later tests start shells
  // that would inherit it.
  SetEnvironmentVariableW(L"Q", nullptr);
  for (const char* file : {"pwned1", "pwned2", "pwned3", "pwned4"})
    EXPECT_FALSE(Exists(dir.File(file))) << file;
}

TEST(GetCommandOutput, BarePathRunsTheFileInTheWorkingDirectory) {
  TempDir dir;
  // dir is a cmd.exe builtin too, so the engine's number shows that the file was run.
  ScriptEngine(dir.File("dir"), "--perf 9");
  const std::string out = GetCommandOutput(EngineCommand("dir.cmd", ""), dir.Path()).output;
  EXPECT_NE(out.find("Nodes/second    : 9"), std::string::npos) << out;
}

TEST(GetCommandOutput, ExitCodesPassThroughAndAnUnstartableShellGivesNothing) {
  TempDir dir;
  const std::string engine = ScriptEngine(dir.File("e"), "--exit 7");
  EXPECT_EQ(GetCommandOutput(EngineCommand(engine, ""), dir.Path()).end.code, 7);
  const CommandResult missing =
      GetCommandOutput(EngineCommand(dir.File("missing.exe"), ""), dir.Path());
  EXPECT_EQ(missing.end.kind, ProcessEnd::Kind::kExited);
  // Only a failure is asked for here, not a particular code.
  EXPECT_NE(missing.end.code, 0);
  const CommandResult unstarted = GetCommandOutput("echo hi", dir.File("no such dir"));
  EXPECT_EQ(unstarted.output, "");
  EXPECT_EQ(unstarted.end.kind, ProcessEnd::Kind::kNotStarted);
  EXPECT_FALSE(unstarted.end.error.empty());
}

TEST(RunningCommand, KillEndsTheWholeTreeAtOnce) {
  TempDir dir;
  const std::string engine = ScriptEngine(dir.File("e"), "--grandchild-ms 60000 --sleep-ms 60000");
  RunningCommand running;
  // GetCommandOutput blocks this thread until the command ends, so the kill has to come from
  // another one. The half second lets the engine and its grandchild start first.
  std::thread killer([&] {
    Sleep(500);
    running.Kill();
  });
  const CommandResult killed = GetCommandOutput(EngineCommand(engine, ""), dir.Path(), &running);
  killer.join();
  EXPECT_EQ(killed.output.find("grandchild done"), std::string::npos);
  EXPECT_EQ(killed.end.code, 1);
}

TEST(CrashCause, NamesTheExceptionThatEndedTheEngine) {
  // These codes are above INT_MAX, and the cast stores them as negative numbers: 0xC0000005
  // becomes -1073741819. CrashCause has to print the unsigned form again.
  const auto exited = [](unsigned code) {
    return ProcessEnd{ProcessEnd::Kind::kExited, static_cast<int>(code), ""};
  };
  EXPECT_EQ(CrashCause(exited(0xC0000005u)),
            "the engine ended with exception 0xC0000005 (access violation)");
  EXPECT_EQ(CrashCause(exited(0xC0000135u)),
            "the engine ended with exception 0xC0000135 (a DLL it needs was not found)");
  // An exception without a known description is named by its number alone.
  EXPECT_EQ(CrashCause(exited(0xE06D7363u)), "the engine ended with exception 0xE06D7363");
  EXPECT_EQ(CrashCause(exited(3)), "");
  EXPECT_EQ(CrashCause(exited(0x80000003u)), "");  // a warning status, not an error
}

}  // namespace
}  // namespace korrimet
