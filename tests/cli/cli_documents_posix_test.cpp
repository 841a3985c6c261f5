// The runner's saved documents: baselines kept, listed and compared, and runs of several
// machines merged.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "cli/cli_fixture.h"
#include "support/temp_dir.h"

namespace korrimet {
namespace {

using test::ReadFile;
using test::TempDir;

// The first run saves both engines as base.1, and the second compares fresh runs with it. In
// between, a stays the same file while b is rewritten at the same path with other readings, so one
// build can be matched by content and the other by path. The saved document is then reused as a
// plain path and, shortened, as the record of a stopped run.
TEST_F(CliTest, BaselinesAreKeptAndComparedByFileOrElseByPath) {
  const std::string data = "XDG_DATA_HOME='" + dir.File("data") + "'";
  // The state file a.state counts a's runs and is not removed in this test, so the list repeats
  // the same three readings for the later runs. That way a meets its baseline with equal figures.
  dir.Engine("a", "--perf 1000,1010,990,1000,1010,990,1000,1010,990 --sig 20000");
  dir.Engine("b", "--perf 1100,1110,1090 --sig 20000");
  ASSERT_EQ(Run("-n 3 --no-warmup --save-baseline base.1 a b", data).status, 0);
  const std::string saved = ReadFile(dir.File("data/korrimet/baselines/base.1.json"));
  EXPECT_EQ(nlohmann::json::parse(saved)["schema"], 2);

  dir.Engine("b", "--perf 1200,1210,1190 --sig 20000");  // another file at the same path
  // Without its state file b starts again at its first reading. Its middle reading is now 1200
  // against 1100 in the baseline, and 1200 / 1100 = 1.0909 gives the 9.09% expected below.
  std::filesystem::remove(dir.File("b.state"));
  const Result r = Run("-n 3 --no-warmup --baseline base.1 --json run.json a b", data);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("\nThis run against the baseline base.1 ("), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("), Welch on log readings, 99% two-sided:\n"), std::string::npos);
  // The text ends at the sign of the interval's lower end. A minus means that the interval reaches
  // below zero, which goes with "no clear difference"; b's line below ends in a plus.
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
  // The document says how each build was found: a by the hash of its unchanged file, b by its path
  // because the content differs.
  EXPECT_EQ(doc["baseline"]["builds"][0]["matched_by"], "sha256");
  EXPECT_EQ(doc["baseline"]["builds"][1]["matched_by"], "path");
  EXPECT_TRUE(doc["baseline"]["warnings"].is_array());
  // The saved file serves as a path too.
  EXPECT_EQ(Run("-n 3 --no-warmup --baseline data/korrimet/baselines/base.1.json a b").status, 0);
  // So does a run stopped before build 2 ran its last test: its two whole rounds count.
  auto cut = nlohmann::json::parse(saved);
  // Reading and run entry go together, so both third entries are erased and the two lists of build
  // 2 stay equally long. Build 1 keeps three readings, which leaves the builds uneven, with two
  // rounds that both of them finished.
  cut["complete"] = false;
  cut["builds"][1]["readings"].erase(2);
  cut["builds"][1]["runs"].erase(2);
  cut["rounds"] = 2;
  // The stream is a temporary, so it is closed at the end of this statement and the file is
  // complete before the runner opens it.
  std::ofstream(dir.File("cut.json")) << cut.dump();
  const Result against = Run("-n 3 --no-warmup --baseline ./cut.json a b", data);
  EXPECT_EQ(against.status, 0) << against.err;
  EXPECT_NE(against.out.find("\nThis run against the baseline ./cut.json ("), std::string::npos)
      << against.out;
}

// A name with ".json" is still a name: the baseline goes to the baselines folder, the runner
// says where, and either form finds it again. "baselines" lists them, newest first.
TEST_F(CliTest, SavedBaselinesGoToTheirFolderAndAreListed) {
  // Run puts this text in front of the runner's command, where the shell takes it as an assignment
  // for that one command. The baselines then stay in the test folder instead of the user's own
  // data folder.
  const std::string data = "XDG_DATA_HOME='" + dir.File("data") + "'";
  const std::string folder = dir.File("data/korrimet/baselines");
  dir.Engine("a", "--perf 1000,1010,990 --sig 20000");
  // Nothing has made the baselines folder yet. Listing is no failure then: the status is 0 and the
  // message names the folder that would be used.
  const Result empty = Run("baselines", data);
  EXPECT_EQ(empty.status, 0);
  EXPECT_EQ(empty.out, "No saved baselines in " + folder + "\n");

  // The same engine is given twice, so the document holds two builds of one name, which the list
  // further down shows as "2 builds: a, a".
  const Result saved = Run("-n 3 --no-warmup --save-baseline mine.json a a", data);
  ASSERT_EQ(saved.status, 0) << saved.err;
  EXPECT_NE(saved.out.find("Saved baseline mine.json: " + folder + "/mine.json\n"),
            std::string::npos)
      << saved.out;
  // The runner works in the test folder, so a name taken for a path would have left the file here.
  EXPECT_FALSE(std::filesystem::exists(dir.File("mine.json")));
  for (const char* name : {"mine.json", "mine"}) {
    // Removing the count of earlier runs lets a give the same three readings for each spelling of
    // the name.
    std::filesystem::remove(dir.File("a.state"));
    const Result r = Run(std::string("-n 3 --no-warmup --baseline ") + name + " a a", data);
    EXPECT_EQ(r.status, 0) << name << r.err;
  }

  // A copy of the real document with an earlier start and another processor makes a second valid
  // entry whose line is known in full. The third file, a lone brace, cannot be parsed.
  auto older = nlohmann::json::parse(ReadFile(folder + "/mine.json"));
  older["started"] = "2020-01-02T03:04:05Z";
  older["machine"]["processor"] = "Old CPU";
  std::ofstream(folder + "/old.json") << older.dump();
  std::ofstream(folder + "/broken.json") << "{";
  const Result list = Run("baselines", data);
  EXPECT_EQ(list.status, 0);
  // The start of this run is not known beforehand, so the search stops after the first two digits
  // of the year. The newline in front ties the name to the beginning of a line.
  const auto mine = list.out.find("\nmine  20");
  const auto old = list.out.find("\nold  2020-01-02T03:04:05Z  Old CPU  2 builds: a, a\n");
  EXPECT_NE(mine, std::string::npos) << list.out;
  EXPECT_NE(old, std::string::npos) << list.out;
  // Both positions are offsets into the same output, so the smaller one is the line printed first.
  // The run just made has to stand above the one dated back.
  EXPECT_LT(mine, old);
  // An unreadable file costs its own line and nothing more: the other baselines are listed, the
  // status stays 0, and the note goes to the error stream.
  EXPECT_NE(list.err.find("broken.json: not a run's document, left out"), std::string::npos);
}

// A baseline saved again under its name replaces the old one, and says what that held.
TEST_F(CliTest, SavingABaselineAgainSaysWhatItReplaced) {
  const std::string data = "XDG_DATA_HOME='" + dir.File("data") + "'";
  const std::string folder = dir.File("data/korrimet/baselines");
  dir.Engine("a", "--perf 1000,1010,990 --sig 20000");
  // Two builds are saved here and one in the later runs, so the "2 builds" in the replacement
  // message can come only from the document that was there before.
  const Result first = Run("-n 3 --no-warmup --save-baseline sf-before a a", data);
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(first.out.find("Replaced"), std::string::npos) << first.out;
  auto older = nlohmann::json::parse(ReadFile(folder + "/sf-before.json"));
  // A fixed start time makes the message predictable. It is shown without the T, the seconds and
  // the Z: 15:00:42 becomes 15:00.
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
  // An old file that cannot be parsed does not stand in the way of saving. The message then says
  // so where the time and the number of builds would be.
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
  // Each file tests one rule for the word "sf": two baselines match, other.json has another
  // beginning, and sf-notes.txt is not a JSON document.
  for (const char* name : {"sf-base.json", "sf-new.json", "other.json", "sf-notes.txt"})
    std::ofstream(dir.File("data/korrimet/baselines/") + name) << "{}";
  // This file lies in the working folder, not among the baselines, so it has to be offered as a
  // file with its extension, while saved names lose theirs.
  std::ofstream(dir.File("sf-file.json")) << "{}";
  // The script plays the part of bash at the Tab key. COMP_WORDS holds the command line, and
  // COMP_CWORD=2 points at "sf", counting korrimet-cli as 0 and --baseline as 1. The function
  // leaves its offers in COMPREPLY, printed one to a line and sorted, so their order does not
  // matter.
  const std::string script =
      "XDG_DATA_HOME='" + dir.File("data") +
      "'; source '" COMPLETION
      "'; COMP_WORDS=(korrimet-cli --baseline sf); "
      "COMP_CWORD=2; _korrimet_cli; printf '%s\\n' \"${COMPREPLY[@]}\" | sort";
  std::ofstream(dir.File("complete.sh")) << script;
  // std::system uses sh, which need not know arrays or "source", so the script is saved to a file
  // and handed to bash.
  const std::string command = "cd '" + dir.Path() + "' && bash complete.sh >out.txt 2>err.txt";
  ASSERT_EQ(std::system(command.c_str()), 0) << ReadFile(dir.File("err.txt"));
  EXPECT_EQ(ReadFile(dir.File("out.txt")), "sf-base\nsf-file.json\nsf-new\n");
}

// Each bad argument must end the runner with status 2 and a message naming the option, with no
// engine started. Names for saving are checked for their characters, and baselines to read for
// being there and being a run's document.
TEST_F(CliTest, BaselineNamesAndFilesAreCheckedBeforeTheRun) {
  dir.Engine("a", "--perf 1000 --sig 20000");
  // This is valid JSON without the content of a run, so it passes the parser and has to be refused
  // by the check of the document itself.
  std::ofstream(dir.File("foreign.json")) << "{\"results\": []}";
  // The arguments go through a shell, so the single quotes carry the empty name, the space and the
  // line break to the runner intact. The bytes C3 B6 are one letter in UTF-8, which shows that
  // "letters" does not cover letters beyond ASCII.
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

TEST_F(CliTest, MergeDrawsItsForestChartThroughKorrimetPlot) {
#ifndef KORRIMET_PICTURES
  // GTEST_SKIP returns from the test, so nothing below it runs in a build without pictures.
  GTEST_SKIP() << "built without pictures";
#endif
  const std::string fixtures = FIXTURES "/merge/";
  const Result r = Run("merge --chart forest.svg " + fixtures + "a.json " + fixtures + "b.json " +
                       fixtures + "c.json");
  ASSERT_EQ(r.status, 0) << r.err;
  // SVG is text, so a caption of the chart can be searched for directly in the file.
  EXPECT_NE(ReadFile(dir.File("forest.svg")).find("on average over machines like these"),
            std::string::npos);
  EXPECT_EQ(Run("merge --chart forest.jpg " + fixtures + "a.json").status, 2);
}

// Three fixture documents are merged into the printed lines, a JSON document and Markdown, and the
// same result is looked for in each. Two inputs that cannot be merged follow.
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
  // The headline repeats the result for these machines, the one the printed line gives too. The
  // wider result, for machines like these, has 2 degrees of freedom: 3 machines less one.
  EXPECT_EQ(pair["headline"], pair["these_machines"]);
  EXPECT_EQ(pair["machines_like_these"]["df"], 2);
  // A forecast for another machine needs at least 4 machines and there are 3, so the JSON holds
  // null and the Markdown row below gives the reason.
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
  // Giving one document twice would count its readings double, so the merge refuses it.
  const Result twice = Run("merge " + fixtures + "a.json " + fixtures + "a.json");
  EXPECT_EQ(twice.status, 2);
  EXPECT_NE(twice.err.find("the same run as"), std::string::npos) << twice.err;
  std::ofstream(dir.File("foreign.json")) << "[1, 2]";
  const Result bad = Run("merge " + fixtures + "a.json foreign.json");
  EXPECT_EQ(bad.status, 2);
  // The whole error stream is compared, so any further line would fail the test.
  EXPECT_EQ(bad.err, "foreign.json: not the JSON document of a korrimet-cli run\n");
}

// The runs of one Slurm array job on one node are one machine with --by-node.
TEST_F(CliTest, MergeByNodeCountsTheRunsOfANodeAsOneMachine) {
  const std::string fixtures = FIXTURES "/merge/";
  // The copies of a.json and b.json get the same node name, while c.json is read from the fixtures
  // as it is. Two of the three runs can then fall together.
  for (const char* name : {"a.json", "b.json"}) {
    auto doc = nlohmann::json::parse(ReadFile(fixtures + name));
    doc["machine"]["node"] = "n1";
    std::ofstream(dir.File(name)) << doc.dump();
  }
  const std::string files = " a.json b.json " + fixtures + "c.json";
  // A shared node name alone changes nothing: without --by-node the three runs still count as 3
  // machines.
  const Result apart = Run("merge" + files);
  ASSERT_EQ(apart.status, 0) << apart.err;
  EXPECT_NE(apart.out.find("Merged 3 runs on 3 machines"), std::string::npos) << apart.out;
  const Result r = Run("merge --by-node --json merged.json --markdown merged.md" + files);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Merged 3 runs on 2 machines"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\n2 runs on node n1 counted as one machine\n"), std::string::npos) << r.out;
  const auto doc = nlohmann::json::parse(ReadFile(dir.File("merged.json")));
  // The files are listed as they were written on the command line, which is why the copies are
  // passed by their bare names.
  EXPECT_EQ(doc["nodes_as_machines"][0]["files"], nlohmann::json({"a.json", "b.json"}));
  EXPECT_EQ(doc["pairs"][0]["machines"][0]["rounds"], 8);
  EXPECT_NE(ReadFile(dir.File("merged.md")).find("2 runs on node n1 counted as one machine."),
            std::string::npos);
}

}  // namespace
}  // namespace korrimet
