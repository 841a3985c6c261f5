/*
 * Pins down the text that three number formatters produce: one driven by a pattern, one with fixed
 * decimals and one with significant digits. The same few separator settings run through all of
 * them, so locale handling is checked beside rounding and signs.
 */
#include "text/number_format.h"

#include <gtest/gtest.h>

namespace korrimet {
namespace {

const FormatSettings kEnglish{".", ","};
const FormatSettings kGerman{",", "."};
// An empty thousands separator means the digits are not grouped.
const FormatSettings kPlain{".", ""};

struct DoubleCase {
  const char* pattern;
  double value;
  FormatSettings format;
  const char* expected;
};

TEST(FormatNumber, DoublePatterns) {
  // The patterns have no digit 0 before the point, so 0.5 gives ".5" and a plain zero under
  // "#,###" gives nothing. Rounding comes before grouping and sign: 999.96 gains a separator as
  // 1,000.0, and -0.04 loses its minus.
  const DoubleCase cases[] = {
      {"#,###.0", 2300000.0, kEnglish, "2,300,000.0"},
      {"#,###.0", 12345.64, kEnglish, "12,345.6"},
      {"#,###.0", 0.5, kEnglish, ".5"},
      {"#,###.0", 0, kEnglish, ".0"},
      {"#,###.0", 999.96, kEnglish, "1,000.0"},
      {"#,###.0", -1234.5, kEnglish, "-1,234.5"},
      {"#,###.0", -0.04, kEnglish, ".0"},
      {"#,###.0", 2345678.94, kGerman, "2.345.678,9"},
      {"#,###.0", 2345678.94, kPlain, "2345678.9"},
      {"#,###.00", 17.375, kEnglish, "17.38"},
      {"#,###.00", 0.221, kEnglish, ".22"},
      {"#,###", 0.0, kEnglish, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatNumber(c.pattern, c.value, c.format), c.expected)
        << c.pattern << " " << c.value;
}

TEST(FormatNumber, IntegerPatterns) {
  // The explicit type selects the integer version; a plain int would convert equally well to
  // double.
  EXPECT_EQ(FormatNumber("#,###", std::int64_t{5112345}, kEnglish), "5,112,345");
  EXPECT_EQ(FormatNumber("#,###", std::int64_t{0}, kEnglish), "");
  EXPECT_EQ(FormatNumber("#,###", std::int64_t{999}, kEnglish), "999");
  EXPECT_EQ(FormatNumber("#,###", std::int64_t{-1}, kEnglish), "-1");
  EXPECT_EQ(FormatNumber("#,###", INT64_MAX, kEnglish), "9,223,372,036,854,775,807");
  // The magnitude of INT64_MIN does not fit in std::int64_t, so simply negating it would overflow.
  EXPECT_EQ(FormatNumber("#,###", INT64_MIN, kGerman), "-9.223.372.036.854.775.808");
  // A multi-byte separator, as French locales have.
  EXPECT_EQ(FormatNumber("#,###", std::int64_t{1234}, {",", "\u202f"}), "1\u202f234");
}

TEST(FormatDecimal, FixedDecimalsSignsAndSeparators) {
  // Unlike the patterns above, this form keeps the zero before the point. The sign follows the
  // rounded value, so -0.0001 at three decimals counts as zero and gets a plus.
  const struct {
    double value;
    int decimals;
    Sign sign;
    FormatSettings format;
    const char* expected;
  } cases[] = {
      {6.4, 2, Sign::kNegative, kPlain, "6.40"},
      {6.4, 2, Sign::kNegative, kGerman, "6,40"},
      {0.004, 2, Sign::kNegative, kEnglish, "0.00"},
      {-1234.6, 0, Sign::kNegative, kEnglish, "-1,235"},
      {2.0004, 3, Sign::kAlways, kEnglish, "+2.000"},
      {0, 3, Sign::kAlways, kEnglish, "+0.000"},
      {-0.0001, 3, Sign::kAlways, kEnglish, "+0.000"},  // no "-0.000"
      {-37.7, 3, Sign::kAlways, kGerman, "-37,700"},
      {35434151575.231, 1, Sign::kAlways, kGerman, "+35.434.151.575,2"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatDecimal(c.value, c.decimals, c.format, c.sign), c.expected) << c.value;
}

TEST(FormatSignificant, AsPercentGWithTheDecimalSeparator) {
  // Values below 0.0001 switch to an exponent, while 0.00149 stays in plain form. Trailing zeros
  // are dropped, so 99.5 at six digits remains 99,5.
  EXPECT_EQ(FormatSignificant(5.428478e-5, 3, kEnglish), "5.43e-05");
  EXPECT_EQ(FormatSignificant(0.00149, 3, kGerman), "0,00149");
  EXPECT_EQ(FormatSignificant(99.5, 6, kGerman), "99,5");
  EXPECT_EQ(FormatSignificant(0.25, 6, kPlain), "0.25");
  EXPECT_EQ(FormatSignificant(99, 6, kEnglish), "99");
}

}  // namespace
}  // namespace korrimet
