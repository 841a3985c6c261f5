#pragma once

// Speedups and their intervals as every text of the tool writes them.
#include <string>

#include "stats/confidence.h"
#include "stats/extended.h"

namespace korrimet {

// "+0.512% (+0.301% .. +0.724%)"
std::string SpeedupText(Extended percent, Extended lowPct, Extended highPct);

// "+1.89%", or without sign "1.89%": two decimals, as the verdicts write them.
std::string PercentText(Extended percent, bool sign = true);

// "+1.89% .. +2.12%"
std::string IntervalText(Extended lowPct, Extended highPct);

// "0.5%": a target precision as the user gave it.
std::string TargetText(Extended percent);

// "99%": the two-sided level of an interval at confidence's alpha.
std::string LevelText(Confidence confidence);

}  // namespace korrimet
