#pragma once

// A merge in words: for each pair a headline sentence on these machines, a line per machine
// with its processor, node, design and interval, and the three answers with their methods
// and degrees of freedom; or the same as Markdown, to paste into a pull request. The numbers
// take format's separators.
#include <string>
#include <vector>

#include "merge/merge.h"
#include "text/format_settings.h"

namespace korrimet {

std::vector<std::string> MergeLines(const MergeResult& merge, const FormatSettings& format);
std::string MergeMarkdown(const MergeResult& merge, const FormatSettings& format);

// "2 runs on node NAME counted as one machine", of a machine of several runs.
std::string NodeLine(const MergedMachine& machine);

}  // namespace korrimet
