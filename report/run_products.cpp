/*
 * Decides from a run's build count, tests per build and completeness which results it can offer,
 * giving the reason against a picture report as text.
 */
#include "report/run_products.h"

namespace korrimet {

// The build count is checked first, so a run that fails on both counts, say 1 build with too few
// tests, hears only about the builds.
std::string PictureRefusal(int builds, int tests) {
  if (builds < 2 || builds > kMaxPictureBuilds)
    return "the picture report needs 2 to " + std::to_string(kMaxPictureBuilds) + " builds, not " +
           std::to_string(builds);
  if (tests < kMinReportTests)
    return "the picture report needs at least " + std::to_string(kMinReportTests) +
           " tests per build, not " + std::to_string(tests);
  return "";
}

RunProducts ProductsOf(const RunResult& result, Confidence confidence) {
  RunProducts p;
  const int builds = static_cast<int>(result.settings.engines.size());
  p.anova = EvaluateAnova(builds, result.TestsPerBuild(), result.omnibusF, confidence);
  p.report = result.Complete() && p.anova.copyTextEnabled;
  p.noPicture = result.Complete() ? PictureRefusal(builds, result.TestsPerBuild())
                                  : "the picture report needs a complete run";
  return p;
}

}  // namespace korrimet
