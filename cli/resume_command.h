#pragma once

// korrimet-cli resume [JOURNAL] and resume --list: a run that a crash, a reboot, a closed
// terminal or an interrupt ended, continued where it stopped.
#include <string>
#include <vector>

namespace korrimet {

// The exit status: that of the continued run, 0 after --list, 2 when no run can be
// continued (the reason is on standard error). The arguments are UTF-8 text, "resume" first.
int RunResume(const std::vector<std::string>& arguments);

}  // namespace korrimet
