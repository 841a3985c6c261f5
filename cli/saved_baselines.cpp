/*
 * Keeps run documents as files in the baselines folder, finds them again and lists them. SavedPath
 * turns a name into the same file for saving and loading, and ReadSaved does the reading for
 * loading, for listing and for the line about a replaced baseline. A folder that cannot be opened
 * is listed as empty.
 */
#include "cli/saved_baselines.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <filesystem>
#include <iostream>

#include "cli/data_folder.h"
#include "cli/exit_code.h"
#include "cli/output_file.h"
#include "files/file_output.h"
#include "run/file_identity.h"
#include "text/control_escapes.h"
#include "text/utf8_path.h"

namespace korrimet {
namespace {

constexpr const char* kExtension = ".json";

bool EndsWithJson(const std::string& text) {
  const std::string extension = kExtension;
  // The text must be longer than the extension, so ".json" alone counts as a name without one. The
  // comparison is case-sensitive: "a.JSON" does not match.
  return text.size() > extension.size() &&
         text.compare(text.size() - extension.size(), extension.size(), extension) == 0;
}

// The file of the saved baseline name, given with or without its extension.
std::string SavedPath(const std::string& name) {
  // "sf-before" and "sf-before.json" both lead to sf-before.json in the folder.
  return BaselineFolder() + "/" + (EndsWithJson(name) ? name : name + kExtension);
}

std::string FileName(const std::string& path) {
  return PathText(Utf8Path(path).filename());
}

// The run's document at path, or none with the reason in error: how every saved baseline is
// read.
std::optional<RunDocument> ReadSaved(const std::string& path, std::string& error) {
  const auto text = ReadFile(path, kMaxDocumentBytes + 1);  // enough to see it is too large
  if (!text) {
    error = "cannot read " + path;
    return std::nullopt;
  }
  return ReadRunDocument(*text, path, error);
}

// "2026-12-16 15:00": when a baseline ran, in UTC, to the minute.
std::string Minute(std::int64_t seconds) {
  const std::string iso = IsoUtc(seconds);
  // From a text such as "2026-12-16T15:00:00Z" this takes the 10 characters of the date, skips the
  // separator at index 10 and takes "15:00" from index 11.
  return iso.substr(0, 10) + " " + iso.substr(11, 5);
}

// What a saved baseline of the same name held, so that replacing it is never silent:
// "Replaced baseline sf-before (saved 2026-12-16 15:00, 2 builds)".
std::string ReplacedLine(const std::string& name, const std::string& path) {
  std::error_code ec;
  // No file yet means nothing is replaced, and the empty text tells SaveBaseline to print no such
  // line.
  if (!std::filesystem::exists(Utf8Path(path), ec)) return "";
  std::string error;
  const auto old = ReadSaved(path, error);
  // A file that does not read as a run's document is replaced all the same, but the line says so.
  if (!old) return "Replaced baseline " + name + " (not a run's document)";
  const std::size_t builds = old->result.settings.engines.size();
  return "Replaced baseline " + name + " (saved " + Minute(old->result.started) + ", " +
         std::to_string(builds) + (builds == 1 ? " build)" : " builds)");
}

}  // namespace

bool SaveBaseline(const std::string& name, const std::string& json, std::ostream& out,
                  std::ostream& err) {
  std::error_code ec;
  // The outcome in ec is not looked at, since the write below reports its own failure.
  std::filesystem::create_directories(Utf8Path(BaselineFolder()), ec);
  const std::string path = SavedPath(name);
  // This has to come before the write, which overwrites the old document it describes. It is
  // printed only once the write has succeeded.
  const std::string replaced = ReplacedLine(name, path);
  if (!WriteOutputFile(
          path, [&] { return json; }, err))
    return false;
  if (!replaced.empty()) out << replaced << "\n";
  out << "Saved baseline " << name << ": " << path << "\n";
  return true;
}

std::optional<RunDocument> LoadBaseline(const std::string& argument, std::string& error) {
  std::error_code ec;
  // A file in the current folder wins over a saved baseline of the same name: "sf-before.json" is
  // looked up in the baselines folder only when no such file exists here.
  const bool isFile = argument.find_first_of("/\\") != std::string::npos ||
                      std::filesystem::is_regular_file(Utf8Path(argument), ec);
  auto document = ReadSaved(isFile ? argument : SavedPath(argument), error);
  if (!document) error = "--baseline: " + error;
  return document;
}

int ListBaselines(const std::vector<std::string>& arguments) {
  CLI::App app{"Lists the saved baselines, newest first: name, date, processor and builds.",
               "korrimet-cli baselines"};
  try {
    // Drops the leading "baselines" and hands over the rest in reverse, the order CLI11 takes from
    // a vector. The app defines no options of its own, so other arguments than the help flag end
    // as kUsage.
    app.parse(std::vector<std::string>(arguments.rbegin(), arguments.rend() - 1));
  } catch (const CLI::ParseError& e) {
    const int status = app.exit(e);
    return status == 0 ? kComplete : kUsage;
  }
  const std::string folder = BaselineFolder();
  std::vector<RunDocument> saved;
  std::error_code ec;
  // With ec a missing folder gives an empty loop instead of an exception, and the message for no
  // baselines follows.
  for (const auto& entry : std::filesystem::directory_iterator(Utf8Path(folder), ec)) {
    const std::string path = PathText(entry.path());
    // Files with another ending are passed over silently; a .json file that cannot be read as a
    // run is named on the standard error, without changing the exit status.
    if (!EndsWithJson(path)) continue;
    std::string error;
    auto document = ReadSaved(path, error);
    if (document)
      saved.push_back(std::move(*document));
    else
      std::cerr << FileName(path) << ": not a run's document, left out\n";
  }
  if (saved.empty()) {
    std::cout << "No saved baselines in " << folder << "\n";
    return kComplete;
  }
  std::sort(saved.begin(), saved.end(), [](const RunDocument& a, const RunDocument& b) {
    const std::int64_t at = a.result.started, bt = b.result.started;
    // Runs that started in the same second are ordered by file, because the order in which a
    // folder's entries come is unspecified.
    return at != bt ? at > bt : a.file < b.file;
  });
  std::cout << "Saved baselines in " << folder << ", newest first:\n";
  for (const RunDocument& doc : saved) {
    const std::string name = FileName(doc.file);
    const std::vector<std::string>& engines = doc.result.settings.engines;
    std::string builds;
    for (const auto& path : engines) builds += (builds.empty() ? "" : ", ") + FileName(path);
    // The extension is cut off for display: "sf-before.json" has 14 characters, of which the first
    // 9 are kept.
    std::cout << EscapeControls(name.substr(0, name.size() - std::string(kExtension).size()) +
                                "  " + IsoUtc(doc.result.started) + "  " + doc.machine.processor +
                                "  " + std::to_string(engines.size()) +
                                (engines.size() == 1 ? " build: " : " builds: ") + builds)
              << "\n";
  }
  return kComplete;
}

}  // namespace korrimet
