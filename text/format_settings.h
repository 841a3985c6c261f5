#pragma once

// The user's number format: the separators of the locale named by the environment
// (LC_ALL, LC_NUMERIC, LANG), or on Windows of the user's locale settings. Reading them
// never switches the program's own locale, so parsing and machine-readable output stay
// locale-independent.
#include <string>

namespace korrimet {

struct FormatSettings {
  std::string decimalSeparator = ".";
  std::string thousandSeparator;  // empty: no grouping (the C locale)

  static FormatSettings FromEnvironment();
};

}  // namespace korrimet
