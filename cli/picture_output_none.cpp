/*
 * The variant without pictures: no plot program is ever found, and a request to draw fails with a
 * message.
 */
#include "cli/picture_output.h"

namespace korrimet {

bool CanDrawPictures() {
  return false;
}

std::string PlotProgram() {
  return "";
}

bool PlotDocument(const std::string&, const std::vector<std::string>&, std::ostream& err) {
  err << "This korrimet-cli draws no pictures\n";
  return false;
}

}  // namespace korrimet
