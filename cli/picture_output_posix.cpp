/*
 * Passes the run's JSON to korrimet-plot through a temporary file and reports whether the drawing
 * succeeded. PlotDocument looks the program up anew, writes the document, and puts its path before
 * the caller's options. RunProgram waits for the program to end, so the file outlives its reader
 * and is removed on return. Failures before the program runs travel as exceptions and become one
 * line on err.
 */
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "cli/picture_output.h"
#include "cli/program_run.h"
#include "files/file_output.h"
#include "machine/version_info.h"

namespace korrimet {
namespace {

constexpr const char* kPlotName = "korrimet-plot";

// The run's document in a file of its own, removed when it goes.
class TemporaryDocument {
 public:
  explicit TemporaryDocument(const std::string& json) {
    const char* folder = std::getenv("TMPDIR");
    path_ = std::string(folder && *folder ? folder : "/tmp") + "/korrimet-XXXXXX.json";
    // mkstemps replaces the six X within path_ itself and leaves the last 5 characters, ".json",
    // alone; a different suffix needs a different count.
    const int fd = mkstemps(path_.data(), 5);
    if (fd < 0) throw std::runtime_error(path_ + ": " + std::strerror(errno));
    close(fd);
    WriteFile(path_, json);
  }
  ~TemporaryDocument() { std::remove(path_.c_str()); }
  TemporaryDocument(const TemporaryDocument&) = delete;
  TemporaryDocument& operator=(const TemporaryDocument&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace

bool CanDrawPictures() {
  return true;
}

std::string PlotProgram() {
  const std::filesystem::path beside =
      std::filesystem::path(OwnExecutablePath()).parent_path() / kPlotName;
  if (IsProgramFile(beside.string())) return beside.string();
  return FindOnPath(kPlotName);
}

bool PlotDocument(const std::string& json, const std::vector<std::string>& options,
                  std::ostream& err) {
  try {
    const std::string program = PlotProgram();
    if (program.empty()) throw std::runtime_error("korrimet-plot is no longer installed");
    const TemporaryDocument document(json);
    std::vector<std::string> arguments{document.path()};
    arguments.insert(arguments.end(), options.begin(), options.end());
    // Status 0 alone counts as drawn; a program ended by a signal gives -1 and so false.
    return RunProgram(program, arguments) == 0;
  } catch (const std::exception& e) {
    err << e.what() << "\n";
    return false;
  }
}

}  // namespace korrimet
