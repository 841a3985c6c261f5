#pragma once

// korrimet-cli merge FILE.json...: one comparison run on several machines, combined.
#include <string>
#include <vector>

namespace korrimet {

// The exit status: 0 done, 2 bad options or files that cannot be merged, 4 an output that
// cannot be written. The arguments are UTF-8 text, "merge" first.
int RunMerge(const std::vector<std::string>& arguments);

}  // namespace korrimet
