/*
 * Looks up version texts through the Windows version API, which copies a file's whole version
 * resource into a buffer and then finds one string in it by path. Names are widened on the way in
 * and results narrowed on the way out.
 */
#include <windows.h>

#include <cwchar>
#include <vector>

#include "machine/version_info.h"
#include "text/wide_text.h"

namespace korrimet {
namespace {

// U.S. English, code page 1252: the one string table the build writes.
constexpr const wchar_t* kStringTable = L"\\StringFileInfo\\040904E4\\";

}  // namespace

std::string GetVersionInfoString(const std::string& fileName, int index) {
  if (index < 0 || index >= static_cast<int>(VersionInfoKeys.size())) return "";
  const std::wstring file = Widen(fileName);
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(file.c_str(), &ignored);
  if (size == 0) return "";
  std::vector<char> resource(size);
  if (!GetFileVersionInfoW(file.c_str(), 0, size, resource.data())) return "";
  const std::wstring key = kStringTable + Widen(VersionInfoKeys[index]);
  void* value = nullptr;
  UINT length = 0;
  // The value points into resource, which must therefore outlive it.
  if (!VerQueryValueW(resource.data(), key.c_str(), &value, &length) || length == 0) return "";
  const auto* text = static_cast<const wchar_t*>(value);
  // The length can count the closing NUL, so the text is cut at the first one.
  return Narrow(std::wstring_view(text, wcsnlen(text, length)));
}

std::string GetFileVersion(const std::string& fileName) {
  return GetVersionInfoString(fileName, 2);
}

std::string OwnExecutablePath() {
  std::wstring path(MAX_PATH, L'\0');
  while (true) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return "";
    // A path that does not fit is cut and fills the buffer, so only a shorter length proves it
    // whole.
    if (length < path.size()) return Narrow(std::wstring_view(path.data(), length));
    path.resize(path.size() * 2);
  }
}

}  // namespace korrimet
