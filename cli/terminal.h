#pragma once

// The terminal the runner may be writing to.
namespace korrimet {

// Whether standard error is a terminal, where progress is one line rewritten in place.
bool ErrorIsTerminal();
// Its width in characters; 80 when it does not say.
int TerminalColumns();

}  // namespace korrimet
