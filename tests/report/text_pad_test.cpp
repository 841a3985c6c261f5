#include "report/text_pad.h"

#include <gtest/gtest.h>

namespace korrimet {
namespace {

TEST(TextPad, CountsUtf16CodeUnitsAndNeverCuts) {
  EXPECT_EQ(Utf16Length("K\xC3\xB6nig"), 5u);      // one unit for a basic-plane letter
  EXPECT_EQ(Utf16Length("\xF0\x9F\x98\x80"), 2u);  // a surrogate pair beyond it
  EXPECT_EQ(PadRightSpaces("\xC3\xA9", 3), "\xC3\xA9  ");
  EXPECT_EQ(PadLeft("7", ' ', 3), "  7");
  EXPECT_EQ(PadRight("12345", '-', 3), "12345");
  EXPECT_EQ(PadLeft("\xF0\x9F\x98\x80", '.', 3), ".\xF0\x9F\x98\x80");
  EXPECT_STREQ(BoolText(false), "No ");
  EXPECT_STREQ(BoolText(true), "Yes");
}

}  // namespace
}  // namespace korrimet
