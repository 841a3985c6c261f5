// The headless runner as a black box: exit codes, streams and texts.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <thread>

#include "support/temp_dir.h"

namespace korrimet {
namespace {

// The runner's journals stay out of the home folder, also when the tests run by hand.
const int kStateAside = ::setenv(
    "XDG_STATE_HOME", (std::filesystem::temp_directory_path() / "korrimet-cli-tests").c_str(), 0);

using test::ReadFile;
using test::TempDir;

struct Result {
  int status;
  std::string out, err;
};

class CliTest : public testing::Test {
 protected:
  // env: a command that runs the runner, "env -u NAME" say; runner: which copy of it.
  Result Run(const std::string& args, const std::string& env = "",
             const std::string& runner = KORRIMET_CLI) {
    const std::string command = "cd '" + dir.Path() + "' && LC_ALL=C " + env + " '" + runner +
                                "' " + args + " >out.txt 2>err.txt </dev/null";
    const int raw = std::system(command.c_str());
    return {WEXITSTATUS(raw), ReadFile(dir.File("out.txt")), ReadFile(dir.File("err.txt"))};
  }

  TempDir dir;
};

TEST_F(CliTest, UsageErrorsExitWithTwo) {
  EXPECT_EQ(Run("").status, 2);
  EXPECT_EQ(Run("-n 0 x").status, 2);
  EXPECT_EQ(Run("-n 1001 x").status, 2);
  EXPECT_EQ(Run("a b c d e f g h i j k l").status, 2);
}

TEST_F(CliTest, VersionAndHelp) {
  const Result version = Run("--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "korrimet-cli " KORRIMET_VERSION "\n");
  const Result help = Run("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("korrimet-cli " KORRIMET_VERSION ": ", 0), 0u) << help.out;
  EXPECT_NE(help.out.find("a second Ctrl+C ends the engine at once"), std::string::npos);
}

// Each engine that cannot run is named with its reason, and nothing runs.
TEST_F(CliTest, EnginesThatCannotRunAreNamedBeforeTheRun) {
  dir.Engine("a", "--perf 1");
  std::filesystem::create_directory(dir.File("folder"));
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
  dir.Engine("b", "--perf 1000 --sig 5,5,6,5");
  const Result r = Run("-n 4 --no-warmup --verify a b");
  EXPECT_EQ(r.status, 5) << r.err;
  EXPECT_NE(r.err.find("Warning: the signature changed during the run (--verify):\n"
                       "  build 2 (" +
                       dir.File("b") + "): 5, 6\n"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(Run("-n 4 --no-warmup --verify a a").status, 0);
  EXPECT_NE(Run("--help").out.find("5 a signature changed (--verify)"), std::string::npos);
}

TEST_F(CliTest, CompleteRunPrintsTheTable) {
  dir.Engine("base", "--perf 1000,1100,1200 --sig 20000");
  dir.Engine("new build", "--perf 2000,2100,2200 --sig 20000");
  const Result r = Run("-n 3 --no-warmup ./base 'new build'");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err.rfind("Warning: you have disabled CPU warmup.", 0), 0u) << r.err;
  EXPECT_EQ(r.err.find("Do you want"), std::string::npos);
  EXPECT_NE(r.out.find(" " + dir.File("base") + " "), std::string::npos) << r.out;  // no "/./"
  EXPECT_NE(r.err.find("test 3/3  build 2/2"), std::string::npos) << r.err;
  EXPECT_NE(r.out.find("No  Build"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Avg Time/run"), std::string::npos);
  EXPECT_NE(r.out.find("/new build"), std::string::npos);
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
  const Result all = Run("-n 3 --no-warmup --all-pairs --confidence 95 a b a");
  EXPECT_NE(all.out.find("Conf. 95%"), std::string::npos) << all.out;
  EXPECT_NE(all.out.find("3  (1000.0"), std::string::npos) << all.out;
  EXPECT_EQ(Run("--confidence 90 a").status, 2);
}

TEST_F(CliTest, PictureReportForTwoToNineBuildsOfACompleteRun) {
#ifndef KORRIMET_PICTURES
  GTEST_SKIP() << "built without the picture report";
#endif
  dir.Engine("a", "--perf 1000,1010,990 --sig 20000");
  dir.Engine("b", "--perf 1100,1110,1090 --sig 20000");
  const Result made = Run("-n 3 --no-warmup --image report.jpg a b", "env -u XDG_RUNTIME_DIR");
  EXPECT_EQ(made.status, 0);
  EXPECT_EQ(ReadFile(dir.File("report.jpg")).substr(0, 3), "\xFF\xD8\xFF");
  EXPECT_EQ(made.err.find("QStandardPaths"), std::string::npos) << made.err;

  const Result ten = Run("-n 3 --no-warmup --image none.jpg a b a b a b a b a b");
  EXPECT_EQ(ten.status, 2);
  EXPECT_NE(ten.err.find("--image: the picture report needs 2 to 9 builds, not 10"),
            std::string::npos)
      << ten.err;
  const Result two = Run("-n 2 --no-warmup --image none.jpg a b");
  EXPECT_EQ(two.status, 2);
  EXPECT_NE(two.err.find("at least 3 tests per build, not 2"), std::string::npos) << two.err;
  EXPECT_EQ(ReadFile(dir.File("a.state")), "3");  // nothing ran for the refused ones

  dir.Engine("c", "--perf 1000,-");
  const Result failed = Run("-n 3 --no-warmup --image none.jpg a c");
  EXPECT_EQ(failed.status, 1);
  EXPECT_NE(failed.err.find("No picture was made: the run did not complete."), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir.File("none.jpg")));
}

TEST_F(CliTest, ChartsAsPngOrSvgByTheExtension) {
#ifndef KORRIMET_PICTURES
  GTEST_SKIP() << "built without pictures";
#endif
  dir.Engine("a", "--perf 1000,1010,990 --sig 20000");
  dir.Engine("b", "--perf 1100,1110,1090 --sig 20000");
  EXPECT_EQ(Run("-n 3 --no-warmup --chart charts.png a b").status, 0);
  EXPECT_EQ(ReadFile(dir.File("charts.png")).substr(1, 3), "PNG");
  EXPECT_EQ(Run("-n 3 --no-warmup --chart charts.SVG a b").status, 0);
  EXPECT_NE(ReadFile(dir.File("charts.SVG")).find("<svg"), std::string::npos);
  const Result bad = Run("-n 3 --no-warmup --chart charts.jpg a b");
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find("--chart: the file name must end in .png or .svg"), std::string::npos);
  dir.Engine("c", "--perf 1000,-");
  const Result failed = Run("-n 3 --no-warmup --chart none.png a c");
  EXPECT_EQ(failed.status, 1);
  EXPECT_NE(failed.err.find("No chart was made: the run did not complete."), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir.File("none.png")));
}

// The runner for servers loads no graphics stack: its dynamic section needs none of these.
TEST_F(CliTest, DynamicSectionNamesNoQtOrGraphicsLibrary) {
  const std::string command = "readelf -d '" KORRIMET_CLI "' >'" + dir.File("dynamic.txt") + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::istringstream dynamic(ReadFile(dir.File("dynamic.txt")));
  std::string needed;
  for (std::string line; std::getline(dynamic, line);)
    if (line.find("(NEEDED)") != std::string::npos) needed += line + "\n";
  ASSERT_NE(needed.find("libc.so"), std::string::npos) << needed;
  for (const char* library : {"libQt", "libGL", "libEGL", "libOpenGL", "libX11", "libxcb",
                              "libwayland", "libfontconfig", "libfreetype", "libjpeg", "libpng"})
    EXPECT_EQ(needed.find(library), std::string::npos) << needed;
}

TEST_F(CliTest, PicturesWithoutKorrimetPlotAreRefusedBeforeTheRun) {
  // A runner alone in its folder, with nothing on PATH that draws.
  std::filesystem::create_directory(dir.File("alone"));
  const std::string alone = dir.File("alone/korrimet-cli");
  std::filesystem::copy_file(KORRIMET_CLI, alone);
  dir.Engine("a", "--perf 1000,1010,990 --sig 20000");
  dir.Engine("b", "--perf 1100,1110,1090 --sig 20000");
  const std::string merge =
      "merge --chart f.png " FIXTURES "/merge/a.json " FIXTURES "/merge/b.json";
  const struct {
    std::string args, error;
  } cases[] = {
      {"-n 3 --no-warmup --image r.jpg a b", "--image needs korrimet-plot (package korrimet)"},
      {"-n 3 --no-warmup --chart c.svg a b", "--chart needs korrimet-plot (package korrimet)"},
      {merge, "--chart needs korrimet-plot (package korrimet)"},
  };
  for (const auto& c : cases) {
    const Result r = Run(c.args, "PATH=" + dir.File("alone"), alone);
    EXPECT_EQ(r.status, 2) << c.args;
    EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "") << c.args;
  }
  EXPECT_EQ(dir.Runs("a"), 0);
  EXPECT_EQ(Run("-n 1 --no-warmup a", "PATH=" + dir.File("alone"), alone).status, 0);
}

TEST_F(CliTest, MergeDrawsItsForestChartThroughKorrimetPlot) {
#ifndef KORRIMET_PICTURES
  GTEST_SKIP() << "built without pictures";
#endif
  const std::string fixtures = FIXTURES "/merge/";
  const Result r = Run("merge --chart forest.svg " + fixtures + "a.json " + fixtures + "b.json " +
                       fixtures + "c.json");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(ReadFile(dir.File("forest.svg")).find("on average over machines like these"),
            std::string::npos);
  EXPECT_EQ(Run("merge --chart forest.jpg " + fixtures + "a.json").status, 2);
}

TEST_F(CliTest, JsonOfARealEngineRun) {
  if (!std::filesystem::exists("/usr/games/stockfish")) GTEST_SKIP() << "stockfish missing";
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
  EXPECT_EQ(doc["builds"][0]["signature"], doc["builds"][1]["signature"]);
  ASSERT_EQ(doc["pairs"].size(), 1u);
  EXPECT_TRUE(doc["pairs"][0]["speedup_pct"].is_number());
  EXPECT_TRUE(doc["anova"]["f_critical"].is_null());
  EXPECT_TRUE(doc["settings"]["cpus"].is_null());
  EXPECT_FALSE(doc["stopped_at_precision"]);
  EXPECT_TRUE(doc["noise"]["warnings"].is_array());
  EXPECT_EQ(doc["builds"][0]["runs"].size(), 3u);
  EXPECT_GT(doc["builds"][0]["runs"][0]["cpu_seconds"], 0);
  EXPECT_EQ(doc["pairs"][0]["paired"]["level"], 0.99);
  EXPECT_NE(r.err.find("Engine# (NPS)"), std::string::npos);  // table and report on stderr
}

TEST_F(CliTest, TheVerdictAndWarningsFollowTheReport) {
  dir.Engine("a", "--perf 1000,1001,999,1000,1002,600 --sig 20000");
  dir.Engine("b", "--perf 1100,1101,1099,1100,1102,1100 --sig 20000");
  const Result r = Run("-n 6 --no-warmup a b");
  ASSERT_EQ(r.status, 0) << r.err;
  const auto paired = r.out.find(
      "\nVerdict (99% two-sided, paired by round, fixed, 6 rounds):\nb: no clear difference from "
      "a (control): -");
  const auto warnings = r.out.find("\nWarnings:\n");
  ASSERT_NE(paired, std::string::npos) << r.out;
  EXPECT_LT(r.out.find("Engine# (NPS)"), paired);
  ASSERT_NE(warnings, std::string::npos) << r.out;
  EXPECT_NE(r.out.find("build 1: test 6 is an outlier", warnings), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("Paired by round"), std::string::npos) << r.out;
  // A run of planned rounds gives its verdict at the end: on the way the progress lines give
  // the speedup so far, where a t interval read at round 4 said "faster".
  EXPECT_EQ(r.err.find("faster"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(" against a (control) so far; the verdict comes after round 6\n"),
            std::string::npos)
      << r.err;
}

// Build 2 prints its figure under the token three times: the runner warns of it on the
// error stream as soon as it is seen, once, and among the run's warnings and the JSON's.
TEST_F(CliTest, ATokenOnSeveralLinesIsWarnedOfOncePerBuild) {
  dir.Engine("a", "--perf 1000 --sig 20000");
  dir.Engine("b", "--perf 1100 --sig - --repeat 3");
  const Result r = Run("-n 3 --json run.json a b");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string warning =
      "build 2 printed \"Nodes/second    :\" 3 times in one run: the reading is the first of "
      "them; choose a token that appears once";
  const auto live = r.err.find("Warning: " + warning + "\n");
  ASSERT_NE(live, std::string::npos) << r.err;
  EXPECT_EQ(r.err.find(warning, live + warning.size()), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("build 1 printed"), std::string::npos) << r.err;
  // The machine's own warnings (a busy machine's load) may come first.
  const auto warnings = r.out.find("\nWarnings:\n");
  ASSERT_NE(warnings, std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\n" + warning + "\n", warnings), std::string::npos) << r.out;
  const auto doc = nlohmann::json::parse(ReadFile(dir.File("run.json")));
  const auto& listed = doc["noise"]["warnings"];
  EXPECT_EQ(std::count(listed.begin(), listed.end(), warning), 1) << listed;
}

// A known 3 % speedup: --until-clear stops once the verdict is sure and says why, on the
// confidence sequence.
TEST_F(CliTest, UntilClearStopsWhenTheVerdictIsClearAndSaysWhy) {
  dir.Engine("a", "--perf 1000000 --sig 5000000 --noise-pct 0.5 --seed 1");
  dir.Engine("b", "--perf 1030000 --sig 5000000 --noise-pct 0.5 --seed 2");
  const Result r = Run("-n 200 --no-warmup --until-clear --json run.json a b");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find(", paired by round, anytime-valid, "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\nb is 3."), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(": every verdict is clear\n"), std::string::npos) << r.out;
  const auto doc = nlohmann::json::parse(ReadFile(dir.File("run.json")));
  EXPECT_TRUE(doc["stopped_clear"]);
  EXPECT_EQ(doc["verdicts"][0]["method"], "anytime");
  EXPECT_LT(doc["rounds"], 200);
}

TEST_F(CliTest, MarkdownOfTheVerdictsToAFileOrStdout) {
  dir.Engine("a", "--perf 1000,1002,998,1001 --sig 20000");
  dir.Engine("b", "--perf 1100,1101,1099,1102 --sig 20000");
  const Result r = Run("-n 4 --no-warmup --markdown - a b");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.rfind("Korrimet " KORRIMET_VERSION " on ", 0), 0u) << r.out;
  EXPECT_NE(r.out.find("| Build | Against | Speedup | Interval (99%) | Outcome | Rounds |\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("| b | a (control) | +10.0"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(" | faster | 4 |\n"), std::string::npos) << r.out;
  EXPECT_NE(r.err.find("Engine# (NPS)"), std::string::npos);  // the report on stderr
  std::filesystem::remove(dir.File("a.state"));
  std::filesystem::remove(dir.File("b.state"));
  ASSERT_EQ(Run("-n 4 --no-warmup --markdown verdict.md a b").status, 0);
  // The two runs differ only in what the machine did meanwhile: their footnotes.
  const auto tables = [](const std::string& md) {
    const auto from = md.find("\n- Order:");
    return md.substr(from, md.find("\n\n[^") - from);
  };
  EXPECT_EQ(tables(ReadFile(dir.File("verdict.md"))), tables(r.out));
  EXPECT_NE(r.out.find("\n- Order: balanced, one build at a time\n- Tests per build: 4 asked, 4 "
                       "done\n- End: all 4 rounds asked for ran\n\n| Build | Average (nodes/s) | "
                       "Tests |\n|---|--:|--:|\n| a (control) | 1000 | 4 |\n| b | 1100 | 4 |\n"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(Run("--json - --markdown - a b").status, 2);
}

TEST_F(CliTest, WhereTheEnginesRunIsCheckedBeforeAnythingRuns) {
  dir.Engine("a", "--perf 1000 --sig 5");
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

TEST_F(CliTest, BaselinesAreKeptAndComparedByFileOrElseByPath) {
  const std::string data = "XDG_DATA_HOME='" + dir.File("data") + "'";
  dir.Engine("a", "--perf 1000,1010,990,1000,1010,990,1000,1010,990 --sig 20000");
  dir.Engine("b", "--perf 1100,1110,1090 --sig 20000");
  ASSERT_EQ(Run("-n 3 --no-warmup --save-baseline base.1 a b", data).status, 0);
  const std::string saved = ReadFile(dir.File("data/korrimet/baselines/base.1.json"));
  EXPECT_EQ(nlohmann::json::parse(saved)["schema"], 2);

  dir.Engine("b", "--perf 1200,1210,1190 --sig 20000");  // another file at the same path
  std::filesystem::remove(dir.File("b.state"));
  const Result r = Run("-n 3 --no-warmup --baseline base.1 --json run.json a b", data);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("\nThis run against the baseline base.1 ("), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("), Welch on log readings, 99% two-sided:\n"), std::string::npos);
  EXPECT_NE(r.out.find("\na: no clear difference from the baseline (its build 1, the same "
                       "file): -"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("\nb is 9.09% faster than the baseline (its build 2, matched by path "
                       "only): +"),
            std::string::npos)
      << r.out;
  const auto doc = nlohmann::json::parse(ReadFile(dir.File("run.json")));
  EXPECT_EQ(doc["baseline"]["name"], "base.1");
  EXPECT_EQ(doc["baseline"]["builds"][0]["matched_by"], "sha256");
  EXPECT_EQ(doc["baseline"]["builds"][1]["matched_by"], "path");
  EXPECT_TRUE(doc["baseline"]["warnings"].is_array());
  // The saved file serves as a path too.
  EXPECT_EQ(Run("-n 3 --no-warmup --baseline data/korrimet/baselines/base.1.json a b").status, 0);
  // So does a run stopped before build 2 ran its last test: its two whole rounds count.
  auto cut = nlohmann::json::parse(saved);
  cut["complete"] = false;
  cut["builds"][1]["readings"].erase(2);
  cut["builds"][1]["runs"].erase(2);
  cut["rounds"] = 2;
  std::ofstream(dir.File("cut.json")) << cut.dump();
  const Result against = Run("-n 3 --no-warmup --baseline ./cut.json a b", data);
  EXPECT_EQ(against.status, 0) << against.err;
  EXPECT_NE(against.out.find("\nThis run against the baseline ./cut.json ("), std::string::npos)
      << against.out;
}

// A name with ".json" is still a name: the baseline goes to the baselines folder, the runner
// says where, and either form finds it again. "baselines" lists them, newest first.
TEST_F(CliTest, SavedBaselinesGoToTheirFolderAndAreListed) {
  const std::string data = "XDG_DATA_HOME='" + dir.File("data") + "'";
  const std::string folder = dir.File("data/korrimet/baselines");
  dir.Engine("a", "--perf 1000,1010,990 --sig 20000");
  const Result empty = Run("baselines", data);
  EXPECT_EQ(empty.status, 0);
  EXPECT_EQ(empty.out, "No saved baselines in " + folder + "\n");

  const Result saved = Run("-n 3 --no-warmup --save-baseline mine.json a a", data);
  ASSERT_EQ(saved.status, 0) << saved.err;
  EXPECT_NE(saved.out.find("Saved baseline mine.json: " + folder + "/mine.json\n"),
            std::string::npos)
      << saved.out;
  EXPECT_FALSE(std::filesystem::exists(dir.File("mine.json")));
  for (const char* name : {"mine.json", "mine"}) {
    std::filesystem::remove(dir.File("a.state"));
    const Result r = Run(std::string("-n 3 --no-warmup --baseline ") + name + " a a", data);
    EXPECT_EQ(r.status, 0) << name << r.err;
  }

  auto older = nlohmann::json::parse(ReadFile(folder + "/mine.json"));
  older["started"] = "2020-01-02T03:04:05Z";
  older["machine"]["processor"] = "Old CPU";
  std::ofstream(folder + "/old.json") << older.dump();
  std::ofstream(folder + "/broken.json") << "{";
  const Result list = Run("baselines", data);
  EXPECT_EQ(list.status, 0);
  const auto mine = list.out.find("\nmine  20");
  const auto old = list.out.find("\nold  2020-01-02T03:04:05Z  Old CPU  2 builds: a, a\n");
  EXPECT_NE(mine, std::string::npos) << list.out;
  EXPECT_NE(old, std::string::npos) << list.out;
  EXPECT_LT(mine, old);
  EXPECT_NE(list.err.find("broken.json: not a run's document, left out"), std::string::npos);
}

// A baseline saved again under its name replaces the old one, and says what that held.
TEST_F(CliTest, SavingABaselineAgainSaysWhatItReplaced) {
  const std::string data = "XDG_DATA_HOME='" + dir.File("data") + "'";
  const std::string folder = dir.File("data/korrimet/baselines");
  dir.Engine("a", "--perf 1000,1010,990 --sig 20000");
  const Result first = Run("-n 3 --no-warmup --save-baseline sf-before a a", data);
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(first.out.find("Replaced"), std::string::npos) << first.out;
  auto older = nlohmann::json::parse(ReadFile(folder + "/sf-before.json"));
  older["started"] = "2026-12-16T15:00:42Z";
  std::ofstream(folder + "/sf-before.json") << older.dump();
  std::filesystem::remove(dir.File("a.state"));
  const Result second = Run("-n 3 --no-warmup --save-baseline sf-before a", data);
  ASSERT_EQ(second.status, 0) << second.err;
  EXPECT_NE(second.out.find("Replaced baseline sf-before (saved 2026-12-16 15:00, 2 builds)\n"
                            "Saved baseline sf-before: " +
                            folder + "/sf-before.json\n"),
            std::string::npos)
      << second.out;
  std::ofstream(folder + "/sf-before.json") << "{";
  std::filesystem::remove(dir.File("a.state"));
  const Result third = Run("-n 3 --no-warmup --save-baseline sf-before a", data);
  EXPECT_NE(third.out.find("Replaced baseline sf-before (not a run's document)\n"),
            std::string::npos)
      << third.out;
}

// Bash completion offers the saved names after --baseline, beside the files.
TEST_F(CliTest, CompletionOffersSavedBaselineNames) {
  std::filesystem::create_directories(dir.File("data/korrimet/baselines"));
  for (const char* name : {"sf-base.json", "sf-new.json", "other.json", "sf-notes.txt"})
    std::ofstream(dir.File("data/korrimet/baselines/") + name) << "{}";
  std::ofstream(dir.File("sf-file.json")) << "{}";
  const std::string script =
      "XDG_DATA_HOME='" + dir.File("data") +
      "'; source '" COMPLETION
      "'; COMP_WORDS=(korrimet-cli --baseline sf); "
      "COMP_CWORD=2; _korrimet_cli; printf '%s\\n' \"${COMPREPLY[@]}\" | sort";
  std::ofstream(dir.File("complete.sh")) << script;
  const std::string command = "cd '" + dir.Path() + "' && bash complete.sh >out.txt 2>err.txt";
  ASSERT_EQ(std::system(command.c_str()), 0) << ReadFile(dir.File("err.txt"));
  EXPECT_EQ(ReadFile(dir.File("out.txt")), "sf-base\nsf-file.json\nsf-new\n");
}

TEST_F(CliTest, BaselineNamesAndFilesAreCheckedBeforeTheRun) {
  dir.Engine("a", "--perf 1000 --sig 20000");
  std::ofstream(dir.File("foreign.json")) << "{\"results\": []}";
  const struct {
    const char* args;
    const char* message;
  } cases[] = {
      {"--save-baseline ../x a", "--save-baseline: a name of letters, digits"},
      {"--save-baseline '' a", "--save-baseline: a name of letters, digits"},
      {"--save-baseline a/b a", "--save-baseline: a name of letters, digits"},
      {"--save-baseline 'a\nb' a", "--save-baseline: a name of letters, digits"},
      {"--save-baseline 'K\xC3\xB6nig' a", "--save-baseline: a name of letters, digits"},
      {"--save-baseline 'a b' a", "--save-baseline: a name of letters, digits"},
      {"--baseline 'no\nwhere' a", "--baseline: cannot read"},
      {"--baseline nothere a", "--baseline: cannot read"},
      {"--baseline foreign.json a", "--baseline: foreign.json: not the JSON document"},
  };
  for (const auto& c : cases) {
    const Result r = Run(std::string("-n 3 --no-warmup ") + c.args);
    EXPECT_EQ(r.status, 2) << c.args;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  EXPECT_EQ(dir.Runs("a"), 0);
}

TEST_F(CliTest, MergeCombinesRunsOfSeveralMachines) {
  const std::string fixtures = FIXTURES "/merge/";
  const Result r = Run("merge --json merged.json --markdown merged.md " + fixtures + "a.json " +
                       fixtures + "b.json " + fixtures + "c.json");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("patch is 1.22% faster than base (control): +1.05% .. +1.39% on these "
                       "machines\n"),
            std::string::npos)
      << r.out;
  const auto doc = nlohmann::json::parse(ReadFile(dir.File("merged.json")));
  const auto& pair = doc["pairs"][0];
  EXPECT_NEAR(pair["i2"].get<double>(), 0.987, 1e-3);
  EXPECT_EQ(pair["these_machines"]["scope"], "on these machines");
  EXPECT_EQ(pair["these_machines"]["df"], 8);
  EXPECT_EQ(pair["headline"], pair["these_machines"]);
  EXPECT_EQ(pair["machines_like_these"]["df"], 2);
  EXPECT_TRUE(pair["another_machine"].is_null());
  EXPECT_EQ(pair["name"], "patch");
  const std::string markdown = ReadFile(dir.File("merged.md"));
  EXPECT_NE(markdown.find("**patch is 1.22% faster than base (control): +1.05% .. +1.39% on "
                          "these machines**"),
            std::string::npos)
      << markdown;
  EXPECT_NE(markdown.find("| on another machine like these |  | needs 4 machines or more | |"),
            std::string::npos)
      << markdown;
  const Result twice = Run("merge " + fixtures + "a.json " + fixtures + "a.json");
  EXPECT_EQ(twice.status, 2);
  EXPECT_NE(twice.err.find("the same run as"), std::string::npos) << twice.err;
  std::ofstream(dir.File("foreign.json")) << "[1, 2]";
  const Result bad = Run("merge " + fixtures + "a.json foreign.json");
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.err, "foreign.json: not the JSON document of a korrimet-cli run\n");
}

// The runs of one Slurm array job on one node are one machine with --by-node.
TEST_F(CliTest, MergeByNodeCountsTheRunsOfANodeAsOneMachine) {
  const std::string fixtures = FIXTURES "/merge/";
  for (const char* name : {"a.json", "b.json"}) {
    auto doc = nlohmann::json::parse(ReadFile(fixtures + name));
    doc["machine"]["node"] = "n1";
    std::ofstream(dir.File(name)) << doc.dump();
  }
  const std::string files = " a.json b.json " + fixtures + "c.json";
  const Result apart = Run("merge" + files);
  ASSERT_EQ(apart.status, 0) << apart.err;
  EXPECT_NE(apart.out.find("Merged 3 runs on 3 machines"), std::string::npos) << apart.out;
  const Result r = Run("merge --by-node --json merged.json --markdown merged.md" + files);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Merged 3 runs on 2 machines"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\n2 runs on node n1 counted as one machine\n"), std::string::npos) << r.out;
  const auto doc = nlohmann::json::parse(ReadFile(dir.File("merged.json")));
  EXPECT_EQ(doc["nodes_as_machines"][0]["files"], nlohmann::json({"a.json", "b.json"}));
  EXPECT_EQ(doc["pairs"][0]["machines"][0]["rounds"], 8);
  EXPECT_NE(ReadFile(dir.File("merged.md")).find("2 runs on node n1 counted as one machine."),
            std::string::npos);
}

TEST_F(CliTest, FailedRunExitsWithOneAndKeepsTheRows) {
  dir.Engine("a", "--perf 1000,-");
  const Result r = Run("-n 3 --no-warmup a");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("Failed to find performance data or signature in program output"),
            std::string::npos);
  EXPECT_NE(r.out.find("1000.0"), std::string::npos) << r.out;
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
  EXPECT_FALSE(std::filesystem::exists(dir.File("BuildScores.CSV")));
}

TEST_F(CliTest, UnwritableResultsFileIsAnError) {
  dir.Engine("a", "--perf 1000 --sig 5");
  std::filesystem::create_directory(dir.File("BuildScores.CSV"));
  const Result r = Run("-n 1 --no-warmup a");
  EXPECT_EQ(r.status, 6);
  EXPECT_NE(r.err.find("\nBuildScores.CSV: Is a directory\n"), std::string::npos) << r.err;
  EXPECT_NE(r.out.find("1000.0"), std::string::npos);  // the rows are still shown
}

// The manual pages set their examples as typed: each command, rendered for a terminal, is
// byte for byte a line of the README, so that a copy from either runs the same.
TEST(ManPages, ExampleCommandsAreTheReadmesCommands) {
  std::set<std::string> readme;
  std::istringstream readmeLines(ReadFile(SOURCE_DIR "/README.md"));
  for (std::string line; std::getline(readmeLines, line);) readme.insert(line);
  TempDir dir;
  int commands = 0;
  for (const char* page : {"korrimet-cli", "korrimet"}) {
    const std::string command = "groff -man -Tutf8 -P-cbou '" SOURCE_DIR "/docs/man/" +
                                std::string(page) + ".1.in' >'" + dir.File("page") + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << page;
    std::istringstream rendered(ReadFile(dir.File("page")));
    bool examples = false;
    for (std::string line; std::getline(rendered, line);) {
      if (!line.empty() && line[0] != ' ') examples = line == "EXAMPLES";  // a section's title
      line.erase(0, line.find_first_not_of(' '));
      if (!examples || line.rfind("korrimet-cli ", 0) != 0) continue;
      ++commands;
      EXPECT_TRUE(readme.count(line)) << page << ": " << line;
    }
  }
  EXPECT_GE(commands, 4);  // the test found the examples it checks
}

// A terminal's Ctrl+C: SIGINT to the runner's process group, not to the engine's.
class InterruptTest : public CliTest {
 protected:
  void Start(const std::string& engineArgs, bool warmup = false) {
    dir.Engine("a", engineArgs + " --log '" + dir.File("log") + "'");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string out = dir.File("out.txt");
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const std::string err = dir.File("err.txt");
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addchdir_np(&actions, dir.Path().c_str());
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setpgroup(&attr, 0);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    std::vector<const char*> argv = {KORRIMET_CLI, "-n", "100", "--json", "run.json", "a"};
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
  int Wait() {
    int status = 0;
    waitpid(pid, &status, 0);
    return WEXITSTATUS(status);
  }
  // Whether a process of this test's engine is still alive.
  bool EngineAlive() const {
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
      const std::string cmdline = ReadFile(entry.path().string() + "/cmdline");
      if (cmdline.find(dir.File("log")) != std::string::npos) return true;
    }
    return false;
  }
  pid_t pid = 0;
};

TEST_F(InterruptTest, FirstCtrlCLetsTheEngineFinishAndKeepsItsReading) {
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
  Start("--perf 1000 --sig 5 --sleep-ms 300", true);
  kill(-pid, SIGINT);
  EXPECT_EQ(Wait(), 130);
  EXPECT_NE(
      ReadFile(dir.File("err.txt")).find("Interrupted during the warm-up: no test had run.\n"),
      std::string::npos)
      << ReadFile(dir.File("err.txt"));
}

TEST_F(InterruptTest, SecondCtrlCEndsTheEngineAtOnce) {
  Start("--perf 1000 --sig 5 --sleep-ms 20000");
  const auto start = std::chrono::steady_clock::now();
  kill(-pid, SIGINT);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  kill(-pid, SIGINT);
  EXPECT_EQ(Wait(), 130);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(ReadFile(dir.File("log")), "start 1\n");
  EXPECT_FALSE(EngineAlive());
  EXPECT_NE(ReadFile(dir.File("out.txt")).find("No  Build"), std::string::npos);
  EXPECT_EQ(nlohmann::json::parse(ReadFile(dir.File("run.json")))["builds"].size(), 0u);
}

}  // namespace
}  // namespace korrimet
