#include <windows.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "support/temp_dir.h"
#include "text/utf8_path.h"

namespace korrimet::test {
namespace {

// The fake engine is built beside the test programs.
std::string FakeEngine() {
  wchar_t self[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
  return PathText(std::filesystem::path(std::wstring(self, length)).parent_path() /
                  "fake_engine.exe");
}

// A batch file reads %% as one %.
std::string BatchText(const std::string& text) {
  std::string batch;
  for (char c : text) batch += c == '%' ? std::string("%%") : std::string(1, c);
  return batch;
}

}  // namespace

TempDir::TempDir() {
  static std::atomic<unsigned> count{0};
  const auto base = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    const auto folder = base / ("korrimet-" + std::to_string(GetCurrentProcessId()) + "-" +
                                std::to_string(count++));
    if (std::filesystem::create_directory(folder)) {
      path_ = PathText(folder);
      return;
    }
  }
  throw std::runtime_error("no temporary folder could be made");
}

// The file is ASCII apart from what args holds: cmd.exe reads a batch file in the console's
// code page.
std::string ScriptEngine(const std::string& path, const std::string& args) {
  const std::string script = path.ends_with(".cmd") ? path : path + ".cmd";
  std::ofstream(Utf8Path(script), std::ios::binary)
      << "@\"" << FakeEngine() << "\" " << BatchText(args) << " %*\r\n";
  return script;
}

}  // namespace korrimet::test
