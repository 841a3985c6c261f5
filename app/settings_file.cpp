#include "app/settings_file.h"

#include <algorithm>
#include <filesystem>

#include "app/ini_file.h"

namespace korrimet {
namespace {

constexpr const char* kSection = "Options";

std::string EngineKey(int n) {
  return "Engine" + std::to_string(n);
}

}  // namespace

std::string SettingsPath(const std::string& executablePath) {
  return std::filesystem::path(executablePath).replace_extension(".ini").string();
}

Settings LoadSettings(const std::string& path,
                      const std::function<bool(const std::string&)>& exists) {
  const IniFile ini(path);
  Settings s;
  s.commandLine = ini.ReadString(kSection, "CommandLine", s.commandLine);
  s.testsPerBuild =
      std::clamp(ini.ReadInteger(kSection, "TestsPerBuild", s.testsPerBuild), 1, 1000);
  s.performanceToken = ini.ReadString(kSection, "PeformanceToken", s.performanceToken);
  s.signatureToken = ini.ReadString(kSection, "SignatureToken", s.signatureToken);
  s.warmupCPU = ini.ReadBool(kSection, "WarmupCPU", s.warmupCPU);
  s.confidence = std::clamp(ini.ReadInteger(kSection, "ConfidenceDefault", s.confidence), -1, 2);
  for (int n = 1; n <= kMaxEngineKeys; ++n) {
    const std::string engine = ini.ReadString(kSection, EngineKey(n), "");
    if (!engine.empty() && exists(engine)) s.engines.push_back(engine);
  }
  return s;
}

void SaveSettings(const std::string& path, const Settings& s) {
  IniFile ini(path);
  ini.WriteString(kSection, "CommandLine", s.commandLine);
  ini.WriteInteger(kSection, "TestsPerBuild", s.testsPerBuild);
  ini.WriteString(kSection, "PeformanceToken", s.performanceToken);
  ini.WriteString(kSection, "SignatureToken", s.signatureToken);
  ini.WriteBool(kSection, "WarmupCPU", s.warmupCPU);
  ini.WriteInteger(kSection, "ConfidenceDefault", s.confidence);
  for (int n = 1; n <= kMaxEngineKeys; ++n)
    ini.WriteString(kSection, EngineKey(n),
                    n <= static_cast<int>(s.engines.size()) ? s.engines[n - 1] : "");
}

}  // namespace korrimet
