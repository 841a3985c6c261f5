#include "journal/journal_records.h"

#include <nlohmann/json.hpp>

#include "run/round_places.h"
#include "stats/confidence.h"

namespace korrimet {
namespace {

using nlohmann::json;

template <typename T>
json OrNull(const std::optional<T>& value) {
  return value ? json(*value) : json(nullptr);
}

json SettingsJson(const RunSettings& s) {
  return {{"engines", s.engines},
          {"command", s.commandLine},
          {"perf_token", s.perfToken},
          {"sig_token", s.sigToken},
          {"tests", s.tests},
          {"verify", s.verify},
          {"warmup", s.warmup},
          {"cpus", s.cpus},
          {"concurrent", s.concurrent},
          {"order", s.order == BuildOrder::kList ? "list" : "balanced"},
          {"target_precision_pct", OrNull(s.targetPrecisionPct)},
          {"until_clear", s.untilClear},
          {"clear_margin_pct", s.clearMarginPct},
          {"confidence", std::string(LevelOf(s.confidence).percent)},
          {"all_pairs", s.allPairs}};
}

json IdentityJson(const std::optional<FileIdentity>& id) {
  if (!id) return nullptr;
  return {{"sha256", id->sha256}, {"size", id->size}, {"modified", id->modified}};
}

json NoiseJson(const NoiseFacts& n) {
  json governors = json::array();
  for (const auto& [cpu, governor] : n.governors) governors.push_back({cpu, governor});
  return {{"governors", governors},
          {"boost", OrNull(n.boost)},
          {"smt_active", OrNull(n.smtActive)},
          {"load_average", OrNull(n.loadAverage)},
          {"throttle_events", OrNull(n.throttleCount)},
          {"on_battery", OrNull(n.onBattery)},
          {"swap_used_bytes", OrNull(n.swapUsedBytes)}};
}

json PartJson(const RunPart& p) {
  return {{"first_round", p.firstRound}, {"started", p.started}, {"host", p.host},
          {"boot_id", p.bootId},         {"os", p.os},           {"processor", p.processor},
          {"noise", NoiseJson(p.noise)}};
}

// The order (or side by side the CPU places) of every round, so that a reader of another
// version, whose design may differ, can tell.
json OrdersJson(const RunSettings& s) {
  json orders = json::array();
  for (int round = 1; round <= s.tests; ++round) orders.push_back(RoundOrder(s, round));
  return orders;
}

}  // namespace

std::string StartRecord(const JournalStart& start) {
  json engines = json::array();
  for (const auto& id : start.identities) engines.push_back(IdentityJson(id));
  return json{{"type", "run"},
              {"schema", kJournalSchema},
              {"version", start.version},
              {"folder", start.folder},
              {"arguments", start.arguments},
              {"settings", SettingsJson(start.settings)},
              {"started", start.started},
              {"identities", engines},
              {"orders", OrdersJson(start.settings)},
              {"part", PartJson(start.part)}}
      .dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string PartRecord(const RunPart& part) {
  json record = PartJson(part);
  record["type"] = "part";
  return record.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string EngineRecord(std::int64_t processId) {
  return json{{"type", "engine"}, {"process", processId}}.dump();
}

std::string MeasuredRecord(int build, const EngineRun& run) {
  return json{{"type", "measured"},
              {"build", build},
              {"test", run.test},
              {"place", run.place},
              {"value", run.value},
              {"signature", run.signature},
              {"wall_seconds", run.wallSeconds},
              {"cpu_seconds", OrNull(run.cpuSeconds)},
              {"other_load", OrNull(run.otherLoad)},
              {"steal_share", OrNull(run.stealShare)},
              {"cpu", OrNull(run.cpu)}}
      .dump();
}

std::string LoadRecord(const std::vector<LoadSpan::Run>& runs, const SpanLoad& load) {
  json held = json::array();
  for (const LoadSpan::Run& run : runs) held.push_back({run.build, run.index + 1});
  return json{{"type", "load"},
              {"runs", held},
              {"other_load", OrNull(load.otherCpus)},
              {"steal_share", OrNull(load.stealShare)}}
      .dump();
}

std::string DoneRecord() {
  return json{{"type", "done"}}.dump();
}

}  // namespace korrimet
