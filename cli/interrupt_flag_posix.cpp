/*
 * Notes SIGINT and SIGTERM in a flag that Raised reads; the constructor installs the handler and
 * the destructor puts back the previous ones.
 */
#include <csignal>

#include "cli/interrupt_flag.h"

namespace korrimet {
namespace {

volatile std::sig_atomic_t raised = 0;
struct sigaction previousInt, previousTerm;

void Note(int) {
  raised = 1;
}

}  // namespace

InterruptFlag::InterruptFlag() {
  // Cleared before the handlers go in; afterwards, it could wipe out a fresh signal.
  raised = 0;
  struct sigaction note {};
  note.sa_handler = Note;
  sigemptyset(&note.sa_mask);
  sigaction(SIGINT, &note, &previousInt);
  sigaction(SIGTERM, &note, &previousTerm);
}

InterruptFlag::~InterruptFlag() {
  sigaction(SIGINT, &previousInt, nullptr);
  sigaction(SIGTERM, &previousTerm, nullptr);
}

bool InterruptFlag::Raised() const {
  return raised != 0;
}

}  // namespace korrimet
