#pragma once

// korrimet-cli slurm: one comparison run on K machines of a Slurm cluster, submitted,
// waited for and merged.
#include <string>
#include <vector>

namespace korrimet {

// The exit status: 0 merged, 1 a run failed or nothing could be merged, 2 bad options or
// jobs that Slurm refused, 6 a file in the folder that cannot be written, 130 interrupted
// (the jobs are cancelled). The arguments are UTF-8 text, "slurm" first.
int RunSlurm(const std::vector<std::string>& arguments);

}  // namespace korrimet
