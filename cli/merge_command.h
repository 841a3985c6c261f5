#pragma once

// korrimet-cli merge FILE.json...: one comparison run on several machines, combined.
namespace korrimet {

// The exit status: 0 done, 2 bad options or files that cannot be merged, 4 an output that
// cannot be written.
int RunMerge(int argc, char** argv);

}  // namespace korrimet
