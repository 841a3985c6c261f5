#pragma once

// Ctrl+C (or a request to terminate) while the runner waits for something else: noted,
// not acted on, so that the waiting can end in order.
namespace korrimet {

class InterruptFlag {
 public:
  InterruptFlag();  // from here on, until it goes
  ~InterruptFlag();
  InterruptFlag(const InterruptFlag&) = delete;
  InterruptFlag& operator=(const InterruptFlag&) = delete;

  bool Raised() const;
};

}  // namespace korrimet
