/*
 * Escapes outside text so that Markdown shows it literally, either inline or as a code span.
 */
#include "report/markdown_text.h"

#include <algorithm>
#include <string_view>

#include "text/control_escapes.h"

namespace korrimet {

std::string MarkdownPlain(const std::string& text) {
  std::string plain;
  for (char c : EscapeControls(text)) {
    if (std::string_view("\\`*_[]<>|~").find(c) != std::string_view::npos) plain += '\\';
    plain += c;
  }
  return plain;
}

std::string MarkdownCode(const std::string& raw) {
  const std::string text = EscapeControls(raw);
  std::size_t longest = 0, run = 0;
  for (char c : text) {
    run = c == '`' ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  // For "a``b" the longest run is 2, so the fence is 3 backticks; the padding space keeps a
  // backtick at the text's edge from joining the fence.
  const std::string fence(longest + 1, '`');
  const std::string pad = longest > 0 ? " " : "";
  return fence + pad + text + pad + fence;
}

}  // namespace korrimet
