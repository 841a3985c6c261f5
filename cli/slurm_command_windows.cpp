/*
 * Refuses the slurm command here as a usage error, reading no argument.
 */
#include <iostream>

#include "cli/exit_code.h"
#include "cli/slurm_command.h"

namespace korrimet {

int RunSlurm(const std::vector<std::string>&) {
  std::cerr << "Slurm runs on Linux\n";
  return kUsage;
}

}  // namespace korrimet
