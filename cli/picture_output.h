#pragma once

// The runner's pictures: the picture report and the charts. korrimet-plot draws them from
// the run's JSON document, so that the runner itself links no graphics library; a runner
// without korrimet-plot beside it or on PATH refuses them before the run.
#include <ostream>
#include <string>
#include <vector>

namespace korrimet {

// Whether this runner offers pictures at all (the Windows runner does not).
bool CanDrawPictures();

// korrimet-plot beside this runner, else the first on PATH; empty when there is none.
std::string PlotProgram();

// Why the picture report (imageFile) and the charts (chartFile), each empty when not asked
// for, cannot be made: a chart file that is not .png or .svg, or no korrimet-plot. Empty
// when they can.
std::string RefusedPictureFiles(const std::string& imageFile, const std::string& chartFile);

// Runs korrimet-plot on the document json with its options, {"--chart", "c.png"} say. False
// when it could not draw or write them (it says why on the standard error), or with the
// message on err when it could not be started.
bool PlotDocument(const std::string& json, const std::vector<std::string>& options,
                  std::ostream& err);

}  // namespace korrimet
