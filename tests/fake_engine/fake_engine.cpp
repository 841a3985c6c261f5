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
//   --crash-at K       raise SIGSEGV on invocation K (from 1)
//   --abort-at K       abort on invocation K
//   --big-mb N         N MiB of filler lines before the totals
//   --repeat N         the totals N times
//   --grandchild-ms MS leave a grandchild that holds stdout open for MS and then prints
//   --log FILE         append "start N" when invocation N begins and "end N" when it ends
// A LIST holds one value per invocation; the last value repeats.
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

int NextInvocation(const std::string& stateFile) {
  if (stateFile.empty()) return 1;
  int count = 0;
  std::ifstream(stateFile) >> count;
  std::ofstream(stateFile) << ++count;
  return count;
}

std::string Pick(const std::string& list, int invocation) {
  std::vector<std::string> items;
  std::stringstream in(list);
  for (std::string item; std::getline(in, item, ',');) items.push_back(item);
  if (items.empty()) return "-";
  return items[std::min<std::size_t>(invocation, items.size()) - 1];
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

void Write(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n <= 0) return;
    done += n;
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::map<std::string, std::string> opt = {{"--perf-token", "Nodes/second    :"},
                                            {"--sig-token", "Nodes searched  :"},
                                            {"--order", "sig-perf"}};
  for (int i = 1; i + 1 < argc; i += 2) opt[argv[i]] = argv[i + 1];
  const int invocation = NextInvocation(opt["--state"]);
  const auto log = [&](const char* what) {
    if (opt.count("--log"))
      std::ofstream(opt["--log"], std::ios::app) << what << " " << invocation << "\n";
  };
  log("start");

  if (opt.count("--crash-at") && std::stoi(opt["--crash-at"]) == invocation) {
    ::signal(SIGSEGV, SIG_DFL);  // a sanitizer's handler would turn the crash into an exit
    ::raise(SIGSEGV);
  }
  if (opt.count("--abort-at") && std::stoi(opt["--abort-at"]) == invocation) std::abort();
  if (opt.count("--sleep-ms"))
    std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(opt["--sleep-ms"])));
  if (opt.count("--grandchild-ms") && ::fork() == 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(opt["--grandchild-ms"])));
    Write(1, "grandchild done\n");
    std::_Exit(0);
  }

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
    const std::string perf = Pick(opt["--perf"], invocation);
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
  log("end");
  return opt.count("--exit") ? std::stoi(opt["--exit"]) : 0;
}
