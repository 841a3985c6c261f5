/*
 * Turns the user's settings into INI text and back. ReadSettings and WriteSettings are a pair and
 * must agree on sections, keys and spelled values; loading from a path or from a text differs only
 * in how the IniFile is made. Saving works on the existing content and sets the known keys in it.
 * ChooseSettingsPath stands apart: it only composes a path and touches no file.
 */
#include "window/settings_file.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>

#include "run/cpu_set.h"
#include "text/utf8_path.h"
#include "window/ini_file.h"
#include "window/measurement_options.h"

namespace korrimet {
namespace {

constexpr const char* kSection = "Options";
// Beyond the desktop tool's own keys, in a section of their own that older files lack.
constexpr const char* kMeasurementSection = "Measurement";
// Spelt so in every settings file the tool has ever written; it is the key that is read.
constexpr const char* kPerformanceTokenKey = "PeformanceToken";

std::string EngineKey(int n) {
  return "Engine" + std::to_string(n);
}

Settings ReadSettings(const IniFile& ini) {
  Settings s;
  RunSettings& run = s.run;
  run.commandLine = ini.ReadString(kSection, "CommandLine", run.commandLine);
  // A number out of range goes to the nearest limit, not back to the default.
  run.tests = std::clamp(ini.ReadInteger(kSection, "TestsPerBuild", run.tests),
                         RunSettings::kMinTests, RunSettings::kMaxTests);
  run.perfToken = ini.ReadString(kSection, kPerformanceTokenKey, run.perfToken);
  run.sigToken = ini.ReadString(kSection, "SignatureToken", run.sigToken);
  run.warmup = ini.ReadBool(kSection, "WarmupCPU", run.warmup);
  // Clamped likewise: a stored 7 gives 2, and -5 gives -1.
  s.confidence = std::clamp(ini.ReadInteger(kSection, "ConfidenceDefault", s.confidence), -1, 2);
  // A gap does not end the loop: with only Engine1 and Engine3 set, the latter becomes build 2.
  for (int n = 1; n <= RunSettings::kMaxEngines; ++n) {
    const std::string engine = ini.ReadString(kSection, EngineKey(n), "");
    if (!engine.empty()) run.engines.push_back(engine);
  }
  run.cpus = ParseCpuList(ini.ReadString(kMeasurementSection, "CPUs", "")).value_or(run.cpus);
  run.concurrent = ini.ReadBool(kMeasurementSection, "Concurrent", run.concurrent);
  // Files from before the choice kept "Alternate"; either way they read as the default.
  run.order = ini.ReadString(kMeasurementSection, "Order", "") == "list" ? BuildOrder::kList
                                                                         : BuildOrder::kBalanced;
  run.untilClear = ini.ReadBool(kMeasurementSection, "UntilClear", run.untilClear);
  const std::string precision = ini.ReadString(kMeasurementSection, "TargetPrecision", "");
  double pct = 0;
  // from_chars takes a point as the decimal sign whatever the locale.
  const auto [end, ec] =
      std::from_chars(precision.data(), precision.data() + precision.size(), pct);
  // The number must fill the whole value and be positive: "0.5" is taken, while "0.5%" ends early
  // and leaves the default. from_chars also reads "inf", which the isfinite test turns away.
  if (ec == std::errc() && end == precision.data() + precision.size() && pct > 0 &&
      std::isfinite(pct))
    run.targetPrecisionPct = pct;
  return s;
}

void WriteSettings(IniFile& ini, const Settings& s) {
  // Filtered in a copy, so that the caller's engine list stays as it is.
  RunSettings run = s.run;
  // An INI value is one line: such a path cannot be kept, and the list closes up.
  std::erase_if(run.engines, [](const std::string& e) { return e.find('\n') != e.npos; });
  ini.WriteString(kSection, "CommandLine", run.commandLine);
  ini.WriteInteger(kSection, "TestsPerBuild", run.tests);
  ini.WriteString(kSection, kPerformanceTokenKey, run.perfToken);
  ini.WriteString(kSection, "SignatureToken", run.sigToken);
  ini.WriteBool(kSection, "WarmupCPU", run.warmup);
  ini.WriteInteger(kSection, "ConfidenceDefault", s.confidence);
  // Numbers past the list are written empty, which ReadSettings skips. Without this, going from
  // three engines to two would bring the old Engine3 back at the next load.
  for (int n = 1; n <= RunSettings::kMaxEngines; ++n)
    ini.WriteString(kSection, EngineKey(n),
                    n <= static_cast<int>(run.engines.size()) ? run.engines[n - 1] : "");
  ini.WriteString(kMeasurementSection, "CPUs", FormatCpuList(run.cpus));
  ini.WriteBool(kMeasurementSection, "Concurrent", run.concurrent);
  // ReadSettings compares with "list" exactly; another word reads as balanced.
  ini.WriteString(kMeasurementSection, "Order",
                  run.order == BuildOrder::kList ? "list" : "balanced");
  ini.WriteBool(kMeasurementSection, "UntilClear", run.untilClear);
  ini.WriteString(kMeasurementSection, "TargetPrecision", PrecisionText(run.targetPrecisionPct));
}

}  // namespace

std::string ChooseSettingsPath(const std::string& executablePath, bool folderWritable,
                               const std::string& configHome) {
  if (folderWritable) return PathText(Utf8Path(executablePath).replace_extension(".ini"));
  return PathText(Utf8Path(configHome) / "korrimet" / "korrimet.ini");
}

Settings LoadSettings(const std::string& path) {
  return ReadSettings(IniFile(path));
}

Settings SettingsFromText(const std::string& text) {
  return ReadSettings(IniFile::FromText(text));
}

std::string SettingsText(const std::string& oldText, const Settings& settings) {
  IniFile ini = IniFile::FromText(oldText);
  WriteSettings(ini, settings);
  return ini.Text();
}

void SaveSettings(const std::string& path, const Settings& settings) {
  std::error_code ec;  // a folder that cannot be made fails the write, with its reason
  std::filesystem::create_directories(Utf8Path(path).parent_path(), ec);
  // Built from the file as it is now, so that keys it gained since the last load survive the save.
  IniFile ini(path);
  WriteSettings(ini, settings);
  ini.Save();
}

}  // namespace korrimet
