#pragma once

// Text from documents and engines as a terminal or a Markdown reader should see it: a
// processor's or a build's name that holds an escape sequence must not recolour the
// terminal, move its cursor or break a line of a table.
#include <string>
#include <string_view>

namespace korrimet {

// text with each control character written as an escape: the C0 controls and DEL as
// "\x1b", the C1 controls (U+0080 to U+009F) as "\u009b". Everything else, backslashes and
// UTF-8 text among it, stays as it is.
std::string EscapeControls(std::string_view text);

}  // namespace korrimet
