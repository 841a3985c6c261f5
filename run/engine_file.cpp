/*
 * Sorts the status of an engine's path into the first problem that applies and words it for the
 * user.
 */
#include "run/engine_file.h"

#include <filesystem>

#include "text/utf8_path.h"

namespace korrimet {

EngineFileCheck CheckEngineFile(const std::string& path) {
  std::error_code ec;
  // With ec nothing is thrown; a status that cannot be read falls into a refusal below.
  const auto status = std::filesystem::status(Utf8Path(path), ec);
  if (!std::filesystem::exists(status)) return {EngineFileProblem::kMissing, "no such file"};
  if (std::filesystem::is_directory(status))
    return {EngineFileProblem::kFolder, "a folder, not a program"};
  if (!std::filesystem::is_regular_file(status))
    return {EngineFileProblem::kNotAProgram, "not a regular file"};
  // Asked last, as a folder can have execute permission too.
  if (!MayExecute(path))
    return {EngineFileProblem::kNoPermission, "not executable (no permission to run it)"};
  return {};
}

std::string EngineFileLine(int build, const std::string& path, const EngineFileCheck& check) {
  return "build " + std::to_string(build) + ": " + path + ": " + check.reason;
}

}  // namespace korrimet
