#pragma once

// What the runs of korrimet-cli slurm left in its folder, and their merge: the documents
// of the runs that completed, merged with korrimet-cli merge --by-node, and the runs that
// failed, each with its node and the end of its log.
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace korrimet {

// The jobs of one submission, kept in the folder's file "slurm-jobs".
struct SlurmJobs {
  int machines = 0;
  std::string arrayJob, mergeJob;
};

std::string SlurmJobsText(const SlurmJobs& jobs);
std::optional<SlurmJobs> ReadSlurmJobs(const std::string& folder);

struct RunOutcome {
  int task = 0;
  std::optional<int> status;  // none: the run never said how it ended
  std::string node;           // where it ran, when it said
  bool document = false;
  // Complete, its signature checked or not: the merge takes it.
  bool Merged() const { return document && status && (*status == 0 || *status == 5); }
};

std::vector<RunOutcome> ReadOutcomes(const std::string& folder, int machines);

// One line per run that failed, each followed by the last lines of its log, indented.
std::vector<std::string> FailureLines(const std::string& folder,
                                      const std::vector<RunOutcome>& outcomes);

// Merges the folder's runs into merged.json, merged.md, merged.png (where korrimet-plot is
// installed) and merged.txt, the text that it returns. The exit status: 0 when every run
// was merged, 1 when a run failed or nothing could be merged.
int MergeSlurmRuns(const std::string& folder, const SlurmJobs& jobs, std::string& text);

// korrimet-cli slurm --collect: the stored merge when the merging job has written it,
// else the merge of what is there now; printed on out. The exit status as above, or 2 for
// a folder that holds no submission.
int CollectSlurmRuns(const std::string& folder, std::ostream& out, std::ostream& err);

}  // namespace korrimet
