/*
 * Submits a comparison to Slurm as an array of runs plus a job that merges them, and optionally
 * waits for the result. RunSlurm goes through checking, making the folder, writing the scripts,
 * submitting and recording the job numbers, in that order, since each step needs the one before. A
 * failure after the submission cancels the jobs, and a refused submission removes the scripts.
 * With --collect it does none of this and only reads an earlier folder.
 */
#include "cli/slurm_command.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <iostream>

#include "cli/exit_code.h"
#include "cli/output_file.h"
#include "cli/program_run.h"
#include "cli/slurm_collect.h"
#include "cli/slurm_queue.h"
#include "cli/slurm_script.h"
#include "cli/slurm_wait.h"
#include "machine/version_info.h"

namespace korrimet {
namespace {

namespace fs = std::filesystem;

// "korrimet-slurm-20270102-031500" in the current folder.
std::string FolderOfNow() {
  // The name has a resolution of one second, and its 30 characters fit the buffer. A second
  // submission within the same second gets the same name, which MadeFolder refuses once the folder
  // has files in it.
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  char name[64];
  std::strftime(name, sizeof name, "korrimet-slurm-%Y%m%d-%H%M%S", std::localtime(&now));
  return name;
}

// Creates the folder unless it is there and empty; false, saying why, when it is in use or
// cannot be made.
bool MadeFolder(const std::string& folder, std::ostream& err) {
  std::error_code ec;
  // Three cases: a missing path is created below, an empty folder is used as it is, and a file or
  // a folder with contents is refused, so that no earlier submission's results mix with the new
  // ones.
  if (fs::exists(folder, ec) && !(fs::is_directory(folder, ec) && fs::is_empty(folder, ec))) {
    err << folder << ": exists and is not an empty folder\n";
    return false;
  }
  // An existing folder is no error for create_directories, so ec is set only when the folder is
  // really not to be had.
  fs::create_directories(folder, ec);
  if (ec) err << folder << ": cannot be made: " << ec.message() << "\n";
  return !ec;
}

bool WriteScripts(const SlurmJob& job) {
  for (const auto& [name, text] : {std::pair{RunScriptName(), RunScript(job)},
                                   std::pair{MergeScriptName(), MergeScript(job)}}) {
    const std::string path = job.folder + "/" + name;
    if (!WriteOutputFile(
            path, [&] { return text; }, std::cerr))
      return false;
    std::error_code ec;
    // sbatch reads the script's text and does not need the execute bit, so a failure to set it is
    // ignored.
    fs::permissions(path, fs::perms::owner_exec, fs::perm_options::add, ec);
  }
  return true;
}

// After sbatch refused them: the folder as it was, and gone when it was made for them.
void RemoveScripts(const SlurmJob& job) {
  std::error_code ec;
  for (const std::string& name : {RunScriptName(), MergeScriptName()})
    fs::remove(job.folder + "/" + name, ec);
  fs::remove(job.folder, ec);  // only when empty
}

// The array of runs and the job that merges them once they have ended; nullopt, with
// nothing left queued, when sbatch refuses either.
std::optional<SlurmJobs> Submit(const SlurmJob& job) {
  SlurmJobs jobs;
  jobs.machines = job.options.machines;
  const auto array = SubmitBatch(job.folder + "/" + RunScriptName(), {}, std::cerr);
  if (!array) return std::nullopt;
  jobs.arrayJob = *array;
  // afterany lets the merge start once all runs of the array have ended, however they ended; a
  // dependency on success would leave it waiting after one failed run, and the failures would go
  // unreported.
  const auto merge = SubmitBatch(job.folder + "/" + MergeScriptName(),
                                 {"--dependency=afterany:" + *array}, std::cerr);
  if (!merge) {
    CancelJobs({*array}, std::cerr);
    return std::nullopt;
  }
  jobs.mergeJob = *merge;
  return jobs;
}

int Submitted(const SlurmJob& job, const SlurmJobs& jobs) {
  std::cout << "Submitted Slurm job " << jobs.arrayJob << " (" << jobs.machines << " runs) and job "
            << jobs.mergeJob << " that merges them; the results go to " << job.folder << ".\n";
  if (!job.options.wait) {
    // Quoted so that the printed command can be pasted even when the folder's name holds spaces.
    std::cout << "korrimet-cli slurm --collect " << ShellQuoted(job.folder)
              << " prints the merge once it is done.\n";
    return kComplete;
  }
  // Both jobs are cancelled on an interrupt, since the merge would otherwise still start once the
  // cancelled array had ended.
  if (!WaitForSlurmRuns(job.folder, jobs, std::cerr)) {
    CancelJobs({jobs.arrayJob, jobs.mergeJob}, std::cerr);
    std::cerr << "Interrupted: asked Slurm to cancel jobs " << jobs.arrayJob << " and "
              << jobs.mergeJob << ".\n";
    return kInterrupted;
  }
  return CollectSlurmRuns(job.folder, std::cout, std::cerr);
}

// The job as the batch scripts will hold it, or nullopt when it cannot be submitted.
std::optional<SlurmJob> JobOf(const SlurmOptions& options) {
  if (FindOnPath("sbatch").empty()) {
    std::cerr << "korrimet-cli slurm needs Slurm's sbatch on PATH\n";
    return std::nullopt;
  }
  SlurmJob job;
  job.options = options;
  job.runner = OwnExecutablePath();
  std::error_code ec;
  job.workDir = fs::current_path(ec).string();
  // The scripts run later and on other machines, so the folder is made absolute first: "./a/../b"
  // given in /home/u becomes /home/u/b.
  job.folder = fs::absolute(options.folder.empty() ? FolderOfNow() : options.folder, ec)
                   .lexically_normal()
                   .string();
  if (const std::string refused = RefusedScriptPath(job); !refused.empty()) {
    std::cerr << refused << "\n";
    return std::nullopt;
  }
  return job;
}

}  // namespace

int RunSlurm(const std::vector<std::string>& arguments) {
  int exitCode = 0;
  const auto options = ParseSlurmOptions(arguments, exitCode);
  if (!options) return exitCode;
  // Comes before JobOf, so collecting works on a machine without sbatch.
  if (!options->collect.empty()) return CollectSlurmRuns(options->collect, std::cout, std::cerr);
  const auto job = JobOf(*options);
  // JobOf is asked first, so a missing sbatch or a refused path leaves no new folder behind.
  if (!job || !MadeFolder(job->folder, std::cerr)) return kUsage;
  if (!WriteScripts(*job)) return kWriteFailed;
  const auto jobs = Submit(*job);
  if (!jobs) {
    RemoveScripts(*job);
    return kUsage;
  }
  // The job numbers are known only after the submission, and CollectSlurmRuns refuses a folder
  // without this file. If it cannot be written, the jobs are cancelled rather than left running
  // with results that --collect could not find. The name must match kJobsFile in
  // cli/slurm_collect.cpp.
  if (!WriteOutputFile(
          job->folder + "/slurm-jobs", [&] { return SlurmJobsText(*jobs); }, std::cerr)) {
    CancelJobs({jobs->arrayJob, jobs->mergeJob}, std::cerr);
    return kWriteFailed;
  }
  return Submitted(*job, *jobs);
}

}  // namespace korrimet
