#include "run/round_places.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace korrimet {
namespace {

std::vector<int> ListOrder(int builds) {
  std::vector<int> order(static_cast<std::size_t>(std::max(builds, 1)));
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i + 1);
  return order;
}

int Builds(const RunSettings& settings) {
  return std::max(static_cast<int>(settings.engines.size()), 1);
}

}  // namespace

// The standard square: first row 0, 1, n-1, 2, n-2, ...; row i adds i to each entry. For
// odd n the square balances only with its mirror image beside it. The builds are then
// renamed so that the first row is list order, which keeps every property of the design.
std::vector<std::vector<int>> BalancedCycle(int builds) {
  const int n = std::max(builds, 1);
  std::vector<int> first;
  for (int k = 0, low = 1, high = n - 1; k < n; ++k)
    first.push_back(k == 0 ? 0 : (k % 2 == 1 ? low++ : high--));
  std::vector<int> label(static_cast<std::size_t>(n));
  for (int k = 0; k < n; ++k) label[static_cast<std::size_t>(first[k])] = k + 1;
  std::vector<std::vector<int>> cycle;
  for (int i = 0; i < n; ++i) {
    std::vector<int> row;
    for (int k = 0; k < n; ++k) row.push_back(label[static_cast<std::size_t>((first[k] + i) % n)]);
    cycle.push_back(row);
  }
  if (n % 2 == 1)
    for (int i = 0; i < n; ++i)
      cycle.emplace_back(cycle[static_cast<std::size_t>(i)].rbegin(),
                         cycle[static_cast<std::size_t>(i)].rend());
  return cycle;
}

int RotationRounds(const RunSettings& settings) {
  if (settings.order == BuildOrder::kList) return 1;
  const int builds = Builds(settings);
  return builds % 2 == 0 ? builds : 2 * builds;
}

namespace {

// Each number of builds' cycle, made once: the worker asks for a round's order several
// times an engine run.
const std::vector<std::vector<int>>& CycleOf(int builds) {
  static std::mutex mutex;  // side by side, a thread per engine asks
  static std::map<int, std::vector<std::vector<int>>> cycles;
  std::lock_guard lock(mutex);
  const auto [at, added] = cycles.try_emplace(builds);
  if (added) at->second = BalancedCycle(builds);
  return at->second;  // a map's entries stay where they are as others are added
}

}  // namespace

std::vector<int> RoundOrder(const RunSettings& settings, int round) {
  if (settings.order == BuildOrder::kList) return ListOrder(Builds(settings));
  const auto& cycle = CycleOf(Builds(settings));
  return cycle[static_cast<std::size_t>(round - 1) % cycle.size()];
}

int PlaceOf(const RunSettings& settings, int build, int round) {
  const std::vector<int> order = RoundOrder(settings, round);
  return static_cast<int>(std::find(order.begin(), order.end(), build) - order.begin()) + 1;
}

}  // namespace korrimet
