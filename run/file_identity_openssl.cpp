/*
 * Identifies a file through OpenSSL's EVP digest calls, joining the hash with the size and
 * modification time read just before. A step found to fail ends the work with none.
 */
#include <openssl/evp.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>

#include "run/file_identity.h"

namespace korrimet {
namespace {

// Lets unique_ptr free the context on each way out of the function, early returns included.
struct DigestDeleter {
  void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

std::optional<std::string> Sha256(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::unique_ptr<EVP_MD_CTX, DigestDeleter> context(EVP_MD_CTX_new());
  // The order matters: a null context is caught before EVP_DigestInit_ex would use it.
  if (!in || !context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1)
    return std::nullopt;
  char buffer[1 << 16];
  // A short last block makes read fail but still has a gcount above 0, so it is hashed too.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
    EVP_DigestUpdate(context.get(), buffer, static_cast<std::size_t>(in.gcount()));
  if (in.bad()) return std::nullopt;
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  // Sets length to 32 for SHA-256, so the loop below writes 64 digits and leaves the rest of the
  // buffer alone.
  EVP_DigestFinal_ex(context.get(), digest, &length);
  static const char* hex = "0123456789abcdef";
  std::string text;
  for (unsigned int i = 0; i < length; ++i) {
    text += hex[digest[i] >> 4];
    text += hex[digest[i] & 15];
  }
  return text;
}

}  // namespace

std::optional<FileIdentity> IdentifyFile(const std::string& path) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) return std::nullopt;
  const auto written = std::filesystem::last_write_time(path, ec);
  if (ec) return std::nullopt;
  const auto sha256 = Sha256(path);
  if (!sha256) return std::nullopt;
  const auto utc = std::chrono::file_clock::to_sys(written);
  return FileIdentity{
      *sha256, static_cast<std::int64_t>(size),
      std::chrono::duration_cast<std::chrono::seconds>(utc.time_since_epoch()).count()};
}

}  // namespace korrimet
