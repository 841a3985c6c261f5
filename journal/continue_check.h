#pragma once

// Whether a journal's run can be continued here and now: not a run that is done, one of
// this host, with the engine files it began with.
#include <cstdint>
#include <string>

#include "journal/journal_reader.h"

namespace korrimet {

// The reason it cannot, naming each build whose file changed or is missing; empty when it
// can.
std::string ContinueRefusal(const Journal& journal);

// The engine that a killed run left running (its process id), when it still runs: two
// engines never run at once. 0 when none does; after a reboot its id may be another
// program's, so only the same boot counts.
std::int64_t LeftEngine(const Journal& journal);

}  // namespace korrimet
