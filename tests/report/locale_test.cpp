// The runner's texts under a German locale, and after the C library's locale has been switched
// to it as Qt does when it starts: the texts take the user's separators, the JSON documents
// never do.
#include <gtest/gtest.h>
#include <locale.h>
#include <stdlib.h>

#include "documents/json_export.h"
#include "merge/merge_json.h"
#include "merge/merge_text.h"
#include "report/noise_report.h"
#include "report/verdict_text.h"
#include "support/fixed_run.h"
#include "support/temp_dir.h"

namespace korrimet {
namespace {

// Each test runs with the user's separators in format_ and the C library switched to German. Where
// that locale is not installed the tests are skipped, not failed; TearDown() still runs then.
class GermanLocale : public ::testing::Test {
 protected:
  void SetUp() override {
    // Just a probe: newlocale() returns 0 for a locale that is not installed and changes nothing
    // in the process, so the handle is freed at once.
    const locale_t german = newlocale(LC_ALL_MASK, "de_DE.UTF-8", static_cast<locale_t>(0));
    if (german == static_cast<locale_t>(0))
      GTEST_SKIP() << "the de_DE.UTF-8 locale is missing (tools/setup.sh --tests makes it)";
    freelocale(german);
    // The variable must be set before FromEnvironment() reads it. The later setlocale() makes
    // printf and strtod use a decimal comma, so a JSON number that passed through them would come
    // out as 0,995.
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    format_ = FormatSettings::FromEnvironment();
    setlocale(LC_ALL, "de_DE.UTF-8");
  }
  void TearDown() override {
    // The locale and the environment belong to the process, so later tests would otherwise inherit
    // the comma.
    setlocale(LC_ALL, "C");
    unsetenv("LC_ALL");
  }
  FormatSettings format_;
};

// Called from a test body, so the JSON is parsed with the German locale already in force and its
// decimal points must still be understood.
RunDocument MergeFixture(const std::string& name) {
  const std::string file = std::string(FIXTURES "/merge/") + name;
  std::string error;
  return ReadRunDocument(test::ReadFile(file), file, error).value_or(RunDocument{});
}

// Warnings of the noise facts of a busy machine: load 1.2, other processes 0.42 CPUs.
RunResult NoisyRun() {
  RunResult r;
  r.noiseStart = ReadNoiseFacts(SystemFiles(FIXTURES "/noisy"), {0, 1});
  r.noiseEnd = ReadNoiseFacts(SystemFiles(FIXTURES "/noisy-later"), {0, 1});
  BuildResult build{{1, "/e/1"}, {}};
  // The four runs carry the same figures, so their averages are 0.42 and 0.06; the latter is
  // printed as 6 %.
  for (int t = 1; t <= 4; ++t) build.runs.push_back({t, 1000, 2.0, {}, 1.9, 0.42, 0.06});
  r.builds.push_back(build);
  return r;
}

bool Holds(const std::vector<std::string>& lines, const std::string& text) {
  for (const std::string& line : lines)
    if (line.find(text) != std::string::npos) return true;
  return false;
}

TEST_F(GermanLocale, WarningsTakeTheUsersSeparatorsAndTheJsonNever) {
  const RunResult run = NoisyRun();
  const auto german = SummarizeNoise(run, format_).warnings;
  EXPECT_TRUE(Holds(german, "the load average was 1,20 when")) << german[0];
  EXPECT_TRUE(Holds(german, "other processes used 0,42 CPUs"));
  EXPECT_TRUE(Holds(german, "the VM lost 6 % of its time"));
  // The C library is still German here. Points in this text show that the separators come from the
  // FormatSettings passed in and not from the locale.
  const auto plain = SummarizeNoise(run, FormatSettings{}).warnings;
  EXPECT_TRUE(Holds(plain, "the load average was 1.20 when"));
  EXPECT_TRUE(Holds(plain, "other processes used 0.42 CPUs"));
}

TEST_F(GermanLocale, VerdictLinesTakeTheUsersSeparators) {
  // 99.5 % is chosen because the level itself then has a separator to translate. Without all
  // pairs, three builds give two comparisons with the control, hence one heading and two lines.
  const auto lines = VerdictBlock(test::FixedRun(), Confidence::k99_5, false, format_);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0],
            "Verdict (99,5% two-sided, paired by round, fixed, 4 rounds, for all 2 comparisons "
            "together; builds ran in one order: a place effect would read as a difference):");
  EXPECT_EQ(lines[1], "b is 10,11% faster than a (control): +9,11% .. +11,11%");
}

TEST_F(GermanLocale, MergeLinesTakeTheUsersSeparatorsAndTheJsonNever) {
  std::string error;
  const auto merge = MergeRuns({MergeFixture("a.json"), MergeFixture("b.json")},
                               MergeOptions{Confidence::k99_5}, error);
  ASSERT_TRUE(merge) << error;
  const auto lines = MergeLines(*merge, format_);
  EXPECT_NE(lines[0].find("(99,5% two-sided)"), std::string::npos) << lines[0];
  // The text is matched up to the comma of the interval's lower end; the digits after it are left
  // open.
  EXPECT_NE(lines[2].find("+1,174% (+0,"), std::string::npos) << lines[2];
  const std::string json = MergeJson(*merge);
  // No format is passed to MergeJson(), and the level must keep its point although the C library
  // would write a comma.
  EXPECT_NE(json.find("\"level\": 0.995"), std::string::npos) << json;
  const auto plain = MergeLines(*merge, FormatSettings{});
  EXPECT_NE(plain[2].find("+1.174% (+0."), std::string::npos) << plain[2];
}

}  // namespace
}  // namespace korrimet
