#pragma once

// Speedups and their intervals as every text of the tool writes them.
#include <string>

#include "stats/confidence.h"
#include "stats/extended.h"

namespace korrimet {

// "+0.512% (+0.301% .. +0.724%)"
std::string SpeedupText(Extended percent, Extended lowPct, Extended highPct);

// "99%": the two-sided level of an interval at confidence's alpha.
std::string LevelText(Confidence confidence);

}  // namespace korrimet
