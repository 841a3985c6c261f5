#pragma once

// The user's folders by the XDG base directory rules, which the desktop window and the
// runner both follow on POSIX systems.
#include <string>

namespace korrimet {

// $variable when it is set and not empty, else $HOME/homeRelative, else homeRelative alone:
// e.g. XdgFolder("XDG_DATA_HOME", ".local/share").
std::string XdgFolder(const char* variable, const std::string& homeRelative);

}  // namespace korrimet
