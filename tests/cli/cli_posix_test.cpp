// The headless runner as a black box: exit codes, streams and texts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "cli/cli_fixture.h"
#include "support/temp_dir.h"

namespace korrimet {
namespace {

using test::ReadFile;
using test::TempDir;

// Runs the command-line runner on engines that dir.Engine writes into the test's folder, and
// checks the exit status, both streams and the files left behind. A typical case gives its engines
// a list of readings, calls Run with one argument string and asks dir.Runs how often an engine was
// started. The statuses tell the outcomes apart: 0 complete, 1 failed run, 2 usage, 3 an engine
// that cannot run, 4 an error in the figures, 5 a changed signature, 6 a results file that could
// not be written. The last test needs no engine: it compares the manual pages with the README.
TEST_F(CliTest, UsageErrorsExitWithTwo) {
  EXPECT_EQ(Run("").status, 2);
  // No engine x exists, so status 2 rather than 3 shows that the options are judged before the
  // engines are looked up. Together with the -n 1 of a later test, 0 fixes the lower bound at 1.
  EXPECT_EQ(Run("-n 0 x").status, 2);
  EXPECT_EQ(Run("-n 1001 x").status, 2);
  // Twelve names are too many, and this too is found before the missing files are.
  EXPECT_EQ(Run("a b c d e f g h i j k l").status, 2);
}

TEST_F(CliTest, VersionAndHelp) {
  const Result version = Run("--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "korrimet-cli " KORRIMET_VERSION "\n");
  const Result help = Run("--help");
  EXPECT_EQ(help.status, 0);
  // rfind with position 0 can match only at the very start, so this reads as "begins with".
  EXPECT_EQ(help.out.rfind("korrimet-cli " KORRIMET_VERSION ": ", 0), 0u) << help.out;
  EXPECT_NE(help.out.find("a second Ctrl+C ends the engine at once"), std::string::npos);
}

// Each engine that cannot run is named with its reason, and nothing runs.
TEST_F(CliTest, EnginesThatCannotRunAreNamedBeforeTheRun) {
  // This engine could run, so its count of 0 at the end shows that one bad neighbour holds back
  // the good ones too.
  dir.Engine("a", "--perf 1");
  std::filesystem::create_directory(dir.File("folder"));
  // The stream is a temporary: the file is written and closed when this statement ends, before the
  // first Run.
  std::ofstream(dir.File("plain")) << "#!/bin/sh\n";  // no execute permission
  const struct {
    const char* args;
    const char* err;
  } cases[] = {
      {"a nowhere", "Not all build(s) could be found.\nbuild 2: nowhere: no such file\n"},
      {"a folder", "build 2: folder: a folder, not a program\n"},
      {"plain a", "build 1: plain: not executable (no permission to run it)\n"},
      {"nowhere folder",
       "Not all build(s) could be found.\nbuild 1: nowhere: no such file\n"
       "build 2: folder: a folder, not a program\n"},
  };
  for (const auto& c : cases) {
    const Result r = Run(c.args);
    EXPECT_EQ(r.status, 3) << c.args;
    // Compared whole, not searched. The headline about builds not found belongs to a missing file,
    // so a folder or a file without permission must appear without it. The numbers are positions
    // on the command line: in "plain a" the bad one is build 1.
    EXPECT_EQ(r.err, c.err);
  }
  EXPECT_EQ(dir.Runs("a"), 0);
}

// A wrong token is found in the first warm-up run, not after the whole warm-up, and the
// engine's last lines show what it printed instead.
TEST_F(CliTest, AWrongTokenEndsTheRunInTheFirstWarmupRun) {
  dir.Engine("a", "--perf 1000 --sig 5");
  const Result r = Run("-n 3 --perf-token 'NPS:' a");
  EXPECT_EQ(r.status, 1);
  // Warm-up is on here and -n asks for three tests, so a single start means that the first output
  // without the token ended everything.
  EXPECT_EQ(dir.Runs("a"), 1);
  EXPECT_NE(r.err.find("Failed to find performance data or signature in program output\n"
                       "build 1, warm-up: the engine printed no \"NPS:\"\n"
                       "The engine's last output lines:\n"
                       "  ===========================\n"
                       "  Total time (ms) : 247\n"
                       "  Nodes searched  : 5\n"
                       "  Nodes/second    : 1000\n"),
            std::string::npos)
      << r.err;
}

// With --verify a changed signature is a warning naming the build and what it printed, and
// an exit status of its own.
TEST_F(CliTest, ChangedSignaturesAreNamedAndExitWithFive) {
  dir.Engine("a", "--perf 1000 --sig 5");
  // Each run takes the next value of the list, so the third run of b prints 6 and the fourth is
  // back at 5. The warning gives each distinct value once, "5, 6", even though the last signature
  // equals the first.
  dir.Engine("b", "--perf 1000 --sig 5,5,6,5");
  const Result r = Run("-n 4 --no-warmup --verify a b");
  EXPECT_EQ(r.status, 5) << r.err;
  EXPECT_NE(r.err.find("Warning: the signature changed during the run (--verify):\n"
                       "  build 2 (" +
                       dir.File("b") + "): 5, 6\n"),
            std::string::npos)
      << r.err;
  // The same engine may be given twice. Its one signature never changes, so --verify alone does
  // not alter the status.
  EXPECT_EQ(Run("-n 4 --no-warmup --verify a a").status, 0);
  EXPECT_NE(Run("--help").out.find("5 a signature changed (--verify)"), std::string::npos);
}

TEST_F(CliTest, CompleteRunPrintsTheTable) {
  // With no warm-up run to use up a value, the three tests read exactly these: (1000 + 1100 +
  // 1200) / 3 gives the 1100.0 looked for below, and the second engine's mean is 2100.0.
  dir.Engine("base", "--perf 1000,1100,1200 --sig 20000");
  dir.Engine("new build", "--perf 2000,2100,2200 --sig 20000");
  const Result r = Run("-n 3 --no-warmup ./base 'new build'");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err.rfind("Warning: you have disabled CPU warmup.", 0), 0u) << r.err;
  EXPECT_EQ(r.err.find("Do you want"), std::string::npos);
  EXPECT_NE(r.out.find(" " + dir.File("base") + " "), std::string::npos) << r.out;  // no "/./"
  // Progress and warnings go to standard error, the table and the report to standard output, so
  // the output can be redirected without them.
  EXPECT_NE(r.err.find("test 3/3  build 2/2"), std::string::npos) << r.err;
  EXPECT_NE(r.out.find("No  Build"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Avg Time/run"), std::string::npos);
  EXPECT_NE(r.out.find("/new build"), std::string::npos);
  EXPECT_NE(r.out.find("1100.0"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("2100.0"), std::string::npos);
  EXPECT_NE(r.out.find("Engine# (NPS)"), std::string::npos);  // the report follows the table
  EXPECT_NE(r.out.find("2  (2100.0"), std::string::npos) << r.out;
  // The results file ends its lines with CR LF on this platform too; the match is a row that
  // begins with build number 2.
  EXPECT_NE(ReadFile(dir.File("BuildScores.CSV")).find("\r\n2,"), std::string::npos);
}

TEST_F(CliTest, ReportNeedsThreeTestsAndCanBeTurnedOff) {
  dir.Engine("a", "--perf 1000 --sig 20000");
  dir.Engine("b", "--perf 1000 --sig 20000");
  EXPECT_EQ(Run("-n 2 --no-warmup a b").out.find("Engine#"), std::string::npos);
  // Three tests would be enough for the report, so here it is the option alone that removes it.
  EXPECT_EQ(Run("-n 3 --no-warmup --no-report a b").out.find("Engine#"), std::string::npos);
  const Result all = Run("-n 3 --no-warmup --all-pairs --confidence 95 a b a");
  EXPECT_NE(all.out.find("Conf. 95%"), std::string::npos) << all.out;
  EXPECT_NE(all.out.find("3  (1000.0"), std::string::npos) << all.out;
  EXPECT_EQ(Run("--confidence 90 a").status, 2);
}

// The runner for servers loads no graphics stack: its dynamic section needs none of these.
TEST_F(CliTest, DynamicSectionNamesNoQtOrGraphicsLibrary) {
  // std::system returns only a status, so the listing goes through a file.
  const std::string command = "readelf -d '" KORRIMET_CLI "' >'" + dir.File("dynamic.txt") + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::istringstream dynamic(ReadFile(dir.File("dynamic.txt")));
  std::string needed;
  for (std::string line; std::getline(dynamic, line);)
    if (line.find("(NEEDED)") != std::string::npos) needed += line + "\n";
  // Shows that the filter above really collected entries. From an empty list every absence check
  // below would pass.
  ASSERT_NE(needed.find("libc.so"), std::string::npos) << needed;
  for (const char* library : {"libQt", "libGL", "libEGL", "libOpenGL", "libX11", "libxcb",
                              "libwayland", "libfontconfig", "libfreetype", "libjpeg", "libpng"})
    EXPECT_EQ(needed.find(library), std::string::npos) << needed;
}

TEST_F(CliTest, WhereTheEnginesRunIsCheckedBeforeAnythingRuns) {
  dir.Engine("a", "--perf 1000 --sig 5");
  // CPU 4000 is a well-formed list and fails at the check against the CPUs this process may use.
  // The others fail as text: a descending range, an empty item, a sign, a hexadecimal number, one
  // too large for 64 bits, and a blank inside one quoted argument.
  const struct {
    const char* args;
    const char* message;
  } cases[] = {
      {"--cpu 4000 a", "--cpu: this process may not use CPU 4000"},
      {"--cpu 2-1 a", "--cpu: not a list of CPUs"},
      {"--cpu 1,,2 a", "--cpu: not a list of CPUs"},
      {"--cpu ,0 a", "--cpu: not a list of CPUs"},
      {"--cpu -1 a", "--cpu: not a list of CPUs"},
      {"--cpu 0x1 a", "--cpu: not a list of CPUs"},
      {"--cpu 99999999999999999999 a", "--cpu: not a list of CPUs"},
      {"--cpu '0 1' a", "--cpu: not a list of CPUs"},
      {"--cpu 0 --concurrent a a", "--concurrent: 2 builds side by side need as many CPUs, not 1"},
      {"--target-precision 0 a", "--target-precision: must be above 0 (0.05 or more is sensible)"},
      {"--target-precision -1 a", "--target-precision: must be above 0"}};
  for (const auto& c : cases) {
    const Result r = Run(std::string("--no-warmup ") + c.args);
    EXPECT_EQ(r.status, 2) << c.args;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  EXPECT_EQ(dir.Runs("a"), 0);
}

TEST_F(CliTest, FailedRunExitsWithOneAndKeepsTheRows) {
  // The "-" makes the second run print no performance line: test 1 reads 1000, test 2 fails.
  dir.Engine("a", "--perf 1000,-");
  const Result r = Run("-n 3 --no-warmup a");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("Failed to find performance data or signature in program output"),
            std::string::npos);
  EXPECT_NE(r.out.find("1000.0"), std::string::npos) << r.out;
  // The row of test 1 must reach the file although the run failed.
  EXPECT_NE(ReadFile(dir.File("BuildScores.CSV")).find("\r\n1,"), std::string::npos);
  EXPECT_NE(r.err.find("build 1, test 2: the engine printed no \"Nodes/second    :\"\n"
                       "The engine's last output lines:\n"
                       "  ===========================\n"
                       "  Total time (ms) : 247\n"),
            std::string::npos)
      << r.err;
}

TEST_F(CliTest, ErrorExitsWithFourAndItsMessage) {
  dir.Engine("a", "--perf 0 --sig 5");
  const Result r = Run("-n 3 --no-warmup a");
  EXPECT_EQ(r.status, 4);
  EXPECT_NE(r.err.find("Floating point division by zero\n"
                       "build 1, test 1: the engine printed a performance of 0\n"),
            std::string::npos)
      << r.err;
  // The zero comes in the very first test, so there is no finished row and no file is created.
  EXPECT_FALSE(std::filesystem::exists(dir.File("BuildScores.CSV")));
}

TEST_F(CliTest, UnwritableResultsFileIsAnError) {
  dir.Engine("a", "--perf 1000 --sig 5");
  // A folder of that name makes opening the file fail for every user, where permission bits would
  // not stop root.
  std::filesystem::create_directory(dir.File("BuildScores.CSV"));
  const Result r = Run("-n 1 --no-warmup a");
  EXPECT_EQ(r.status, 6);
  EXPECT_NE(r.err.find("\nBuildScores.CSV: Is a directory\n"), std::string::npos) << r.err;
  EXPECT_NE(r.out.find("1000.0"), std::string::npos);  // the rows are still shown
}

// The manual pages set their examples as typed: each command, rendered for a terminal, is
// byte for byte a line of the README, so that a copy from either runs the same.
TEST(ManPages, ExampleCommandsAreTheReadmesCommands) {
  // README lines are kept whole while the rendered ones lose their indent below, so an example
  // must start in the README's first column.
  std::set<std::string> readme;
  std::istringstream readmeLines(ReadFile(SOURCE_DIR "/README.md"));
  for (std::string line; std::getline(readmeLines, line);) readme.insert(line);
  TempDir dir;
  int commands = 0;
  for (const char* page : {"korrimet-cli", "korrimet"}) {
    // The options after -P go to the terminal driver and switch off colour, bold and underline
    // sequences, which would break a comparison of bytes.
    const std::string command = "groff -man -Tutf8 -P-cbou '" SOURCE_DIR "/docs/man/" +
                                std::string(page) + ".1.in' >'" + dir.File("page") + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << page;
    std::istringstream rendered(ReadFile(dir.File("page")));
    bool examples = false;
    for (std::string line; std::getline(rendered, line);) {
      if (!line.empty() && line[0] != ' ') examples = line == "EXAMPLES";  // a section's title
      // On a blank line find_first_not_of gives npos, and erase then clears the whole line.
      line.erase(0, line.find_first_not_of(' '));
      // A command that groff wraps would arrive here cut off and fail the comparison, so examples
      // must fit on one rendered line.
      if (!examples || line.rfind("korrimet-cli ", 0) != 0) continue;
      ++commands;
      EXPECT_TRUE(readme.count(line)) << page << ": " << line;
    }
  }
  EXPECT_GE(commands, 4);  // the test found the examples it checks
}

}  // namespace
}  // namespace korrimet
