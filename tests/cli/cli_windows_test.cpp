// The headless runner on Windows as a black box: exit codes, streams and texts.
#include <windows.h>
// After windows.h.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_dir.h"
#include "text/utf8_path.h"
#include "text/wide_text.h"

namespace korrimet {
namespace {

using test::ReadFile;
using test::TempDir;

// Starts the runner with CreateProcessW in the test's folder, sends its two streams to files and
// returns them with the exit code as one Result. Text is UTF-8 in the tests and widened on its way
// to Windows, which is what the cases with unusual names exercise. Engines are created by a bare
// name but passed to the runner with .cmd. Expected text read back from the runner has CR LF line
// ends.
struct Result {
  DWORD status;
  std::string out, err;
};

// Made absolute while the working directory is the build's, whose drive it then names.
const std::filesystem::path kCli = std::filesystem::absolute(Utf8Path(KORRIMET_CLI));

class CliTest : public testing::Test {
 protected:
  // The child can use a handle only if it is marked inheritable, as here, and CreateProcessW is
  // told to pass handles on. CREATE_ALWAYS empties the file, so each Run returns its own output
  // alone.
  HANDLE Output(const char* name) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    return CreateFileW(Utf8Path(dir.File(name)).c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                       CREATE_ALWAYS, 0, nullptr);
  }

  // Runs the runner in the test's folder with args as its command line.
  Result Run(const std::string& args) {
    // The quotes keep a path with spaces in one piece, as the program is taken from the command
    // line itself. The string must be a modifiable one, because CreateProcessW may write to it.
    std::wstring line = L"\"" + kCli.wstring() + L"\" " + Widen(args);
    const HANDLE out = Output("out.txt"), err = Output("err.txt");
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    // Without this flag the two handles below would be ignored.
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    const std::wstring folder = Utf8Path(dir.Path()).wstring();
    const bool started = CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                        folder.c_str(), &startup, &process);
    // The child has its own copies by now; these are closed whether or not it started.
    CloseHandle(out);
    CloseHandle(err);
    EXPECT_TRUE(started);
    DWORD status = 0;
    if (started) {
      // Before the process has ended, GetExitCodeProcess would report it as still active instead
      // of giving its status.
      WaitForSingleObject(process.hProcess, INFINITE);
      GetExitCodeProcess(process.hProcess, &status);
      CloseHandle(process.hThread);
      CloseHandle(process.hProcess);
    }
    return {status, ReadFile(dir.File("out.txt")), ReadFile(dir.File("err.txt"))};
  }

  TempDir dir;
};

TEST_F(CliTest, VersionAndHelpWithoutThePictures) {
  const Result version = Run("--version");
  EXPECT_EQ(version.status, 0u);
  EXPECT_EQ(version.out, "korrimet-cli " KORRIMET_VERSION "\r\n");  // standard output is text
  const Result help = Run("--help");
  EXPECT_EQ(help.status, 0u);
  EXPECT_NE(help.out.find("a second Ctrl+C ends the engine at once"), std::string::npos);
  EXPECT_EQ(help.out.find("--image"), std::string::npos) << help.out;
  EXPECT_EQ(help.out.find("--chart"), std::string::npos);
  // The option missing from the help is refused as a usage error as well.
  EXPECT_EQ(Run("--image x.jpg -n 3 a b").status, 2u);
}

TEST_F(CliTest, SlurmIsRefused) {
  const Result r = Run("slurm --machines 2 -- -n 3 a.cmd b.cmd");
  EXPECT_EQ(r.status, 2u);
  EXPECT_NE(r.err.find("Slurm runs on Linux"), std::string::npos) << r.err;
}

// The names reach the runner as UTF-16, whatever the system's code page.
TEST_F(CliTest, CompleteRunOfEnginesWithAnyNames) {
  dir.Engine("base", "--perf 100,110,120 --sig 20000");
  dir.Engine("K\xC3\xB6nig \xE2\x99\x9E", "--perf 200,210,220 --sig 20000");
  // The name holds a space, so it needs quotes in the command line. The means to find are 110.0
  // and 210.0, the middle values of the two lists.
  const Result r = Run("-n 3 --no-warmup base.cmd \"K\xC3\xB6nig \xE2\x99\x9E.cmd\"");
  EXPECT_EQ(r.status, 0u) << r.err;
  EXPECT_NE(r.out.find(" " + dir.File("base.cmd") + " "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(dir.File("K\xC3\xB6nig \xE2\x99\x9E.cmd")), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("110.0"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("210.0"), std::string::npos);
  EXPECT_NE(r.out.find("Running In VM: Yes"), std::string::npos) << r.out;  // under Wine
  EXPECT_NE(ReadFile(dir.File("BuildScores.CSV")).find("\r\n2,"), std::string::npos);
}

TEST_F(CliTest, MissingEngineAndCrashingEngine) {
  dir.Engine("a", "--perf 100 --sig 1");
  const Result missing = Run("a.cmd nowhere.exe");
  EXPECT_EQ(missing.status, 3u);
  // Standard error is compared whole: only the missing build is named, and its lines end in CR LF
  // too.
  EXPECT_EQ(missing.err,
            "Not all build(s) could be found.\r\nbuild 2: nowhere.exe: no such file\r\n");
  // A quote in the command line is refused before anything runs.
  const Result quoted = Run("-c \"bench \\\"x\\\"\" a.cmd");
  EXPECT_EQ(quoted.status, 2u);
  EXPECT_NE(quoted.err.find("-c: the command line must hold no '\"' on Windows"), std::string::npos)
      << quoted.err;
  // Neither of the two refused calls has started the engine that was in order.
  EXPECT_EQ(dir.Runs("a"), 0);
  dir.Engine("crash", "--perf 100 --sig 1 --crash-at 2");
  const Result crashed = Run("-n 3 --no-warmup a.cmd crash.cmd");
  EXPECT_EQ(crashed.status, 1u);
  // The failing run is named by build and test: crash is the second build and fails in its second
  // run, while a.cmd goes through.
  EXPECT_NE(crashed.err.find("build 2, test 2: the engine ended with exception 0xC0000005"),
            std::string::npos)
      << crashed.err;
}

// Baselines live under %LOCALAPPDATA%, and any name reaches the merge as it stands.
TEST_F(CliTest, BaselinesAndMergeWithAnyNames) {
  const std::string local = dir.File("Donn\xC3\xA9es \xE2\x99\x9E");
  // The runner gets a copy of this process's environment, so the variable has to be set here
  // before the first Run.
  ASSERT_TRUE(SetEnvironmentVariableW(L"LOCALAPPDATA", Widen(local).c_str()));
  // Two commands of three tests each use up the six values. Both halves have the mean 1000, so the
  // engine is as fast in the comparison as in the baseline.
  dir.Engine("a", "--perf 1000,1010,990,1000,1010,990 --sig 20000");
  dir.Engine("b", "--perf 1100,1110,1090,1100,1110,1090 --sig 20000");
  const Result saved = Run("-n 3 --no-warmup --save-baseline base a.cmd b.cmd");
  EXPECT_EQ(saved.status, 0u) << saved.err;
  EXPECT_NE(ReadFile(local + "\\korrimet\\baselines\\base.json").find("\"schema\": 2"),
            std::string::npos);
  const Result compared = Run("-n 3 --no-warmup --baseline base a.cmd b.cmd");
  EXPECT_EQ(compared.status, 0u) << compared.err;
  // b.cmd is matched with its own entry in the baseline, the second build there.
  EXPECT_NE(compared.out.find("(its build 2, the same file)"), std::string::npos) << compared.out;

  // This path goes into the command line without quotes, so it must hold no spaces.
  const std::string fixtures = FIXTURES "/merge/";
  std::filesystem::copy_file(Utf8Path(fixtures + "a.json"), Utf8Path(dir.File("K\xC3\xB6ln.json")));
  const Result merged = Run("merge K\xC3\xB6ln.json " + fixtures + "b.json");
  EXPECT_EQ(merged.status, 0u) << merged.err;
  EXPECT_NE(merged.out.find("(K\xC3\xB6ln.json)"), std::string::npos) << merged.out;
}

}  // namespace
}  // namespace korrimet
