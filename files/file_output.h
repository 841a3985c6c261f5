#pragma once

// The one place where reports, documents and settings become files, and where documents
// are read back.
#include <cstddef>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace korrimet {

// A file that could not be written, as "BuildScores.CSV: No space left on device".
class FileWriteError : public std::runtime_error {
 public:
  FileWriteError(const std::string& path, const std::string& reason)
      : std::runtime_error(path + ": " + reason), path_(path), reason_(reason) {}
  const std::string& Path() const { return path_; }
  const std::string& Reason() const { return reason_; }

 private:
  std::string path_, reason_;
};

// Creates or replaces path with bytes, never in place: they go to a new file in the same
// folder, which is flushed to the disk, closed and then renamed over path. Whatever fails,
// the old file stays whole and no partial file is left. Throws FileWriteError.
void WriteFile(const std::string& path, std::string_view bytes);

// The first maxBytes bytes of the file at path (a reader that limits what it takes asks for
// one more, to see that a file is longer); none when it cannot be read.
std::optional<std::string> ReadFile(const std::string& path,
                                    std::size_t maxBytes = std::numeric_limits<std::size_t>::max());

}  // namespace korrimet
