/*
 * Answers with access(), which checks the process's real user ID.
 */
#include <unistd.h>

#include "run/engine_file.h"

namespace korrimet {

bool MayExecute(const std::string& path) {
  return ::access(path.c_str(), X_OK) == 0;
}

}  // namespace korrimet
