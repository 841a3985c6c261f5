// clang-format off
#include <windows.h>
#include <bcrypt.h>
// clang-format on

#include <stdexcept>

#include "run/sha256.h"

namespace korrimet {

struct Sha256::State {
  BCRYPT_ALG_HANDLE algorithm = nullptr;
  BCRYPT_HASH_HANDLE hash = nullptr;
  // Runs also when the constructor throws, as state_ is complete by then, so either handle may
  // still be null. The hash goes before the provider it was created from.
  ~State() {
    if (hash) BCryptDestroyHash(hash);
    if (algorithm) BCryptCloseAlgorithmProvider(algorithm, 0);
  }
};

Sha256::Sha256() : state_(std::make_unique<State>()) {
  // A negative status means failure, and the hash is created only once the provider is open.
  if (BCryptOpenAlgorithmProvider(&state_->algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0) < 0 ||
      BCryptCreateHash(state_->algorithm, &state_->hash, nullptr, 0, nullptr, 0, 0) < 0)
    throw std::runtime_error("SHA-256 is not available");
}

// Defined here because unique_ptr needs the complete State to delete it.
Sha256::~Sha256() = default;

void Sha256::Update(const void* data, std::size_t size) {
  // The system takes the bytes as non-const, though it only reads them.
  BCryptHashData(state_->hash, static_cast<PUCHAR>(const_cast<void*>(data)),
                 static_cast<ULONG>(size), 0);
}

Sha256::Digest Sha256::Finish() {
  Digest digest{};
  BCryptFinishHash(state_->hash, digest.data(), static_cast<ULONG>(digest.size()), 0);
  return digest;
}

}  // namespace korrimet
