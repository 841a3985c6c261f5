// The runner's files under faults (a full disk, a read-only folder, a folder removed during
// the run) and its input files and arguments at their worst.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "support/fault_child_linux.h"
#include "support/temp_dir.h"

namespace korrimet {
namespace {

using test::Faults;
using test::ReadFile;

// Runs the runner directly in a child process, without a shell, so arguments may hold line breaks
// and control characters without quoting. The engines and their state files lie in the test folder
// itself, outside "work" and "data", so they outlast a test that locks or removes those two.
class CliFilesTest : public testing::Test {
 protected:
  // The runner with args in folder "work", its baselines in "data"; output is both streams.
  test::ChildEnd Run(std::vector<std::string> args, const Faults& faults = {}) {
    const std::string work = dir.File("work"), data = dir.File("data");
    args.insert(args.begin(), KORRIMET_CLI);
    return test::InFaultyChild(faults, [&] {
      std::vector<char*> argv;
      // These pointers lead into the strings of args, which must not change from here until execv
      // has taken them. execv needs the program's name first, inserted above, and a null pointer
      // at the end.
      for (auto& arg : args) argv.push_back(arg.data());
      argv.push_back(nullptr);
      // The codes 99 and 98 mark a child that failed to enter the folder or to start the runner.
      // execv returns only when it fails, so 98 cannot come from a runner that started.
      if (::chdir(work.c_str()) != 0) return 99;
      ::setenv("XDG_DATA_HOME", data.c_str(), 1);
      ::setenv("LC_ALL", "C", 1);
      ::execv(KORRIMET_CLI, argv.data());
      return 98;
    });
  }
  test::TempDir dir;
  // The initializer calls dir.File, so this member has to stay below dir: members are built in the
  // order they are declared.
  std::string baselines = dir.File("data/korrimet/baselines");
};

// In each case three old files lie where the run will write its CSV, its JSON and its baseline.
// The run measures normally and fails at writing, so it must show its table, give the reason for
// each file that failed and end with status 6.
TEST_F(CliFilesTest, AFileThatCannotBeWrittenKeepsTheOldOneAndExitsWithSix) {
  const struct {
    const char* name;
    Faults faults;
    bool removeFolders;
    const char* reason;
  } cases[] = {
      {"full disk", {64, false}, false, "File too large"},
      {"read-only folders", {-1, true}, false, "Permission denied"},
      {"folders removed during the run", {}, true, "No such file or directory"},
  };
  for (const auto& c : cases) {
    // Each case starts from new folders, since the one before may have left them changed or
    // removed.
    std::filesystem::remove_all(dir.File("work"));
    std::filesystem::remove_all(dir.File("data"));
    std::filesystem::create_directories(dir.File("work"));
    std::filesystem::create_directories(baselines);
    const std::string csv = dir.File("work/BuildScores.CSV"), json = dir.File("work/run.json"),
                      baseline = baselines + "/base.json";
    for (const std::string& file : {csv, json, baseline})
      std::ofstream(file) << "the old " << file << "\n";
    std::filesystem::remove(dir.File("b.state"));
    const std::string a = dir.Engine("a", "--perf 1000,1010,990 --sig 5");
    const std::string b = dir.File("b");
    // Engine b is a shell script around the fake engine, so that it can remove the folders in the
    // middle of a run. The state file counts b's finished runs: it is missing at the first start,
    // 1 at the second and 2 at the third, the last of -n 3.
    std::ofstream script(b);
    script << "#!/bin/sh\n";
    if (c.removeFolders)  // at the last run
      script << "[ \"$(cat '" << dir.File("b.state") << "' 2>/dev/null)\" = 2 ] && rm -rf '"
             << dir.File("work") << "' '" << dir.File("data") << "'\n";
    script << "exec '" FAKE_ENGINE "' --state '" << dir.File("b.state")
           << "' --perf 1100,1110,1090 --sig 5 \"$@\"\n";
    // Closing writes out the buffered text. Linux also refuses to execute a file that is still
    // open for writing.
    script.close();
    std::filesystem::permissions(b, std::filesystem::perms::owner_all);
    // Mode 0555 takes away the right to create or replace files in a folder. Root is not bound by
    // such modes, so the child is also told to obey access rights.
    if (c.faults.obeyAccessRights) {
      ::chmod(dir.File("work").c_str(), 0555);
      ::chmod(baselines.c_str(), 0555);
    }
    // BuildScores.CSV is written without being asked for, so no argument names it. The write
    // permission is given back straight after the run, because the next case has to delete these
    // folders.
    const auto end = Run({"-n", "3", "--no-warmup", "--no-journal", "--json", "run.json",
                          "--save-baseline", "base", a, b},
                         c.faults);
    ::chmod(dir.File("work").c_str(), 0700);
    ::chmod(baselines.c_str(), 0700);
    EXPECT_EQ(end.status, 6) << c.name << "\n" << end.output;
    EXPECT_NE(end.output.find("\nBuildScores.CSV: " + std::string(c.reason) + "\n"),
              std::string::npos)
        << c.name << "\n"
        << end.output;
    EXPECT_NE(end.output.find("\nrun.json: " + std::string(c.reason) + "\n"), std::string::npos)
        << c.name;
    EXPECT_NE(end.output.find("1100.0"), std::string::npos) << c.name;  // the rows are shown
    if (c.removeFolders) {
      // The baseline's folder is made again, and the baseline kept.
      EXPECT_EQ(nlohmann::json::parse(ReadFile(baseline))["schema"], 2) << c.name;
      // The old files went with their folders, so the checks below do not apply to this case.
      // "work" was the runner's current folder, and no file can be created in a folder that has
      // been removed.
      continue;
    }
    EXPECT_NE(end.output.find(baseline + ": " + c.reason), std::string::npos) << c.name;
    for (const std::string& file : {csv, json, baseline})
      EXPECT_EQ(ReadFile(file), "the old " + file + "\n") << c.name;
    // Only the old files may be left, two in "work" and one among the baselines, so a half-written
    // or temporary file would show up in the count.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.File("work")), {}), 2);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(baselines), {}), 1);
  }
}

TEST_F(CliFilesTest, BadDocumentsAreRefusedWithTheKeysPathBeforeAnythingRuns) {
  std::filesystem::create_directories(dir.File("work"));
  const std::string a = dir.Engine("a", "--perf 1000 --sig 5");
  auto doc = nlohmann::json::parse(ReadFile(FIXTURES "/merge/b.json"));
  // One reading is replaced by a number far above the largest signed 64-bit integer. The error
  // names its place with the same indexes, counted from 0.
  doc["builds"][1]["readings"][3] = 1.5e300;
  std::ofstream(dir.File("work/m2.json")) << doc.dump();
  const std::string error =
      "m2.json: builds[1].readings[3]: 1.5e300 is not a reading (a whole number from 1 to "
      "9223372036854775807)\n";
  const auto merge = Run({"merge", FIXTURES "/merge/a.json", "m2.json"});
  EXPECT_EQ(merge.status, 2);
  // Output holds both streams, so this comparison also shows that nothing of a merge was printed.
  EXPECT_EQ(merge.output, error);
  const auto baseline = Run({"-n", "3", "--no-warmup", "--baseline", "m2.json", a});
  EXPECT_EQ(baseline.status, 2);
  EXPECT_EQ(baseline.output, "--baseline: " + error);
  EXPECT_EQ(dir.Runs("a"), 0);
}

TEST_F(CliFilesTest, AnEnginePathWithALineBreakIsRunAndKeptWhole) {
  std::filesystem::create_directories(dir.File("work"));
  const std::string engine = dir.Engine("new\nline", "--perf 1000,1010,990 --sig 5");
  const auto end = Run({"-n", "3", "--no-warmup", "--json", "run.json", engine});
  ASSERT_EQ(end.status, 0) << end.output;
  // A CSV field with a line break has to stand in quotes, and the break inside it stays a bare \n,
  // while the rows are separated by \r\n.
  EXPECT_NE(ReadFile(dir.File("work/BuildScores.CSV")).find("\r\n1,\"" + engine + "\","),
            std::string::npos);
  const auto doc = nlohmann::json::parse(ReadFile(dir.File("work/run.json")));
  EXPECT_EQ(doc["builds"][0]["build"], engine);
  // The document serves as a baseline, matched by the same file.
  const auto again = Run({"-n", "3", "--no-warmup", "--baseline", "run.json", engine});
  EXPECT_EQ(again.status, 0) << again.output;
  EXPECT_NE(again.output.find("its build 1, the same file"), std::string::npos) << again.output;
}

// Escape sequences in a build's name or a document's processor reach the terminal as text:
// the progress lines, the table, the verdicts, the Markdown and the merge's lines.
TEST_F(CliFilesTest, ControlCharactersInNamesAndDocumentsAreShownEscaped) {
  std::filesystem::create_directories(dir.File("work"));
  const std::string a = dir.Engine("a", "--perf 1000,1010,990,1005 --sig 5");
  const std::string red = dir.Engine("red\x1b[31m", "--perf 1100,1110,1090,1102 --sig 5");
  // Four rounds: the balanced order's verdict needs two degrees of freedom beyond the places.
  const auto run = Run({"-n", "4", "--no-warmup", "--markdown", "-", a, red});
  ASSERT_EQ(run.status, 0) << run.output;
  auto merged = nlohmann::json::parse(ReadFile(FIXTURES "/merge/a.json"));
  // This is the sequence that sets a terminal's window title, from the escape byte to the closing
  // bell. Printed raw, it would change the title instead of being shown.
  merged["machine"]["processor"] = "CPU\x1b]0;owned\x07";
  std::ofstream(dir.File("work/a.json")) << merged.dump();
  const auto merge = Run({"merge", "a.json", FIXTURES "/merge/b.json"});
  ASSERT_EQ(merge.status, 0) << merge.output;
  for (const auto& [output, shown] :
       {std::pair{run.output, "red\\x1b[31m"}, std::pair{merge.output, "CPU\\x1b]0;owned\\x07"}}) {
    // No raw escape byte may be left anywhere in the output, and the readable form, a backslash
    // with the byte's hex code, has to be there.
    EXPECT_EQ(output.find('\x1b'), std::string::npos) << output;
    EXPECT_NE(output.find(shown), std::string::npos) << output;
  }
  // Markdown needs a second round of escaping: the backslash of \x1b is doubled and the bracket
  // gets a backslash, so that the rendered table shows the same text as the terminal.
  EXPECT_NE(run.output.find("| red\\\\x1b\\[31m |"), std::string::npos) << run.output;
}

TEST_F(CliFilesTest, AHugeCpuListIsCheckedQuickly) {
  std::filesystem::create_directories(dir.File("work"));
  const std::string a = dir.Engine("a", "--perf 1000 --sig 5");
  // The list grows to 100001 characters, or 14286 ranges of 4096 CPUs, about 58.5 million numbers
  // if each were handled singly. It still fits into one argument, which Linux limits to 128 KiB.
  std::string list = "0-4095";
  while (list.size() < 100000) list += ",0-4095";
  const auto end = Run({"--cpu", list, a});
  EXPECT_EQ(end.status, 2);
  // The range reaches to CPU 4095, beyond what the test machine is expected to allow, so the list
  // is refused. On failure just the first 200 characters are printed.
  EXPECT_NE(end.output.find("--cpu: this process may not use CPU "), std::string::npos)
      << end.output.substr(0, 200);
  EXPECT_EQ(dir.Runs("a"), 0);
}

}  // namespace
}  // namespace korrimet
