/*
 * Makes and writes the bytes inside one try, so that an exception from either step becomes a
 * message and false.
 */
#include "cli/output_file.h"

#include "files/file_output.h"

namespace korrimet {

bool WriteOutputFile(const std::string& path, const std::function<std::string()>& bytes,
                     std::ostream& err) {
  try {
    WriteFile(path, bytes());
    return true;
  } catch (const std::exception& e) {
    err << e.what() << "\n";
    return false;
  }
}

}  // namespace korrimet
