/*
 * Compares a journal with the machine it is read on. ContinueRefusal goes from the cheapest check
 * to the dearest and stops at the first that fails, while LeftEngine trusts a recorded process id
 * only within the boot that gave it out.
 */
#include "journal/continue_check.h"

#include "journal/engine_wait.h"
#include "journal/host_identity.h"
#include "text/display_names.h"

namespace korrimet {
namespace {

// Why the run's engines are not the files it began with; empty when they are.
std::string ChangedEngines(const Journal& journal) {
  const std::vector<std::string>& engines = journal.start.settings.engines;
  const std::vector<std::string> names = DisplayNames(engines);
  std::string reasons;
  for (std::size_t i = 0; i < engines.size(); ++i) {
    const std::string build =
        "build " + std::to_string(i + 1) + " (" + names[i] + "): " + engines[i];
    const auto now = IdentifyFile(engines[i]);
    // StartOf admits only journals with one identity per engine, so i fits both lists. An engine
    // recorded without an identity counts as changed.
    const auto then = journal.start.identities[i];
    if (!now)
      reasons += "\n" + build + ": missing or unreadable";
    else if (!then || then->sha256 != now->sha256)
      reasons += "\n" + build + ": changed since the run began (its SHA-256 differs)";
  }
  return reasons.empty() ? "" : "the engines changed:" + reasons;
}

}  // namespace

std::string ContinueRefusal(const Journal& journal) {
  if (journal.done) return "the run ended and wrote its outputs: nothing is left to continue";
  // The host comes before the engine files, whose paths belong to the run's own machine.
  if (journal.start.part.host != HostName())
    return "a run of the host " + journal.start.part.host + ", which only that host can continue";
  return ChangedEngines(journal);
}

std::int64_t LeftEngine(const Journal& journal) {
  const std::string boot = BootId();
  // An unknown boot matches nothing, not even an unknown one in the journal. Replay puts in the
  // first part as it is built, so back() has one.
  if (journal.lastProcess == 0 || boot.empty() || journal.result.parts.back().bootId != boot)
    return 0;
  return EngineStillRuns(journal.lastProcess) ? journal.lastProcess : 0;
}

}  // namespace korrimet
