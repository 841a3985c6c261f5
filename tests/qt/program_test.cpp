// The window program answers --version and --help before it opens a window, so that they
// need no display.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace korrimet {
namespace {

std::string Output(const std::string& args) {
  std::FILE* pipe = ::popen(
      ("env -u DISPLAY -u QT_QPA_PLATFORM '" KORRIMET_WINDOW_PROGRAM "' " + args + " 2>&1").c_str(),
      "r");
  std::string text;
  char buffer[256];
  while (pipe && std::fgets(buffer, sizeof buffer, pipe)) text += buffer;
  if (pipe) ::pclose(pipe);
  return text;
}

TEST(WindowProgram, VersionAndHelpWithoutADisplay) {
  EXPECT_EQ(Output("--version"), "korrimet " KORRIMET_VERSION "\n");
  const std::string help = Output("--help");
  EXPECT_EQ(help.rfind("Usage: korrimet", 0), 0u) << help;
  EXPECT_NE(help.find("Settings file: "), std::string::npos);
}

}  // namespace
}  // namespace korrimet
