#include "run/engine_file.h"

namespace korrimet {

// Windows has no execute permission to look at: what the shell runs is decided by the
// file's extension when it starts.
bool MayExecute(const std::string&) {
  return true;
}

}  // namespace korrimet
