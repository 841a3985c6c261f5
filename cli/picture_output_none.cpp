#include "cli/picture_output.h"

namespace korrimet {

bool CanDrawPictures() {
  return false;
}

std::string RefusedChartFile(const std::string&) {
  return "";
}

bool WritePictureReport(const std::vector<std::string>&, const std::string&, std::ostream& err) {
  err << "This korrimet-cli was built without pictures\n";
  return false;
}

bool WriteChartFile(const RunResult&, const std::string&, std::ostream& err) {
  err << "This korrimet-cli was built without pictures\n";
  return false;
}

}  // namespace korrimet
