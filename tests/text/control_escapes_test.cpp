/*
 * Runs one table of texts through EscapeControls and compares each with its expected visible form,
 * including an incomplete UTF-8 sequence that must pass through unchanged.
 */
#include "text/control_escapes.h"

#include <gtest/gtest.h>

namespace korrimet {
namespace {

TEST(EscapeControls, ControlCharactersAreShownAsEscapesAndTheRestStays) {
  using namespace std::string_literals;
  // The fields are std::string so that the text with a NUL inside keeps its full length.
  const struct {
    std::string text, shown;
  } cases[] = {
      {"\x1b[31mstockfish\x1b[0m", "\\x1b[31mstockfish\\x1b[0m"},
      {"a\r\nb\tc", "a\\x0d\\x0ab\\x09c"},
      {"nul\0del\x7f"s, "nul\\x00del\\x7f"},
      {"csi \xC2\x9B"
       "2J",
       "csi \\u009b2J"},                                                           // a C1 control
      {"K\xC3\xB6nig \xC2\xA0\xE2\x99\x9E", "K\xC3\xB6nig \xC2\xA0\xE2\x99\x9E"},  // text
      {"C:\\engines\\sf.exe", "C:\\engines\\sf.exe"},
      {"cut \xC2", "cut \xC2"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(EscapeControls(c.text), c.shown) << c.shown;
}

}  // namespace
}  // namespace korrimet
