/*
 * Checks the display text of each table field, including blank zeros, rounding and the length
 * limit of the build column.
 */
#include "report/result_fields.h"

#include <gtest/gtest.h>

namespace korrimet {
namespace {

TEST(ResultFields, EachFieldInItsDisplayFormat) {
  const BuildRow row{2, "/e/x", 0.5, 0, 2351002, 12345.64, 17.375, false, 0};
  const FormatSettings english{".", ","};
  const char* expected[] = {"2", "/e/x", ".5", "", "2,351,002", "12,345.6", "17.38", "False", ""};
  for (int f = 0; f < FieldCount; ++f) EXPECT_EQ(DisplayText(row, f, english), expected[f]);
}

TEST(ResultFields, BuildShowsAt259CharactersCutOnACharacterBoundary) {
  BuildRow row;
  // The limit counts characters, not bytes: the text has 262 bytes, and the cut keeps one whole
  // two-byte letter, 260 bytes.
  row.build = std::string(258, 'a') + "\xC3\xA9\xC3\xA9";  // 260 characters
  EXPECT_EQ(DisplayText(row, BuildField, {}), std::string(258, 'a') + "\xC3\xA9");
}

}  // namespace
}  // namespace korrimet
