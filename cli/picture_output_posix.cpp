/*
 * Draws pictures by handing the JSON document to a separate program. PlotDocument finds the
 * program, writes the document to a temporary file and passes that file's path first, then the
 * options. It waits for the child before the temporary file's owner goes out of scope, so the file
 * exists for as long as the child runs. Errors on the way are thrown and end as a message and
 * false in PlotDocument.
 */
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "cli/picture_output.h"
#include "files/file_output.h"
#include "machine/version_info.h"

extern char** environ;

namespace korrimet {
namespace {

constexpr const char* kPlotName = "korrimet-plot";

// The file type is checked as well because a folder can also pass the X_OK test.
bool IsProgram(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec) && access(path.c_str(), X_OK) == 0;
}

// The run's document in a file of its own, removed when it goes.
class TemporaryDocument {
 public:
  explicit TemporaryDocument(const std::string& json) {
    const char* folder = std::getenv("TMPDIR");
    path_ = std::string(folder && *folder ? folder : "/tmp") + "/korrimet-XXXXXX.json";
    // mkstemps replaces the X's in path_ itself and creates the file, so the name is taken at
    // once. The 5 is the length of ".json", the part after the X's.
    const int fd = mkstemps(path_.data(), 5);
    if (fd < 0) throw std::runtime_error(path_ + ": " + std::strerror(errno));
    close(fd);
    WriteFile(path_, json);
  }
  ~TemporaryDocument() { std::remove(path_.c_str()); }
  // A copy would remove the same file a second time, perhaps while the other still needs it.
  TemporaryDocument(const TemporaryDocument&) = delete;
  TemporaryDocument& operator=(const TemporaryDocument&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Runs program with arguments, no shell between, and waits for it: its exit status, or -1
// when it ended otherwise. The runner blocks the interrupt signals in all its threads; the
// drawing gets them back, so that Ctrl+C ends it.
int RunProgram(const std::string& program, const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  // The pointers borrow the strings' own memory, so program and arguments must stay unchanged
  // until the spawn returns. The null pointer added last marks the end of the list.
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  // Clearing the mask alone is not enough: a signal that the parent ignores stays ignored in a new
  // program unless it is set back to its default.
  for (int s : {SIGINT, SIGTERM, SIGPIPE}) sigaddset(&defaults, s);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  // The mask and the defaults set above take effect only when their flags are given here.
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t pid = 0;
  // posix_spawn returns the error number instead of setting errno, hence strerror(failed) below.
  const int failed = posix_spawn(&pid, program.c_str(), nullptr, &attr, argv.data(), environ);
  posix_spawnattr_destroy(&attr);
  if (failed != 0)
    throw std::runtime_error(program + " cannot be started: " + std::strerror(failed));
  int status = 0;
  // A signal handler can cut the wait short with EINTR; the child is then still to be waited for.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

bool CanDrawPictures() {
  return true;
}

std::string PlotProgram() {
  const std::filesystem::path beside =
      std::filesystem::path(OwnExecutablePath()).parent_path() / kPlotName;
  if (IsProgram(beside)) return beside.string();
  const char* path = std::getenv("PATH");
  std::string folders = path ? path : "";
  // For "/usr/bin:/bin" start is 0, then 9, then 14, which is past the size of 13 and ends the
  // loop.
  for (std::size_t start = 0; start <= folders.size();) {
    std::size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    const std::string folder = folders.substr(start, end - start);
    // An empty entry is the current folder, which a drawing is never taken from.
    if (!folder.empty() && IsProgram(std::filesystem::path(folder) / kPlotName))
      return (std::filesystem::path(folder) / kPlotName).string();
    start = end + 1;
  }
  return "";
}

bool PlotDocument(const std::string& json, const std::vector<std::string>& options,
                  std::ostream& err) {
  try {
    const std::string program = PlotProgram();
    // The program is looked up anew for each drawing, since it may have gone after the options
    // were checked.
    if (program.empty()) throw std::runtime_error("korrimet-plot is no longer installed");
    const TemporaryDocument document(json);
    std::vector<std::string> arguments{document.path()};
    arguments.insert(arguments.end(), options.begin(), options.end());
    return RunProgram(program, arguments) == 0;
  } catch (const std::exception& e) {
    err << e.what() << "\n";
    return false;
  }
}

}  // namespace korrimet
