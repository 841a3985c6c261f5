#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "text/utf8_path.h"
#include "window/install_kind.h"
#include "window/settings_file.h"

namespace korrimet {
namespace {

// Windows' access rights say little about a folder (Program Files reports writable to a
// program that UAC then redirects), so the test is to make a file there and remove it.
bool FolderWritable(const std::filesystem::path& folder) {
  if (folder.empty()) return false;
  const std::filesystem::path probe = folder / L"korrimet-write-test.tmp";
  const HANDLE file = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  return true;
}

std::string AppData() {
  const DWORD size = GetEnvironmentVariableW(L"APPDATA", nullptr, 0);
  if (size == 0) return ".";
  std::wstring value(size, L'\0');
  value.resize(GetEnvironmentVariableW(L"APPDATA", value.data(), size));
  return PathText(std::filesystem::path(value));
}

}  // namespace

std::string SettingsPath(const std::string& executablePath) {
  const bool writable = kPortableCopy && FolderWritable(Utf8Path(executablePath).parent_path());
  return ChooseSettingsPath(executablePath, writable, AppData());
}

}  // namespace korrimet
