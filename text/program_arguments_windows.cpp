#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include "text/program_arguments.h"
#include "text/wide_text.h"

namespace korrimet {

// argv holds the arguments in the system's code page, which cannot name every file; the
// command line itself is UTF-16.
std::vector<std::string> ProgramArguments(int, char**) {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> arguments;
  if (!wide) return arguments;
  for (int i = 0; i < count; ++i) arguments.push_back(Narrow(wide[i]));
  LocalFree(wide);
  return arguments;
}

}  // namespace korrimet
