#pragma once

// An error that ends a test run; its text is what the user is shown.
#include <stdexcept>

namespace korrimet {

struct RunError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace korrimet
