#pragma once

// Whether an engine's file can be run at all, checked before a run starts, so that a
// wrong path is named at once rather than found as a failed run.
#include <string>

namespace korrimet {

inline constexpr const char* kMissingBuildsMessage = "Not all build(s) could be found.";

enum class EngineFileProblem { kNone, kMissing, kFolder, kNotAProgram, kNoPermission };

struct EngineFileCheck {
  EngineFileProblem problem = EngineFileProblem::kNone;
  std::string reason;  // e.g. "no such file"; empty when it can run
};

// The engine file at path (UTF-8). The runner and both windows ask this alone.
EngineFileCheck CheckEngineFile(const std::string& path);

// "build 2: /e/sf: a folder, not a program": why build number build cannot run, as the
// runner and the windows name it.
std::string EngineFileLine(int build, const std::string& path, const EngineFileCheck& check);

// Whether the system would start the regular file at path as a program.
bool MayExecute(const std::string& path);

}  // namespace korrimet
