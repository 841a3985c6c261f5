#pragma once

// Outside text (paths, command lines, processor names) in Markdown, shown as it stands.
#include <string>

namespace korrimet {

// Its control characters and markup characters escaped.
std::string MarkdownPlain(const std::string& text);

// A code span that holds any text, its control characters escaped: a run of backticks
// longer than any inside it.
std::string MarkdownCode(const std::string& text);

}  // namespace korrimet
