// What a run of the headless runner writes beside its table: pictures, charts, the JSON,
// the verdicts, warnings and Markdown.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "cli/cli_fixture.h"
#include "support/temp_dir.h"

namespace korrimet {
namespace {

using test::ReadFile;
using test::TempDir;

// A complete run of two builds gets its picture. Ten builds or two tests per build are refused
// before anything runs, and a run that fails on the way leaves no picture behind.
TEST_F(CliTest, PictureReportForTwoToNineBuildsOfACompleteRun) {
#ifndef KORRIMET_PICTURES
  GTEST_SKIP() << "built without the picture report";
#endif
  dir.Engine("a", "--perf 1000,1010,990 --sig 20000");
  dir.Engine("b", "--perf 1100,1110,1090 --sig 20000");
  // The runtime folder's variable is removed because Qt prints a QStandardPaths warning when it is
  // not set. That warning must not reach the user.
  const Result made = Run("-n 3 --no-warmup --image report.jpg a b", "env -u XDG_RUNTIME_DIR");
  EXPECT_EQ(made.status, 0);
  // A JPEG file begins with the bytes FF D8 FF.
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
  // The first run started a three times, and the count is still 3 after the two refused commands.
  EXPECT_EQ(ReadFile(dir.File("a.state")), "3");  // nothing ran for the refused ones

  // The dash stands where c's second reading would be, so the run begins and then fails, with
  // status 1 instead of the 2 of a refused command.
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
  // The letters PNG follow one byte that is not text, so the comparison starts at offset 1.
  EXPECT_EQ(ReadFile(dir.File("charts.png")).substr(1, 3), "PNG");
  // The extension in capitals shows that its case does not matter.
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

TEST_F(CliTest, PicturesWithoutKorrimetPlotAreRefusedBeforeTheRun) {
  // A runner alone in its folder, with nothing on PATH that draws.
  std::filesystem::create_directory(dir.File("alone"));
  const std::string alone = dir.File("alone/korrimet-cli");
  // The copy has no korrimet-plot beside it, and PATH below names just this folder, so no drawing
  // program can be found in either place.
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
  // Each command has to stop with status 2 and nothing on standard output, so a missing program is
  // noticed before time is spent on measuring.
  for (const auto& c : cases) {
    const Result r = Run(c.args, "PATH=" + dir.File("alone"), alone);
    EXPECT_EQ(r.status, 2) << c.args;
    EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "") << c.args;
  }
  EXPECT_EQ(dir.Runs("a"), 0);
  // The same copy measures normally when no picture is asked for, so the refusals above come from
  // the options and not from the copying.
  EXPECT_EQ(Run("-n 1 --no-warmup a", "PATH=" + dir.File("alone"), alone).status, 0);
}

TEST_F(CliTest, JsonOfARealEngineRun) {
  if (!std::filesystem::exists("/usr/games/stockfish")) GTEST_SKIP() << "stockfish missing";
  // "--json -" puts the document on standard output, which must then hold nothing else or the
  // parser would fail. The table and the report move to the error stream, as the last check shows.
  const Result r =
      Run("--json - -n 3 --no-warmup -c 'bench 16 1 8 default depth' "
          "/usr/games/stockfish /usr/games/stockfish");
  ASSERT_EQ(r.status, 0) << r.err;
  const auto doc = nlohmann::json::parse(r.out);
  EXPECT_EQ(doc["version"], KORRIMET_VERSION);
  EXPECT_TRUE(doc["complete"]);
  EXPECT_FALSE(doc["machine"]["os"].get<std::string>().empty());
  // The size is asserted first because the lines below index into the list.
  ASSERT_EQ(doc["builds"].size(), 2u);
  EXPECT_EQ(doc["builds"][1]["readings"].size(), 3u);
  // Both builds are the same program on the same bench, so their signatures have to agree.
  EXPECT_EQ(doc["builds"][0]["signature"], doc["builds"][1]["signature"]);
  ASSERT_EQ(doc["pairs"].size(), 1u);
  EXPECT_TRUE(doc["pairs"][0]["speedup_pct"].is_number());
  EXPECT_TRUE(doc["anova"]["f_critical"].is_null());
  // No --cpu was given, and the document says so with null instead of leaving the key out.
  EXPECT_TRUE(doc["settings"]["cpus"].is_null());
  EXPECT_FALSE(doc["stopped_at_precision"]);
  EXPECT_TRUE(doc["noise"]["warnings"].is_array());
  EXPECT_EQ(doc["builds"][0]["runs"].size(), 3u);
  EXPECT_GT(doc["builds"][0]["runs"][0]["cpu_seconds"], 0);
  EXPECT_EQ(doc["pairs"][0]["paired"]["level"], 0.99);
  EXPECT_NE(r.err.find("Engine# (NPS)"), std::string::npos);  // table and report on stderr
}

TEST_F(CliTest, TheVerdictAndWarningsFollowTheReport) {
  // In five rounds b is about 10% faster, but in the sixth a drops to 600 and 1100 / 600 makes it
  // 83%. That one round widens the interval until it reaches below zero, so the verdict stays
  // open, and the outlier is named among the warnings.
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
  // The position serves as the start of the next search, so it has to be valid before that search
  // is made.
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
  // The search goes on behind the first warning, so a second copy anywhere later in the stream
  // would be found. The warm-up and three rounds give it several chances to be repeated.
  EXPECT_EQ(r.err.find(warning, live + warning.size()), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("build 1 printed"), std::string::npos) << r.err;
  // The machine's own warnings (a busy machine's load) may come first.
  const auto warnings = r.out.find("\nWarnings:\n");
  ASSERT_NE(warnings, std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\n" + warning + "\n", warnings), std::string::npos) << r.out;
  const auto doc = nlohmann::json::parse(ReadFile(dir.File("run.json")));
  const auto& listed = doc["noise"]["warnings"];
  // The count must be exactly 1: the warning has to reach the document, and not once for each run.
  EXPECT_EQ(std::count(listed.begin(), listed.end(), warning), 1) << listed;
}

// A known 3 % speedup: --until-clear stops once the verdict is sure and says why, on the
// confidence sequence.
TEST_F(CliTest, UntilClearStopsWhenTheVerdictIsClearAndSaysWhy) {
  // The seeds fix the noise of 0.5%, so the fake readings are the same each time. 1030000 /
  // 1000000 is the 3% looked for below, where the digits after the point are left open because of
  // the noise.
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
  // The limit is 200 rounds, so a smaller number shows that the run ended early.
  EXPECT_LT(doc["rounds"], 200);
}

TEST_F(CliTest, MarkdownOfTheVerdictsToAFileOrStdout) {
  dir.Engine("a", "--perf 1000,1002,998,1001 --sig 20000");
  dir.Engine("b", "--perf 1100,1101,1099,1102 --sig 20000");
  const Result r = Run("-n 4 --no-warmup --markdown - a b");
  ASSERT_EQ(r.status, 0) << r.err;
  // Searching backwards from position 0 can match only at the very beginning, so the output has to
  // open with this line and nothing may be printed before the Markdown.
  EXPECT_EQ(r.out.rfind("Korrimet " KORRIMET_VERSION " on ", 0), 0u) << r.out;
  EXPECT_NE(r.out.find("| Build | Against | Speedup | Interval (99%) | Outcome | Rounds |\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("| b | a (control) | +10.0"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(" | faster | 4 |\n"), std::string::npos) << r.out;
  EXPECT_NE(r.err.find("Engine# (NPS)"), std::string::npos);  // the report on stderr
  // Both engines start again at their first reading, so the second run measures the same figures
  // and its tables can be compared with those of the first.
  std::filesystem::remove(dir.File("a.state"));
  std::filesystem::remove(dir.File("b.state"));
  ASSERT_EQ(Run("-n 4 --no-warmup --markdown verdict.md a b").status, 0);
  // The two runs differ only in what the machine did meanwhile: their footnotes.
  const auto tables = [](const std::string& md) {
    // The part compared runs from the Order line to the blank line before the first footnote. The
    // heading with the machine is left out as well.
    const auto from = md.find("\n- Order:");
    return md.substr(from, md.find("\n\n[^") - from);
  };
  EXPECT_EQ(tables(ReadFile(dir.File("verdict.md"))), tables(r.out));
  // The averages are shown as whole numbers: the readings of a average 1000.25 and those of b
  // 1100.5, printed as 1000 and 1100.
  EXPECT_NE(r.out.find("\n- Order: balanced, one build at a time\n- Tests per build: 4 asked, 4 "
                       "done\n- End: all 4 rounds asked for ran\n\n| Build | Average (nodes/s) | "
                       "Tests |\n|---|--:|--:|\n| a (control) | 1000 | 4 |\n| b | 1100 | 4 |\n"),
            std::string::npos)
      << r.out;
  // Both documents would go to standard output and neither could be read by itself, so the pair of
  // options is refused.
  EXPECT_EQ(Run("--json - --markdown - a b").status, 2);
}

}  // namespace
}  // namespace korrimet
