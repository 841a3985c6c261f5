#pragma once

// The program's command-line arguments as UTF-8 text, the program's name first.
#include <string>
#include <vector>

namespace korrimet {

std::vector<std::string> ProgramArguments(int argc, char** argv);

}  // namespace korrimet
