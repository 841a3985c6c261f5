#include "run/round_places.h"

#include <algorithm>

namespace korrimet {
namespace {

int Builds(const RunSettings& settings) {
  return std::max(static_cast<int>(settings.engines.size()), 1);
}

}  // namespace

int RotationRounds(const RunSettings& settings) {
  return RotationRounds(Builds(settings), settings.concurrent, settings.alternate);
}

int RotationRounds(int builds, bool concurrent, bool alternate) {
  if (concurrent) return std::max(builds, 1);
  return alternate ? 2 : 1;
}

std::vector<int> RoundOrder(const RunSettings& settings, int round) {
  std::vector<int> order;
  for (int b = 1; b <= static_cast<int>(settings.engines.size()); ++b) order.push_back(b);
  if (settings.alternate && round % 2 == 0) std::reverse(order.begin(), order.end());
  return order;
}

int CpuIndex(const RunSettings& settings, int build, int round) {
  return (build - 1 + round - 1) % Builds(settings);
}

}  // namespace korrimet
