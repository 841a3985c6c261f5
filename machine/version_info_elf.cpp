/*
 * Reads the version table straight from the bytes of an ELF file. A lookup loads the section that
 * holds the section names, finds the table's section by name, then walks its pairs of key and
 * text. Nothing is cached: each lookup opens and parses the file again, and a file that does not
 * parse gives empty text.
 */
#include <elf.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "machine/version_info.h"

namespace korrimet {
namespace {

template <typename T>
bool ReadAt(std::ifstream& in, std::uint64_t offset, T& value) {
  in.seekg(static_cast<std::streamoff>(offset));
  return static_cast<bool>(in.read(reinterpret_cast<char*>(&value), sizeof value));
}

// The size comes from the file, so it is checked before the resize: a corrupt header can ask for
// 16 MiB at most.
bool ReadBytes(std::ifstream& in, std::uint64_t offset, std::uint64_t size, std::string& out) {
  if (size > (1u << 24)) return false;  // no table is this large
  out.resize(size);
  in.seekg(static_cast<std::streamoff>(offset));
  return static_cast<bool>(in.read(out.data(), static_cast<std::streamsize>(size)));
}

// The contents of the named section of a 64-bit ELF file; empty when there is none.
std::string SectionContents(const std::string& fileName, const std::string& name) {
  std::ifstream in(fileName, std::ios::binary);
  Elf64_Ehdr header;
  if (!ReadAt(in, 0, header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
      header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_shentsize != sizeof(Elf64_Shdr) ||
      header.e_shstrndx >= header.e_shnum)
    return "";
  const auto sectionHeader = [&](unsigned i, Elf64_Shdr& s) {
    return ReadAt(in, header.e_shoff + std::uint64_t{i} * sizeof(Elf64_Shdr), s);
  };
  Elf64_Shdr names;
  std::string nameTable;
  if (!sectionHeader(header.e_shstrndx, names) ||
      !ReadBytes(in, names.sh_offset, names.sh_size, nameTable))
    return "";
  for (unsigned i = 0; i < header.e_shnum; ++i) {
    Elf64_Shdr s;
    // The offset must lie inside the name table; c_str() then ends even a last name that lacks its
    // NUL.
    if (!sectionHeader(i, s) || s.sh_name >= nameTable.size()) continue;
    if (name != nameTable.c_str() + s.sh_name) continue;
    std::string contents;
    // A SHT_NOBITS section has no bytes in the file to read.
    return s.sh_type != SHT_NOBITS && ReadBytes(in, s.sh_offset, s.sh_size, contents) ? contents
                                                                                      : "";
  }
  return "";
}

}  // namespace

std::string GetVersionInfoString(const std::string& fileName, int index) {
  if (index < 0 || index >= static_cast<int>(VersionInfoKeys.size())) return "";
  const std::string table = SectionContents(fileName, kVersionSection);
  // Key and text alternate, each ended by a NUL.
  std::size_t at = 0;
  // For "FileVersion\01.2\0" keyEnd is 11 and valueEnd 15, so the text is "1.2" and the next key
  // starts at 16. An unfinished pair ends the walk.
  while (at < table.size()) {
    const std::size_t keyEnd = table.find('\0', at);
    if (keyEnd == std::string::npos) break;
    const std::size_t valueEnd = table.find('\0', keyEnd + 1);
    if (valueEnd == std::string::npos) break;
    if (std::string_view(table).substr(at, keyEnd - at) == VersionInfoKeys[index])
      return table.substr(keyEnd + 1, valueEnd - keyEnd - 1);
    at = valueEnd + 1;
  }
  return "";
}

std::string GetFileVersion(const std::string& fileName) {
  // Index 2 is "FileVersion", so this depends on the order of VersionInfoKeys.
  return GetVersionInfoString(fileName, 2);
}

std::string OwnExecutablePath() {
  std::error_code ec;
  // With the error code, a failed read gives an empty path instead of an exception.
  return std::filesystem::read_symlink("/proc/self/exe", ec).string();
}

}  // namespace korrimet
