/*
 * Reads back what each run of a submission left in the folder, a status file, a JSON document and
 * a log, and merges the documents by running this same program's merge command. ReadOutcomes makes
 * one record per task, and RunOutcome::Merged decides whether it goes into the merge or into the
 * failure lines. MergeSlurmRuns writes merged.txt last, and CollectSlurmRuns takes a readable
 * merged.txt as the sign that the merge has been made and prints it instead of merging again. The
 * exit status is 0 only when every run was merged.
 */
#include "cli/slurm_collect.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/output_file.h"
#include "cli/picture_output.h"
#include "cli/program_run.h"
#include "cli/slurm_script.h"
#include "files/file_output.h"
#include "machine/version_info.h"

namespace korrimet {
namespace {

constexpr const char* kJobsFile = "slurm-jobs";
constexpr const char* kMergedText = "merged.txt";
constexpr int kLogLines = 10;

std::string InFolder(const std::string& folder, const std::string& name) {
  return (std::filesystem::path(folder) / name).string();
}

std::vector<std::string> LastLines(const std::string& file, int count) {
  std::ifstream in(file);
  std::deque<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
    if (static_cast<int>(lines.size()) > count) lines.pop_front();
  }
  return {lines.begin(), lines.end()};
}

std::string FailureLine(const RunOutcome& run) {
  const std::string where = run.node.empty() ? "" : " on node " + run.node;
  const std::string name = "Run " + std::to_string(run.task);
  if (!run.status)
    return name + " did not finish (cancelled, out of time, or its node failed)" + where;
  // Statuses 0 and 5 are those the merge accepts, so a run that ended with one can only be here
  // for its missing document; naming the exit status would mislead. Task 3 with status 2 on node
  // n1 reads "Run 3 failed on node n1 (exit status 2)".
  if (!run.document && (*run.status == 0 || *run.status == 5))
    return name + " wrote no document" + where;
  return name + " failed" + where + " (exit status " + std::to_string(*run.status) + ")";
}

std::vector<std::string> MergeArguments(const std::string& folder,
                                        const std::vector<RunOutcome>& outcomes) {
  std::vector<std::string> arguments{"merge",      "--by-node",
                                     "--json",     InFolder(folder, "merged.json"),
                                     "--markdown", InFolder(folder, "merged.md")};
  // The chart is asked for only where it can be drawn, so a machine without korrimet-plot still
  // gets the JSON and the Markdown.
  if (CanDrawPictures() && !PlotProgram().empty()) {
    arguments.push_back("--chart");
    arguments.push_back(InFolder(folder, "merged.png"));
  }
  // The merge names each document as short as it can from where it runs.
  std::error_code ec;
  // The merge is started from this same current folder, so the relative names hold there too: with
  // the folder /home/u/s seen from /home/u, a document's name begins with "s/". Where no relative
  // form exists, lexically_proximate returns the path unchanged.
  const std::filesystem::path here = std::filesystem::current_path(ec);
  for (const RunOutcome& run : outcomes)
    if (run.Merged())
      arguments.push_back(std::filesystem::path(InFolder(folder, RunFileName(run.task, "json")))
                              .lexically_proximate(here)
                              .string());
  return arguments;
}

}  // namespace

std::string SlurmJobsText(const SlurmJobs& jobs) {
  return "machines " + std::to_string(jobs.machines) + "\narray " + jobs.arrayJob + "\nmerge " +
         jobs.mergeJob + "\n";
}

std::optional<SlurmJobs> ReadSlurmJobs(const std::string& folder) {
  std::ifstream in(InFolder(folder, kJobsFile));
  SlurmJobs jobs;
  std::string key;
  // Reads words in pairs, so the order of the lines does not matter and unknown keys are passed
  // over. It must accept what SlurmJobsText writes; an empty merge job ends the loop at its
  // missing value and stays empty.
  for (std::string value; in >> key >> value;) {
    if (key == "machines") jobs.machines = std::atoi(value.c_str());
    if (key == "array") jobs.arrayJob = value;
    if (key == "merge") jobs.mergeJob = value;
  }
  // The merge job is not required. A count that is no number becomes 0 through atoi and is refused
  // here.
  if (jobs.machines < 1 || jobs.arrayJob.empty()) return std::nullopt;
  return jobs;
}

std::vector<RunOutcome> ReadOutcomes(const std::string& folder, int machines) {
  std::vector<RunOutcome> outcomes;
  // Each task from 0 to machines - 1 gets a record even when it left no files, so a run that never
  // started is still reported.
  for (int task = 0; task < machines; ++task) {
    RunOutcome run;
    run.task = task;
    std::ifstream in(InFolder(folder, RunFileName(task, "status")));
    int status = 0;
    // A missing or empty status file leaves status unset, which FailureLine reports as a run that
    // did not finish. The node is optional after the number.
    if (in >> status) {
      run.status = status;
      in >> run.node;
    }
    std::error_code ec;
    run.document =
        std::filesystem::is_regular_file(InFolder(folder, RunFileName(task, "json")), ec);
    outcomes.push_back(run);
  }
  return outcomes;
}

std::vector<std::string> FailureLines(const std::string& folder,
                                      const std::vector<RunOutcome>& outcomes) {
  std::vector<std::string> lines;
  for (const RunOutcome& run : outcomes) {
    if (run.Merged()) continue;
    const std::string log = InFolder(folder, RunFileName(run.task, "log"));
    const std::vector<std::string> tail = LastLines(log, kLogLines);
    lines.push_back(FailureLine(run) + (tail.empty() ? "; it left no log." : "; its log ends:"));
    for (const std::string& line : tail) lines.push_back("    " + line);
  }
  return lines;
}

int MergeSlurmRuns(const std::string& folder, const SlurmJobs& jobs, std::string& text) {
  const std::vector<RunOutcome> outcomes = ReadOutcomes(folder, jobs.machines);
  const auto merged = std::count_if(outcomes.begin(), outcomes.end(),
                                    [](const RunOutcome& r) { return r.Merged(); });
  std::ostringstream out;
  int status = 1;
  // Without this case the merge command would be started with no documents to merge.
  if (merged == 0) {
    out << "No run completed: nothing to merge.\n";
  } else {
    const ProgramOutput merge =
        CaptureProgram(OwnExecutablePath(), MergeArguments(folder, outcomes));
    out << merge.out << merge.err;
    if (merge.status == 0)
      out << "Merged " << merged << " of " << jobs.machines << " runs into " << folder << ".\n";
    // A partial merge still writes its files but gives 1: with 3 of 4 runs merged, the text says
    // so and the failure lines name the fourth.
    status = merge.status == 0 && merged == jobs.machines ? 0 : 1;
  }
  for (const std::string& line : FailureLines(folder, outcomes)) out << line << "\n";
  text = out.str();
  if (!WriteOutputFile(
          InFolder(folder, kMergedText), [&] { return text; }, out))
    status = 1;
  return status;
}

int CollectSlurmRuns(const std::string& folder, std::ostream& out, std::ostream& err) {
  const auto jobs = ReadSlurmJobs(folder);
  if (!jobs) {
    err << folder << ": holds no runs of korrimet-cli slurm (no " << kJobsFile << ")\n";
    return 2;
  }
  std::string text;
  int status = 0;
  if (const auto stored = ReadFile(InFolder(folder, kMergedText), 1 << 24)) {
    text = *stored;
    const std::vector<RunOutcome> outcomes = ReadOutcomes(folder, jobs->machines);
    const bool all = std::all_of(outcomes.begin(), outcomes.end(),
                                 [](const RunOutcome& r) { return r.Merged(); });
    std::error_code ec;
    // The stored text does not hold the merge's exit status, so it is worked out again from the
    // files: every run merged, and merged.json present as the mark of a merge that wrote its
    // result.
    status = all && std::filesystem::is_regular_file(InFolder(folder, "merged.json"), ec) ? 0 : 1;
  } else {
    status = MergeSlurmRuns(folder, *jobs, text);
  }
  out << text;
  return status;
}

}  // namespace korrimet
