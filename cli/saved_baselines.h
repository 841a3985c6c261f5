#pragma once

// The runs kept as baselines in the baselines folder: saving one, finding one by its name
// or a file, and listing them (korrimet-cli baselines).
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "documents/run_document.h"

namespace korrimet {

// Keeps a run's JSON document as the baseline name in the baselines folder, making the
// folder the first time; a name given with ".json" is kept without it doubled. Says where
// on out; false, with the reason on err, when it cannot be written.
bool SaveBaseline(const std::string& name, const std::string& json, std::ostream& out,
                  std::ostream& err);

// The baseline a --baseline argument names: a JSON file when it holds a '/' or '\' or is an
// existing file, else a saved baseline's name (with or without ".json"). None, with the
// reason in error, when it is missing, unreadable or not a run's document.
std::optional<RunDocument> LoadBaseline(const std::string& argument, std::string& error);

// korrimet-cli baselines: the saved baselines, newest first, with their dates, builds and
// processors. The exit status; the arguments are UTF-8 text, "baselines" first.
int ListBaselines(const std::vector<std::string>& arguments);

}  // namespace korrimet
