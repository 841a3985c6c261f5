/*
 * Builds the text of the two batch scripts and the names of the files around them; writing and
 * submitting are left to the caller. Two quotings are in use: double quotes on "#SBATCH" lines,
 * which sbatch reads, and single quotes on command lines, which the shell reads. The directives
 * must all come before the first command, because sbatch stops looking for them there. Directive
 * escapes nothing, so RefusedScriptPath and the option check have to come before the building.
 */
#include "cli/slurm_script.h"

namespace korrimet {
namespace {

// A "#SBATCH" line: sbatch reads an argument with blanks when it is in double quotes.
std::string Directive(const std::string& argument) {
  const bool blank = argument.find_first_of(" \t") != std::string::npos;
  return "#SBATCH " + (blank ? "\"" + argument + "\"" : argument) + "\n";
}

// sbatch's output file names take %a and the like; "%%" is a plain "%".
std::string OutputPattern(const std::string& path) {
  // A folder "/a%b" becomes "/a%%b"; the caller adds "/run-%a.log" afterwards, so that its %a
  // still stands for the task.
  std::string out;
  for (char c : path) out += c == '%' ? std::string("%%") : std::string(1, c);
  return out;
}

// What both jobs need. The constraint and the time limit are for the runs alone, so RunScript adds
// them itself.
std::string SharedDirectives(const SlurmJob& job) {
  std::string text;
  if (!job.options.partition.empty()) text += Directive("--partition=" + job.options.partition);
  for (const std::string& arg : job.options.sbatchArgs) text += Directive(arg);
  return text;
}

std::string InFolder(const SlurmJob& job, const std::string& name) {
  return ShellQuoted(job.folder + "/" + name);
}

}  // namespace

std::string RunScriptName() {
  return "run.sh";
}

std::string MergeScriptName() {
  return "merge.sh";
}

// RunScript spells these names again, with the task number filled in by the shell or by sbatch, so
// both must change together.
std::string RunFileName(int task, const std::string& extension) {
  return "run-" + std::to_string(task) + "." + extension;
}

// Nothing can be escaped inside single quotes, so a quote closes the text, adds \' and opens it
// again: it's becomes 'it'\''s'. Empty text becomes '', still one argument.
std::string ShellQuoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// The runner's path is not checked, as it stands only in command lines, where ShellQuoted copes
// with it.
std::string RefusedScriptPath(const SlurmJob& job) {
  for (const std::string* path : {&job.folder, &job.workDir})
    if (path->find_first_of("\n\r\"") != std::string::npos)
      return *path +
             ": a folder whose name holds a line break or a double quote cannot "
             "stand in a batch script";
  return "";
}

// Tasks count from 0, so 4 machines give --array=0-3. The script exits with the runner's status,
// not that of the mv after it, so Slurm sees a failed run as failed.
std::string RunScript(const SlurmJob& job) {
  const SlurmOptions& o = job.options;
  std::string text =
      "#!/bin/sh\n"
      "# korrimet-cli slurm: " +
      std::to_string(o.machines) +
      " runs of one comparison, each alone on its node. Submit again with\n"
      "#   sbatch " +
      ShellQuoted(job.folder + "/" + RunScriptName()) + "\n" + Directive("--job-name=korrimet") +
      Directive("--array=0-" + std::to_string(o.machines - 1)) + Directive("--nodes=1") +
      Directive("--exclusive") +
      Directive("--output=" + OutputPattern(job.folder) + "/run-%a.log") +
      Directive("--chdir=" + job.workDir);
  if (!o.constraint.empty()) text += Directive("--constraint=" + o.constraint);
  if (!o.time.empty()) text += Directive("--time=" + o.time);
  text += SharedDirectives(job);
  // "$task" stays outside the single quotes so that the shell fills it in:
  // '/f/run-'"$task"'.status' is one word, /f/run-3.status for task 3.
  const std::string status = InFolder(job, "run-") + "\"$task\"" + ShellQuoted(".status");
  text += "task=$SLURM_ARRAY_TASK_ID\n" + ShellQuoted(job.runner);
  for (const std::string& option : o.runOptions) text += " " + ShellQuoted(option);
  text += " --json " + InFolder(job, "run-") + "\"$task\"" + ShellQuoted(".json");
  // The journal stays in the folder beside the run's other files, not in a home folder.
  text += " --journal-folder " + ShellQuoted(job.folder);
  // The exit status appears at once and whole, with the node it was on.
  text +=
      "\nstatus=$?\n"
      "printf '%s %s\\n' \"$status\" \"$SLURMD_NODENAME\" >" +
      status + ".part\nmv " + status + ".part " + status + "\nexit \"$status\"\n";
  return text;
}

// An earlier merged.txt is removed first so that a rerun merges anew. With exec the runner takes
// the shell's place, and its exit status becomes the job's.
std::string MergeScript(const SlurmJob& job) {
  return "#!/bin/sh\n"
         "# korrimet-cli slurm: merges what the runs of run.sh left, once they have ended\n"
         "# (submitted with --dependency=afterany on their job array).\n" +
         Directive("--job-name=korrimet-merge") +
         Directive("--output=" + OutputPattern(job.folder) + "/merge.log") +
         Directive("--chdir=" + job.folder) + SharedDirectives(job) + "rm -f " +
         InFolder(job, "merged.txt") + "\nexec " + ShellQuoted(job.runner) + " slurm --collect " +
         ShellQuoted(job.folder) + "\n";
}

}  // namespace korrimet
