/*
 * Pools several run documents through MergeRuns and prints the outcome as text, with a chart and a
 * JSON document on request. Option errors, refused charts, unreadable files and runs that cannot
 * be merged all return before the first result line is printed. Chart and JSON output are made
 * from the same JSON text.
 */
#include "cli/merge_command.h"

#include <CLI/CLI.hpp>
#include <iostream>

#include "cli/exit_code.h"
#include "cli/output_file.h"
#include "cli/picture_output.h"
#include "files/file_output.h"
#include "merge/merge.h"
#include "text/control_escapes.h"

namespace korrimet {
namespace {

std::optional<RunDocument> Read(const std::string& file, std::string& error) {
  const auto text = ReadFile(file, kMaxDocumentBytes + 1);  // enough to see it is too large
  if (!text) {
    error = file + ": cannot be read";
    return std::nullopt;
  }
  return ReadRunDocument(*text, file, error);
}

}  // namespace

int RunMerge(const std::vector<std::string>& arguments) {
  CLI::App app{
      "Combines runs of the same builds on several machines: per compared pair, the "
      "speedup paired by round on each machine, then pooled by a fixed effect weighted by "
      "rounds and by random effects (DerSimonian-Laird, Hartung-Knapp), both with Student t. "
      "Builds are matched by SHA-256, or by position where the files differ.",
      "korrimet-cli merge"};
  app.allow_windows_style_options(false);  // "/x" is a path, as in the runner's options
  std::vector<std::string> files;
  std::string confidence = "99", jsonFile, chartFile;
  bool allPairs = false;
  app.add_option("FILE", files, "the runs' JSON documents (korrimet-cli --json)")->required();
  app.add_option("--confidence", confidence, "confidence level in percent")
      ->check(CLI::IsMember({"99.5", "99", "95"}))
      ->capture_default_str();
  app.add_flag("--all-pairs", allPairs,
               "every pair, not only the control build against the others");
  app.add_option("--json", jsonFile, "write the same as JSON to FILE ('-' for stdout)");
  if (CanDrawPictures())
    app.add_option("--chart", chartFile,
                   "draw the forest chart to FILE, PNG or SVG by its extension");
  // The reversed range stops one short of the first argument: {"merge", "a.json", "b.json"}
  // reaches the parser as {"b.json", "a.json"}. It needs at least the command's name in arguments,
  // or rend() - 1 would lie outside the vector.
  try {
    // CLI11 takes the arguments after the command's name, the last first.
    app.parse(std::vector<std::string>(arguments.rbegin(), arguments.rend() - 1));
  } catch (const CLI::ParseError& e) {
    // A request for help arrives as an exception too. For it exit() prints the text and returns 0,
    // which counts as done; any other status becomes kUsage.
    const int status = app.exit(e);
    return status == 0 ? kComplete : kUsage;
  }
  // Checked before any file is read. The first argument is empty because this command has no
  // picture report.
  if (const std::string refused = RefusedPictureFiles("", chartFile); !refused.empty()) {
    std::cerr << refused << "\nRun with --help for more information.\n";
    return kUsage;
  }
  const Confidence level = ConfidenceOfPercent(confidence);

  std::vector<RunDocument> runs;
  std::string error;
  for (const std::string& file : files) {
    auto run = Read(file, error);
    if (!run) {
      std::cerr << error << "\n";
      return kUsage;
    }
    runs.push_back(std::move(*run));
  }
  const auto merge = MergeRuns(runs, level, allPairs, error);
  if (!merge) {
    std::cerr << error << "\n";
    return kUsage;
  }
  // With "--json -" the standard output must hold the JSON alone, so the text lines move to the
  // standard error.
  std::ostream& text = jsonFile == "-" ? std::cerr : std::cout;
  for (const std::string& line : MergeLines(*merge, FormatSettings::FromEnvironment()))
    text << EscapeControls(line) << "\n";
  const std::string json = MergeJson(*merge);
  bool ok = chartFile.empty() || PlotDocument(json, {"--chart", chartFile}, std::cerr);
  // In the file case the write stands left of &&, so that it still runs after a failed chart,
  // whose failure ok keeps.
  if (jsonFile == "-")
    std::cout << json;
  else if (!jsonFile.empty())
    ok = WriteOutputFile(
             jsonFile, [&] { return json; }, std::cerr) &&
         ok;
  return ok ? kComplete : kWriteFailed;
}

}  // namespace korrimet
