/*
 * Reads the runs' JSON documents, merges them in memory and gives the result as text lines and, on
 * request, as a chart, JSON and Markdown. Options are checked before a file is read, and every
 * document must be read and the merge succeed before any output is made, so bad input leaves no
 * partial results. From there on a failed output is remembered in one flag while the remaining
 * ones are still attempted.
 */
#include "cli/merge_command.h"

#include <CLI/CLI.hpp>
#include <iostream>

#include "cli/exit_code.h"
#include "cli/output_file.h"
#include "cli/picture_output.h"
#include "files/file_output.h"
#include "merge/merge.h"
#include "merge/merge_json.h"
#include "merge/merge_text.h"
#include "text/control_escapes.h"

namespace korrimet {
namespace {

// On nullopt error holds the reason, whether the file could not be read or ReadRunDocument refused
// its content.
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
      "Combines runs of the same builds on several machines: per compared pair, each "
      "machine's speedup paired by round, then three answers: on these machines (their mean "
      "weighted by rounds), from 3 machines on average over machines like these (random "
      "effects, Hartung-Knapp-Sidik-Jonkman), from 4 machines on another machine like these "
      "(a prediction interval). Builds are matched by SHA-256, or by position where the "
      "files differ but the builds' names agree.",
      "korrimet-cli merge"};
  app.allow_windows_style_options(false);  // "/x" is a path, as in the runner's options
  std::vector<std::string> files;
  std::string confidence = "99", jsonFile, markdownFile, chartFile;
  MergeOptions options;
  app.add_option("FILE", files, "the runs' JSON documents (korrimet-cli --json)")->required();
  app.add_option("--confidence", confidence, "confidence level in percent")
      ->check(CLI::IsMember({"99.5", "99", "95"}))
      ->capture_default_str();
  app.add_flag("--all-pairs", options.allPairs,
               "every pair, not only the control build against the others");
  app.add_flag("--by-position", options.byPosition,
               "match builds by position even where their files and names differ");
  app.add_flag("--by-node", options.byNode,
               "count the runs of one node (machine.node) as one machine");
  app.add_option("--json", jsonFile, "write the same as JSON to FILE ('-' for stdout)");
  app.add_option("--markdown", markdownFile,
                 "write the merged verdict as Markdown to FILE ('-' for stdout)");
  if (CanDrawPictures())
    app.add_option("--chart", chartFile,
                   "draw the forest chart to FILE, PNG or SVG by its extension");
  try {
    // CLI11 takes the arguments after the command's name, the last first.
    app.parse(std::vector<std::string>(arguments.rbegin(), arguments.rend() - 1));
  } catch (const CLI::ParseError& e) {
    // exit prints the help or the error and returns 0 only for the former; CLI11's other numbers
    // all become kUsage.
    const int status = app.exit(e);
    return status == 0 ? kComplete : kUsage;
  }
  if (jsonFile == "-" && markdownFile == "-") {
    std::cerr << "--json and --markdown cannot both write to stdout\n";
    return kUsage;
  }
  if (const std::string refused = RefusedPictureFiles("", chartFile); !refused.empty()) {
    std::cerr << refused << "\nRun with --help for more information.\n";
    return kUsage;
  }
  options.confidence = ConfidenceOfPercent(confidence);

  std::vector<RunDocument> runs;
  std::string error;
  for (const std::string& file : files) {
    // The first file that fails ends the command, so a merge never silently leaves out a machine.
    auto run = Read(file, error);
    if (!run) {
      std::cerr << error << "\n";
      return kUsage;
    }
    runs.push_back(std::move(*run));
  }
  const auto merge = MergeRuns(runs, options, error);
  if (!merge) {
    std::cerr << error << "\n";
    return kUsage;
  }
  // When a document goes to stdout the readable lines move to the error stream, so that a pipe
  // receives the JSON or Markdown alone.
  const bool toStdout = jsonFile == "-" || markdownFile == "-";
  std::ostream& text = toStdout ? std::cerr : std::cout;
  const FormatSettings format = FormatSettings::FromEnvironment();
  for (const std::string& line : MergeLines(*merge, format)) text << EscapeControls(line) << "\n";
  // Made once, since both the chart and --json are produced from this same text.
  const std::string json = MergeJson(*merge);
  // No chart asked for counts as success; otherwise ok starts as the outcome of the drawing.
  bool ok = chartFile.empty() || PlotDocument(json, {"--chart", chartFile}, std::cerr);
  // In the file branch the write stands to the left of && ok. The other way round, a failed chart
  // would short-circuit the expression and the Markdown would not be written; the JSON below
  // follows the same order.
  if (markdownFile == "-")
    std::cout << MergeMarkdown(*merge, format);
  else if (!markdownFile.empty())
    ok = WriteOutputFile(
             markdownFile, [&] { return MergeMarkdown(*merge, format); }, std::cerr) &&
         ok;
  if (jsonFile == "-")
    std::cout << json;
  else if (!jsonFile.empty())
    ok = WriteOutputFile(
             jsonFile, [&] { return json; }, std::cerr) &&
         ok;
  return ok ? kComplete : kWriteFailed;
}

}  // namespace korrimet
