#pragma once

// SHA-256, fed in pieces: our own on Linux, the system's (BCrypt) on Windows.
#include <array>
#include <cstddef>
#include <memory>

namespace korrimet {

class Sha256 {
 public:
  using Digest = std::array<unsigned char, 32>;

  Sha256();
  ~Sha256();
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;

  void Update(const void* data, std::size_t size);
  // Ends the hash; the object takes no more data after this.
  Digest Finish();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace korrimet
