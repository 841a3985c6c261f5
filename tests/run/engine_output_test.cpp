/*
 * Checks how figures are read out of an engine's raw output. BytesToText turns bytes into valid
 * UTF-8, ScanOutput looks through the lines from the last one up for the two tokens, and
 * ExtractNumber reads the digits from a given position. ScanOutput writes its figures through
 * references and returns what it found, from which Usable decides whether the run counts. The
 * tables of cases fix the results at the edges: missing tokens, repeated ones, odd line ends and
 * numbers that are too large.
 */
#include "run/engine_output.h"

#include <gtest/gtest.h>

#include "run/run_error.h"

namespace korrimet {
namespace {

struct NumberCase {
  // Becomes part of the test's name, so it must be unique in its table and hold only letters,
  // digits and underscores.
  const char* name;
  const char* line;
  // Counts from 1: starting at 3 in "98765" reads 765. A start beyond the end gives 0.
  std::size_t start;
  std::int64_t expected;
};

// GoogleTest prints a failed case through this operator; without it the struct would appear as raw
// bytes.
std::ostream& operator<<(std::ostream& os, const NumberCase& c) {
  return os << c.name;
}

class ExtractNumberTest : public testing::TestWithParam<NumberCase> {};

TEST_P(ExtractNumberTest, ReadsFirstDigitRun) {
  EXPECT_EQ(ExtractNumber(GetParam().line, GetParam().start), GetParam().expected);
}

// Text before the first digit is skipped, a minus sign included, so "-5" reads as 5, and the first
// other character ends the number. The case with leading zeros has more digits than INT64_MAX, so
// length alone must not count as overflow.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExtractNumberTest,
    testing::Values(NumberCase{"plain", "x 1234567", 2, 1234567},
                    NumberCase{"grouped_stops_at_separator", "1,234,567", 1, 1},
                    NumberCase{"sign_is_skipped", "-5", 1, 5}, NumberCase{"nothing", "", 1, 0},
                    NumberCase{"only_spaces", "abc   ", 4, 0},
                    NumberCase{"other_text_skipped", "n/a (4 threads)", 1, 4},
                    NumberCase{"start_beyond_end", "12", 5, 0},
                    NumberCase{"start_inside_number", "98765", 3, 765},
                    NumberCase{"largest", "9223372036854775807", 1, INT64_MAX},
                    NumberCase{"leading_zeros", "0000000000000000000000042", 1, 42},
                    NumberCase{"unicode_digit_is_not_a_digit", "\xD9\xA3 7", 1, 7}),
    [](const auto& info) { return info.param.name; });

TEST(ExtractNumber, ValueBeyondInt64IsAnError) {
  // The first value is INT64_MAX + 1; the second is too large even for an unsigned 64-bit integer.
  for (const char* digits : {"9223372036854775808", "99999999999999999999"}) {
    try {
      ExtractNumber(std::string("v ") + digits, 1);
      FAIL() << digits;
    } catch (const RunError& e) {
      // The message quotes the digits alone, without the text before them.
      EXPECT_EQ(e.what(), "'" + std::string(digits) + "' is not a valid integer value");
    }
  }
}

const OutputTokens kTokens{"Nodes/second    :", "Nodes searched  :", false};

struct ScanCase {
  const char* name;
  const char* output;
  bool verify;
  bool expected;
  std::int64_t perf;  // -7: left unchanged
  std::int64_t sig;
  int perfLines;  // the scanned lines that held the performance token
};

std::ostream& operator<<(std::ostream& os, const ScanCase& c) {
  return os << c.name;
}

class ScanOutputTest : public testing::TestWithParam<ScanCase> {};

TEST_P(ScanOutputTest, FindsTokensFromTheLastLineUp) {
  const auto& c = GetParam();
  OutputTokens tokens = kTokens;
  tokens.verify = c.verify;
  // The scan must leave a figure alone when its token is missing. ExtractNumber skips signs, so -7
  // can't be mistaken for a figure that was read.
  std::int64_t perf = -7, sig = -7;
  const TokensFound found = ScanOutput(c.output, tokens, perf, sig);
  // Without verify the performance figure is enough; with it the signature must be found too.
  EXPECT_EQ(Usable(found, tokens), c.expected);
  EXPECT_EQ(perf, c.perf);
  EXPECT_EQ(sig, c.sig);
  EXPECT_EQ(found.performanceLines, c.perfLines);
}

// A later match overwrites an earlier one, and the scan goes up until both tokens were seen. In
// "stops_once_both_seen" it reads 2, then the signature 3, and never gets to the 1 above. In
// "per_position_figures" the signature stands on top, so three lines are read and the 1 remains;
// two tokens on one line count as one line. A token followed by blanks is found, with the figure
// 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScanOutputTest,
    testing::Values(
        ScanCase{"sig_then_perf", "Nodes searched  : 500\nNodes/second    : 1000\n", true, true,
                 1000, 500, 1},
        ScanCase{"perf_then_sig", "Nodes/second    : 1000\r\nNodes searched  : 500", true, true,
                 1000, 500, 1},
        ScanCase{"same_line", "Nodes searched  : 500 Nodes/second    : 1000\r", true, true, 1000,
                 500, 1},
        ScanCase{"no_sig_without_verify", "Nodes/second    : 1000\n", false, true, 1000, -7, 1},
        ScanCase{"no_sig_with_verify", "Nodes/second    : 1000\n", true, false, 1000, -7, 1},
        ScanCase{"no_perf", "Nodes searched  : 500\n", false, false, -7, 500, 0},
        ScanCase{"perf_followed_by_spaces", "Nodes searched  : 5\nNodes/second    :    \n", true,
                 true, 0, 5, 1},
        ScanCase{"earliest_line_scanned_wins", "Nodes/second    : 1\nNodes/second    : 2\n", false,
                 true, 1, -7, 2},
        // Per-position figures under the token, below the signature: every one is read.
        ScanCase{"per_position_figures",
                 "Nodes searched  : 9\nNodes/second    : 1\nNodes/second    : 2\r\n"
                 "Nodes/second    : 3 Nodes/second    : 4\n",
                 true, true, 1, 9, 3},
        ScanCase{"stops_once_both_seen",
                 "Nodes/second    : 1\nNodes searched  : 3\nNodes/second    : 2\n", true, true, 2,
                 3, 1},
        ScanCase{"lone_cr_ends_lines", "Nodes searched  : 3\rNodes/second    : 2", true, true, 2, 3,
                 1},
        ScanCase{"case_sensitive", "nodes/second    : 2\n", false, false, -7, -7, 0},
        ScanCase{"empty_output", "", false, false, -7, -7, 0}),
    [](const auto& info) { return info.param.name; });

// A plain string search finds an empty token at the start of any line, so it has to be ruled out
// separately.
TEST(ScanOutput, EmptyTokenNeverMatches) {
  std::int64_t perf = -7, sig = -7;
  EXPECT_FALSE(ScanOutput("anything 5\n", {"", "", false}, perf, sig).performance);
  EXPECT_EQ(perf, -7);
}

TEST(BytesToText, KeepsAsciiAndUtf8AndMendsTheRest) {
  using namespace std::string_literals;
  EXPECT_EQ(BytesToText("plain\r\n"), "plain\r\n");
  // The s suffix keeps the zero byte in the string, where a plain literal would end at it. The
  // byte is dropped, not replaced.
  EXPECT_EQ(BytesToText("a\0b"s), "ab");
  EXPECT_EQ(BytesToText("K\xC3\xB6nig \xE2\x99\x9E"), "K\xC3\xB6nig \xE2\x99\x9E");
  // A stray byte and a sequence cut off at the end become one U+FFFD each.
  EXPECT_EQ(BytesToText("x\xFFy\xC3"), "x\xEF\xBF\xBDy\xEF\xBF\xBD");
  EXPECT_EQ(BytesToText("\xFF\xFE"), "\xEF\xBF\xBD\xEF\xBF\xBD");  // no ASCII before them
  EXPECT_EQ(BytesToText("\xED\xA0\x80"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");  // surrogate
}

}  // namespace
}  // namespace korrimet
