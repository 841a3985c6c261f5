#include <gtest/gtest.h>

#include "text/format_settings.h"

namespace korrimet {
namespace {

// CTest starts this program under Wine with LC_ALL=fr_FR.UTF-8, which Wine takes as the
// user's locale: a decimal comma and a no-break space, U+00A0, between thousands.
TEST(FormatSettings, SeparatorsOfTheUsersLocale) {
  const FormatSettings french = FormatSettings::FromEnvironment();
  EXPECT_EQ(french.decimalSeparator, ",");
  EXPECT_EQ(french.thousandSeparator, "\xC2\xA0");
}

}  // namespace
}  // namespace korrimet
