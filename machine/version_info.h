#pragma once

// The version table that the build embeds in each executable of the tool.
#include <array>
#include <string>
#include <string_view>

namespace korrimet {

inline constexpr std::array<std::string_view, 10> VersionInfoKeys = {
    "CompanyName",     "FileDescription",  "FileVersion", "InternalName",   "LegalCopyright",
    "LegalTradeMarks", "OriginalFileName", "ProductName", "ProductVersion", "Comments"};

// The section of an ELF executable that holds the table: each key and its text, both ended
// by a NUL character. A Windows executable carries a version resource instead.
inline constexpr const char* kVersionSection = ".korrimet_version";

// The text of VersionInfoKeys[index] in fileName's table; empty when the file, the table
// or the entry is missing.
std::string GetVersionInfoString(const std::string& fileName, int index);
std::string GetFileVersion(const std::string& fileName);

// The path of the running executable.
std::string OwnExecutablePath();

}  // namespace korrimet
