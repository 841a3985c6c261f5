#include "run/machine_load.h"

namespace korrimet {

SpanLoad LoadOver(const std::optional<CpuTimes>& before, const std::optional<CpuTimes>& after,
                  double seconds, std::optional<double> engineSeconds) {
  SpanLoad load;
  if (!before || !after || seconds <= 0) return load;
  const double own = before->own && after->own ? *after->own - *before->own : 0;
  if (engineSeconds) load.otherCpus = (after->busy - before->busy - *engineSeconds - own) / seconds;
  const double total = after->total - before->total;
  if (total > 0 && before->steal && after->steal)
    load.stealShare = (*after->steal - *before->steal) / total;
  return load;
}

}  // namespace korrimet
