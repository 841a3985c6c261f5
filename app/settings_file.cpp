/*
 * Reads and writes the user's options as keys of one INI section. LoadSettings starts from the
 * defaults in Settings and hands each to its read as the fallback; SaveSettings writes the same
 * keys, so a key renamed in one must be renamed in the other.
 */
#include "app/settings_file.h"

#include <algorithm>
#include <filesystem>

#include "app/ini_file.h"

namespace korrimet {
namespace {

constexpr const char* kSection = "Options";
// Spelt so in every settings file the tool has ever written; it is the key that is read.
constexpr const char* kPerformanceTokenKey = "PeformanceToken";

std::string EngineKey(int n) {
  return "Engine" + std::to_string(n);
}

}  // namespace

std::string ChooseSettingsPath(const std::string& executablePath, bool folderWritable,
                               const std::string& configHome) {
  // Beside the executable the file takes its name, so "tool.exe" gives "tool.ini"; in the
  // configuration folder the name is fixed.
  if (folderWritable)
    return std::filesystem::path(executablePath).replace_extension(".ini").string();
  return (std::filesystem::path(configHome) / "korrimet" / "korrimet.ini").string();
}

Settings LoadSettings(const std::string& path,
                      const std::function<bool(const std::string&)>& exists) {
  const IniFile ini(path);
  Settings s;
  RunSettings& run = s.run;
  run.commandLine = ini.ReadString(kSection, "CommandLine", run.commandLine);
  run.tests = std::clamp(ini.ReadInteger(kSection, "TestsPerBuild", run.tests),
                         RunSettings::kMinTests, RunSettings::kMaxTests);
  run.perfToken = ini.ReadString(kSection, kPerformanceTokenKey, run.perfToken);
  run.sigToken = ini.ReadString(kSection, "SignatureToken", run.sigToken);
  run.warmup = ini.ReadBool(kSection, "WarmupCPU", run.warmup);
  // A number out of range moves to the nearest bound, not to the default: 7 becomes 2.
  s.confidence = std::clamp(ini.ReadInteger(kSection, "ConfidenceDefault", s.confidence), -1, 2);
  for (int n = 1; n <= RunSettings::kMaxEngines; ++n) {
    const std::string engine = ini.ReadString(kSection, EngineKey(n), "");
    // If the file of Engine2 is gone, Engine1 and Engine3 load as the first two engines, and the
    // next save numbers them 1 and 2.
    if (!engine.empty() && exists(engine)) run.engines.push_back(engine);
  }
  return s;
}

void SaveSettings(const std::string& path, const Settings& s) {
  std::error_code ec;  // a folder that cannot be made fails the first write, with its message
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  IniFile ini(path);
  const RunSettings& run = s.run;
  ini.WriteString(kSection, "CommandLine", run.commandLine);
  ini.WriteInteger(kSection, "TestsPerBuild", run.tests);
  ini.WriteString(kSection, kPerformanceTokenKey, run.perfToken);
  ini.WriteString(kSection, "SignatureToken", run.sigToken);
  ini.WriteBool(kSection, "WarmupCPU", run.warmup);
  ini.WriteInteger(kSection, "ConfidenceDefault", s.confidence);
  // Writes unused slots as empty text; otherwise engines removed from the list would come back at
  // the next load.
  for (int n = 1; n <= RunSettings::kMaxEngines; ++n)
    ini.WriteString(kSection, EngineKey(n),
                    n <= static_cast<int>(run.engines.size()) ? run.engines[n - 1] : "");
}

}  // namespace korrimet
