#pragma once

// The terminal the runner may be writing to.
namespace korrimet {

// Whether standard error is a terminal, where progress is one line rewritten in place.
bool ErrorIsTerminal();
// Its width in characters; 80 when it does not say.
int TerminalColumns();

// While it lives, the terminal shows the runner's UTF-8 text as such.
class Utf8Terminal {
 public:
  Utf8Terminal();
  ~Utf8Terminal();
  Utf8Terminal(const Utf8Terminal&) = delete;
  Utf8Terminal& operator=(const Utf8Terminal&) = delete;

 private:
  unsigned previousCodePage_ = 0;
};

}  // namespace korrimet
