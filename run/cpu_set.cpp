/*
 * Turns CPU list text into numbers and back, and words the reasons why a wanted set of CPUs cannot
 * be used. Parsing marks the named CPUs in a table and reads it in order, which sorts them and
 * drops repeats; formatting joins neighbours into ranges and so relies on ascending input. The two
 * checks at the end measure a request against AllowedCpus.
 */
#include "run/cpu_set.h"

#include <algorithm>
#include <charconv>
#include <sstream>

namespace korrimet {
namespace {

constexpr int kMaxCpu = 4095;

std::optional<int> Number(const std::string& text) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < 0 || value > kMaxCpu)
    return std::nullopt;
  return value;
}

}  // namespace

std::optional<std::vector<int>> ParseCpuList(const std::string& text) {
  // A set, not a list: a long text of overlapping ranges takes no more room than one.
  std::vector<bool> named(kMaxCpu + 1, false);
  std::stringstream parts(text);
  bool any = false;
  for (std::string part; std::getline(parts, part, ',');) {
    const auto dash = part.find('-');
    const auto first = Number(part.substr(0, dash));
    // Without a dash, last equals first, so "6" is the range 6 to 6; "3-1" and "-2" are refused.
    const auto last = dash == std::string::npos ? first : Number(part.substr(dash + 1));
    if (!first || !last || *last < *first) return std::nullopt;
    std::fill(named.begin() + *first, named.begin() + *last + 1, true);
    any = true;
  }
  // getline yields no part after a final comma, so "2," would pass without this test; any keeps
  // back() from an empty string.
  if (!any || text.back() == ',') return std::nullopt;
  std::vector<int> cpus;
  for (int cpu = 0; cpu <= kMaxCpu; ++cpu)
    if (named[static_cast<std::size_t>(cpu)]) cpus.push_back(cpu);
  return cpus;
}

std::string FormatCpuList(const std::vector<int>& cpus) {
  std::string text;
  for (std::size_t i = 0; i < cpus.size();) {
    std::size_t j = i;
    while (j + 1 < cpus.size() && cpus[j + 1] == cpus[j] + 1) ++j;
    if (!text.empty()) text += ',';
    text += std::to_string(cpus[i]);
    if (j > i) text += "-" + std::to_string(cpus[j]);
    i = j + 1;
  }
  return text;
}

std::string ForbiddenCpus(const std::vector<int>& cpus) {
  const std::vector<int> allowed = AllowedCpus();
  std::vector<int> refused;
  for (int cpu : cpus)
    if (std::find(allowed.begin(), allowed.end(), cpu) == allowed.end()) refused.push_back(cpu);
  if (refused.empty()) return "";
  return "this process may not use CPU " + FormatCpuList(refused) + " (it may use " +
         FormatCpuList(allowed) + ")";
}

std::string TooFewCpus(const std::vector<int>& cpus, bool concurrent, int builds) {
  // An empty list asks for no restriction, so the process's own CPUs count.
  const std::size_t available = cpus.empty() ? AllowedCpus().size() : cpus.size();
  if (!concurrent || static_cast<std::size_t>(builds) <= available) return "";
  return std::to_string(builds) + " builds side by side need as many CPUs, not " +
         std::to_string(available);
}

}  // namespace korrimet
