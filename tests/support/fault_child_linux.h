#pragma once

// Faults that a test cannot make in its own process without harm to it: a full disk, and
// access rights that hold even for the superuser. body runs in a child process that has
// them; what it writes to standard output and standard error comes back with its status.
#include <functional>
#include <string>

namespace korrimet::test {

struct Faults {
  // Writes that would make a file larger fail with EFBIG, as on a full disk; -1 for none.
  long fileSizeLimit = -1;
  // Drop the superuser's right to pass over access rights, so that a read-only folder is
  // one for this process too.
  bool obeyAccessRights = false;
};

struct ChildEnd {
  int status;  // the exit status, or 128 + the signal that ended the child
  std::string output;
};

// body's return value is the child's exit status; body may also exec another program.
ChildEnd InFaultyChild(const Faults& faults, const std::function<int()>& body);

}  // namespace korrimet::test
