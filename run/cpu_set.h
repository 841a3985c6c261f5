#pragma once

// Sets of CPUs as the kernel writes them: "2", "2,3", "0-3,6".
#include <optional>
#include <string>
#include <vector>

namespace korrimet {

// The CPUs of a list, ascending and without repeats; none when the text is no such list.
std::optional<std::vector<int>> ParseCpuList(const std::string& text);
// The shortest list text, ranges for runs: {0, 1, 2, 5} gives "0-2,5".
std::string FormatCpuList(const std::vector<int>& cpus);

// The CPUs this process may run on; empty when the system does not say.
std::vector<int> AllowedCpus();
// What keeps engines from running where a run's settings ask; empty when nothing does.
std::string ForbiddenCpus(const std::vector<int>& cpus);  // "this process may not use CPU 5 ..."
std::string TooFewCpus(const std::vector<int>& cpus, bool concurrent, int builds);

// Runs the calling thread, and every process it starts from now on, on cpus only. False
// when the system refuses.
bool PinThread(const std::vector<int>& cpus);

}  // namespace korrimet
