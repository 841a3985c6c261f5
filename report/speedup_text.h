#pragma once

// Speedups and their intervals as every text of the tool writes them, with the separators of
// the user's locale (FormatSettings{} for machine-readable files).
#include <string>

#include "stats/confidence.h"
#include "stats/extended.h"
#include "text/format_settings.h"

namespace korrimet {

// "+0.512% (+0.301% .. +0.724%)"
std::string SpeedupText(Extended percent, Extended lowPct, Extended highPct,
                        const FormatSettings& format);

// "+1.89%", or without sign "1.89%": two decimals, as the verdicts write them.
std::string PercentText(Extended percent, const FormatSettings& format, bool sign = true);

// "+1.89% .. +2.12%"
std::string IntervalText(Extended lowPct, Extended highPct, const FormatSettings& format);

// "0.5%": a target precision as the user gave it.
std::string TargetText(Extended percent, const FormatSettings& format);

// "99%": the two-sided level of an interval at confidence's alpha.
std::string LevelText(Confidence confidence, const FormatSettings& format);

}  // namespace korrimet
