#include "text/program_arguments.h"

namespace korrimet {

// The bytes as given: file names on these systems are bytes, not text of a code page.
std::vector<std::string> ProgramArguments(int argc, char** argv) {
  return std::vector<std::string>(argv, argv + argc);
}

}  // namespace korrimet
