// A stand-in for a chess engine's benchmark command, driven by its arguments:
//   --state FILE       counts invocations, so that successive runs can differ
//   --perf LIST        performance values by invocation, comma-separated; "-" omits the line
//   --sig LIST         signature values likewise
//   --perf-token T     default "Nodes/second    :"
//   --sig-token T      default "Nodes searched  :"
//   --order ORDER      sig-perf (default), perf-sig or same-line
//   --stderr-lines N   the first N lines of filler go to stderr, interleaved with stdout
//   --filler N         N filler lines before the totals
//   --raw TEXT         print TEXT (with \n, \r, \0 and \xHH escapes) instead of the totals
//   --sleep-ms MS      sleep before printing
//   --exit CODE        exit status
//   --crash-at K       crash on invocation K (from 1): SIGSEGV, or an access violation
//   --abort-at K       abort on invocation K
//   --big-mb N         N MiB of filler lines before the totals
//   --repeat N         the totals N times
//   --grandchild-ms MS leave a grandchild that holds stdout open for MS and then prints
//   --log FILE         append "start N" when invocation N begins and "end N" when it ends
//   --drift-pct D      multiply the performance value of invocation N by 1 + D% x u(N), u in
//                      [-1, 1] the same for every engine: a drift shared by a test round
//   --noise-pct Q      and by 1 + Q% x g(N, seed), g about normal, of this engine's own
//   --seed S           the seed of that noise, 0 by default
//   --cpus-file FILE   write the CPUs this invocation may run on, as 0-3 or 0,2
//   --cpu-pct CPU:PCT  multiply the performance value by 1 + PCT% when it may run on CPU only
//   --first-pct PCT    and by 1 + PCT% when invocation N is the first of a round of
//   --round-size N     runs (N counted by a --state FILE that the round's engines share)
//   --times FILE       append "START END" in steady-clock nanoseconds when it ends
// A LIST holds one value per invocation; the last value repeats.
#include "fake_engine/fake_engine.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "text/program_arguments.h"
#include "text/utf8_path.h"

using korrimet::Utf8Path;

namespace {

int NextInvocation(const std::string& stateFile) {
  if (stateFile.empty()) return 1;
  int count = 0;
  std::ifstream(Utf8Path(stateFile)) >> count;
  std::ofstream(Utf8Path(stateFile)) << ++count;
  return count;
}

std::string Pick(const std::string& list, int invocation) {
  std::vector<std::string> items;
  std::stringstream in(list);
  for (std::string item; std::getline(in, item, ',');) items.push_back(item);
  if (items.empty()) return "-";
  return items[std::min<std::size_t>(invocation, items.size()) - 1];
}

std::uint64_t Mix(std::uint64_t x) {  // splitmix64
  x += 0x9e3779b97f4a7c15ULL;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

double Uniform(std::uint64_t key) {  // in [-1, 1]
  return static_cast<double>(Mix(key) >> 11) / static_cast<double>(1ULL << 53) * 2 - 1;
}

double Normalish(std::uint64_t key) {  // sum of three uniforms, scaled to a standard deviation of 1
  return (Uniform(key) + Uniform(key + 1000003) + Uniform(key + 2000003));
}

// The speed of the place this invocation runs in: --cpu-pct CPU:PCT where it may run on CPU
// only, --first-pct PCT where it is the first run of its round.
double PlaceFactor(int invocation, std::map<std::string, std::string>& opt) {
  double factor = 1;
  if (opt.count("--cpu-pct")) {
    const std::string& cpuPct = opt["--cpu-pct"];
    const auto colon = cpuPct.find(':');
    if (AllowedCpus() == cpuPct.substr(0, colon))
      factor *= 1 + std::stod(cpuPct.substr(colon + 1)) / 100;
  }
  if (opt.count("--first-pct") && (invocation - 1) % std::stoi(opt["--round-size"]) == 0)
    factor *= 1 + std::stod(opt["--first-pct"]) / 100;
  return factor;
}

std::string Steer(const std::string& perf, int invocation,
                  std::map<std::string, std::string>& opt) {
  const bool steered = opt.count("--drift-pct") || opt.count("--noise-pct") ||
                       opt.count("--cpu-pct") || opt.count("--first-pct");
  if (perf == "-" || !steered) return perf;
  const double drift = opt.count("--drift-pct") ? std::stod(opt["--drift-pct"]) / 100 : 0;
  const double noise = opt.count("--noise-pct") ? std::stod(opt["--noise-pct"]) / 100 : 0;
  const std::uint64_t seed = opt.count("--seed") ? std::stoull(opt["--seed"]) : 0;
  const double value =
      std::stod(perf) * (1 + drift * Uniform(static_cast<std::uint64_t>(invocation))) *
      (1 + noise * Normalish((seed << 32) + static_cast<std::uint64_t>(invocation))) *
      PlaceFactor(invocation, opt);
  return std::to_string(static_cast<long long>(value));
}

std::string Unescape(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    const char c = text[++i];
    if (c == 'n')
      out += '\n';
    else if (c == 'r')
      out += '\r';
    else if (c == '0')
      out += '\0';
    else if (c == 'x' && i + 2 < text.size() + 1) {
      out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else
      out += c;
  }
  return out;
}

}  // namespace

void GrandchildBody(int sleepMs) {
  std::this_thread::sleep_for(std::chrono::milliseconds(sleepMs));
  Write(1, "grandchild done\n");
}

int main(int argc, char** argv) {
  std::map<std::string, std::string> opt = {{"--perf-token", "Nodes/second    :"},
                                            {"--sig-token", "Nodes searched  :"},
                                            {"--order", "sig-perf"}};
  const std::vector<std::string> args = korrimet::ProgramArguments(argc, argv);
  for (std::size_t i = 1; i + 1 < args.size(); i += 2) opt[args[i]] = args[i + 1];
  if (opt.count(kGrandchildOption)) {
    GrandchildBody(std::stoi(opt[kGrandchildOption]));
    return 0;
  }
  const int invocation = NextInvocation(opt["--state"]);
  const auto log = [&](const char* what) {
    if (opt.count("--log"))
      std::ofstream(Utf8Path(opt["--log"]), std::ios::app) << what << " " << invocation << "\n";
  };
  log("start");
  const auto started = std::chrono::steady_clock::now();
  if (opt.count("--cpus-file")) std::ofstream(Utf8Path(opt["--cpus-file"])) << AllowedCpus();

  if (opt.count("--crash-at") && std::stoi(opt["--crash-at"]) == invocation) Crash();
  if (opt.count("--abort-at") && std::stoi(opt["--abort-at"]) == invocation) std::abort();
  if (opt.count("--sleep-ms"))
    std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(opt["--sleep-ms"])));
  if (opt.count("--grandchild-ms")) StartGrandchild(std::stoi(opt["--grandchild-ms"]));

  if (opt.count("--raw")) {
    Write(1, Unescape(opt["--raw"]));
  } else {
    const int filler = opt.count("--filler") ? std::stoi(opt["--filler"]) : 0;
    const int toStderr = opt.count("--stderr-lines") ? std::stoi(opt["--stderr-lines"]) : 0;
    for (int i = 1; i <= filler; ++i)
      Write(i <= toStderr ? 2 : 1, "info line " + std::to_string(i) + " of the search\n");
    if (opt.count("--big-mb")) {
      const std::string block(1 << 20, 'x');
      for (int i = std::stoi(opt["--big-mb"]); i > 0; --i) Write(1, block + "\n");
    }
    const std::string perf = Steer(Pick(opt["--perf"], invocation), invocation, opt);
    const std::string sig = Pick(opt["--sig"], invocation);
    const std::string perfLine = perf == "-" ? "" : opt["--perf-token"] + " " + perf;
    const std::string sigLine = sig == "-" ? "" : opt["--sig-token"] + " " + sig;
    const std::string order = opt["--order"];
    std::string totals = "===========================\nTotal time (ms) : 247\n";
    if (order == "same-line")
      totals += sigLine + "  " + perfLine + "\n";
    else if (order == "perf-sig")
      totals += perfLine + "\n" + sigLine + "\n";
    else
      totals += sigLine + "\n" + perfLine + "\n";
    const int repeat = opt.count("--repeat") ? std::stoi(opt["--repeat"]) : 1;
    for (int i = 0; i < repeat; ++i) Write(1, totals);
  }
  if (opt.count("--times")) {
    const auto ns = [](auto t) {
      return std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
    };
    std::ofstream(Utf8Path(opt["--times"]), std::ios::app)
        << ns(started) << " " << ns(std::chrono::steady_clock::now()) << "\n";
  }
  log("end");
  return opt.count("--exit") ? std::stoi(opt["--exit"]) : 0;
}
