#pragma once

// The presenter's texts are UTF-8; Qt's are its own.
#include <QString>
#include <string>

namespace korrimet {

inline QString Text(const std::string& s) {
  return QString::fromStdString(s);
}

}  // namespace korrimet
