/*
 * Turns the runner's argument list into a CliOptions in three stages: CLI11 options bound to the
 * fields of one struct, a parse that fills them and checks each value by itself, then the
 * conversion of values held in locals. Checks that weigh several options against each other, or
 * need the number of engines, come last, when all values are known. A refusal at any stage prints
 * its reason and gives nullopt with exit code 2; --help and --version also give nullopt, with the
 * status CLI11 returns for them.
 */
#include "cli/cli_options.h"

#include <CLI/CLI.hpp>
#include <iostream>

#include "cli/picture_output.h"
#include "documents/baseline.h"
#include "journal/journal_folder.h"
#include "machine/version_info.h"
#include "report/run_products.h"
#include "run/cpu_set.h"
#include "run/engine_command.h"

namespace korrimet {
namespace {

// Why the picture report cannot be made for these options; empty when it can.
std::string RefusedImage(const CliOptions& o) {
  // The limits on engines and tests that PictureRefusal knows matter only to the picture, so
  // without --image they refuse nothing.
  if (o.imageFile.empty()) return "";
  const std::string refused = PictureRefusal(static_cast<int>(o.run.engines.size()), o.run.tests);
  return refused.empty() ? "" : "--image: " + refused;
}

// Why the engines cannot run where the options ask; empty when they can.
std::string RefusedCpus(const RunSettings& run) {
  // The CPUs named are judged before their number, so when both would fail the user reads about
  // --cpu first.
  if (const std::string forbidden = ForbiddenCpus(run.cpus); !forbidden.empty())
    return "--cpu: " + forbidden;
  const std::string tooFew =
      TooFewCpus(run.cpus, run.concurrent, static_cast<int>(run.engines.size()));
  return tooFew.empty() ? "" : "--concurrent: " + tooFew;
}

}  // namespace

// exitCode is written only on the paths that return nullopt; after a successful parse it still
// holds the caller's value.
std::optional<CliOptions> ParseOptions(const std::vector<std::string>& arguments, int& exitCode) {
  CliOptions o;
  // An alias: the options below write straight into o.run, and one that is not given leaves the
  // default of RunSettings, which capture_default_str copies into the help.
  RunSettings& run = o.run;
  const std::string version = "korrimet-cli " + GetFileVersion(OwnExecutablePath());
  CLI::App app{version +
                   ": compares the speed of chess engine builds. The first ENGINE is the control "
                   "build.",
               "korrimet-cli"};
  app.set_version_flag("--version", version, "print the version and exit");
  // On Windows CLI11 would take "/x" for an option; there it is a path from the drive's root.
  app.allow_windows_style_options(false);
  app.footer(
      "Ctrl+C lets the running engine finish, keeps its reading, stops the run and prints the\n"
      "rows so far (exit status 130); a second Ctrl+C ends the engine at once.\n"
      "Exit status: 0 complete, 1 an engine's output lacked a token, 2 bad options,\n"
      "3 an engine cannot be run, 4 an error ended the run,\n"
      "5 a signature changed (--verify), 6 a result file could not be written\n"
      "(the old one is kept), 130 interrupted.\n"
      "SIGHUP and SIGTERM count as the first Ctrl+C. Every finished engine run is kept in a\n"
      "journal: korrimet-cli resume continues an interrupted run (resume --help).\n"
      "korrimet-cli merge FILE.json... combines runs of several machines (merge --help);\n"
      "korrimet-cli slurm runs one on K machines of a Slurm cluster (slurm --help);\n"
      "korrimet-cli baselines lists the saved baselines.");
  app.add_option("ENGINE", run.engines, "1 to 11 engine executables")
      ->required()
      ->expected(RunSettings::kMinEngines, RunSettings::kMaxEngines);
  app.add_option("-c,--command", run.commandLine, "the engine's benchmark command")
      ->capture_default_str();
  app.add_option("-n,--tests", run.tests, "tests per build")
      ->check(CLI::Range(RunSettings::kMinTests, RunSettings::kMaxTests))
      ->capture_default_str();
  app.add_option("--perf-token", run.perfToken, "text before the performance value")
      ->capture_default_str();
  app.add_option("--sig-token", run.sigToken, "text before the signature value")
      ->capture_default_str();
  app.add_flag("--verify", run.verify, "require the signature and check that it never changes");
  bool noWarmup = false;
  app.add_flag("--no-warmup", noWarmup, "skip the CPU warm-up");
  // Kept as text because IsMember compares strings: "99.5" passes, while "99.0" is refused though
  // it equals 99. ConfidenceOfPercent converts it after the parse.
  std::string confidence = "99";
  app.add_option("--confidence", confidence, "confidence level in percent")
      ->check(CLI::IsMember({"99.5", "99", "95"}))
      ->capture_default_str();
  app.add_flag("--all-pairs", run.allPairs, "compare every pair, not only the control build");
  std::string cpus;
  app.add_option("--cpu", cpus, "run the engines on these CPUs only, e.g. 2 or 2,3 or 0-3")
      ->check([](const std::string& text) {
        // For CLI11 an empty string from a check means accepted; other text becomes the error
        // message.
        return ParseCpuList(text) ? "" : "not a list of CPUs such as 2, 2,3 or 0-3";
      });
  app.add_flag("--concurrent", run.concurrent,
               "run all builds of a round at once, each on a CPU of its own");
  std::string order = "balanced";
  app.add_option("--order", order,
                 "the builds' order in each round (or their CPUs side by side): balanced, so "
                 "that over a cycle of rounds each build holds every place and follows every "
                 "other equally often, or list, every round as listed")
      ->check(CLI::IsMember({"balanced", "list"}))
      ->capture_default_str();
  bool alternate = false;
  app.add_flag("--alternate", alternate, "the same as --order balanced");
  // 0 stands for "not given". The check lets only numbers above 0 through, so a given value cannot
  // be mistaken for it.
  double precision = 0;
  app.add_option("--target-precision", precision,
                 "stop once every verdict's interval is within +-PCT percent: half its width, "
                 "in percentage points")
      ->check([](const std::string& text) {
        double pct = 0;
        return CLI::detail::lexical_cast(text, pct) && pct > 0
                   ? ""
                   : "must be above 0 (0.05 or more is sensible)";
      });
  app.add_flag("--until-clear", run.untilClear,
               "stop once every verdict is clear: faster, slower, or no difference beyond "
               "--clear-margin");
  app.add_option("--clear-margin", run.clearMarginPct,
                 "the difference in percent below which builds count as equally fast")
      ->check(CLI::PositiveNumber)
      ->capture_default_str();
  app.add_option("--json", o.jsonFile, "write everything as JSON to FILE ('-' for stdout)");
  app.add_option("--markdown", o.markdownFile,
                 "write the verdicts as Markdown to FILE ('-' for stdout)");
  // Where pictures cannot be drawn the two options do not exist: --image is then an unknown
  // argument and a usage error, and both file names stay empty for the checks below.
  if (CanDrawPictures()) {
    app.add_option("--image", o.imageFile, "write the picture report as JPEG to FILE");
    app.add_option("--chart", o.chartFile,
                   "write the charts of a complete run to FILE, PNG or SVG by its extension");
  }
  // The option is kept so that its count can later tell a name that was given from one that was
  // not.
  auto* save =
      app.add_option("--save-baseline", o.saveBaseline,
                     "keep a complete run as the baseline NAME (letters, digits, '.', '_', "
                     "'-')");
  app.add_option("--baseline", o.baseline,
                 "compare with the baseline NAME, or with a run's JSON file");
  bool noJournal = false;
  app.add_flag("--no-journal", noJournal,
               "keep no journal: an interrupted run cannot be continued");
  // The default folder appears only in the help text. Without the option journalFolder stays
  // empty, which stands for that folder.
  app.add_option("--journal-folder", o.journalFolder,
                 "keep the run's journal in DIR instead of " + DefaultJournalFolder());
  bool noReport = false;
  app.add_flag("--no-report", noReport, "do not print the text report");
  try {
    // CLI11 takes the arguments after the program's name, the last first.
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    // In reversed order the program's name is the last element, so pop_back drops it: {"cli", "a",
    // "b"} becomes {"b", "a"}. The test guards an empty list, on which pop_back is undefined.
    if (!reversed.empty()) reversed.pop_back();
    app.parse(reversed);
  } catch (const CLI::Success& e) {  // --help or --version
    // Success derives from ParseError, so this handler must stand first; below the other one,
    // --help would end with status 2.
    exitCode = app.exit(e);
    return std::nullopt;
  } catch (const CLI::ParseError& e) {
    // exit is called for the message it prints. Its return value is CLI11's own error number,
    // which would clash with the exit statuses listed in the footer, so 2 replaces it.
    app.exit(e);
    exitCode = 2;
    return std::nullopt;
  }
  // The dereference relies on the check of --cpu, which has already refused any text that
  // ParseCpuList cannot read.
  if (!cpus.empty()) run.cpus = *ParseCpuList(cpus);
  if (precision > 0) run.targetPrecisionPct = precision;
  // --alternate wins over --order: "--order list --alternate" gives the balanced order, and only
  // "--order list" alone gives kList.
  run.order = order == "list" && !alternate ? BuildOrder::kList : BuildOrder::kBalanced;
  run.warmup = !noWarmup;
  o.report = !noReport;
  o.journal = !noJournal;
  run.confidence = ConfidenceOfPercent(confidence);
  const std::string refusedName =
      save->count() == 0 || ValidBaselineName(o.saveBaseline)
          ? ""
          : "--save-baseline: a name of letters, digits, '.', '_' and '-' only, not \"" +
                o.saveBaseline + "\"";
  const std::string refusedCommand = RefusedCommandLine(run.commandLine);
  // Two documents on one stream could not be told apart by a reader, so "-" is allowed for one of
  // them at most.
  const std::string refusedOut = o.jsonFile == "-" && o.markdownFile == "-"
                                     ? "--json - and --markdown -: only one can take stdout"
                                     : "";
  // All the checks have run by the time the loop starts, but only the first reason in this order
  // is printed; a user with two mistakes meets the second on the next try.
  for (const std::string& refused :
       {RefusedImage(o), RefusedCpus(run), RefusedPictureFiles(o.imageFile, o.chartFile),
        refusedName, refusedOut, refusedCommand.empty() ? "" : "-c: " + refusedCommand}) {
    if (refused.empty()) continue;
    std::cerr << refused << "\nRun with --help for more information.\n";
    exitCode = 2;
    return std::nullopt;
  }
  return o;
}

}  // namespace korrimet
