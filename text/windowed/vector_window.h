// This file defines the window of the instruction sets whose comparisons
// give a register of bytes 00 or FF (SSE2, AVX2): the 64 bytes in as many
// registers as they take, and bit masks made of them with a byte mask
// instruction. `Vector` names the register and its operations.
#pragma once

#include "text/windowed/common.h"
#include "text/windowed/window.h"

namespace text::windowed {
namespace {

// One register of a window's bytes, or the result of comparing them: what
// a window's test gets and gives.
template <typename Vector>
struct Bytes {
  typename Vector::Register bytes;
};

template <typename Vector>
Bytes<Vector> operator==(Bytes<Vector> left, int byte) noexcept {
  return {Vector::equal(left.bytes, Vector::broadcast(byte))};
}
template <typename Vector>
Bytes<Vector> operator<(Bytes<Vector> left, int byte) noexcept {
  return {Vector::greater(Vector::broadcast(byte), left.bytes)};
}
template <typename Vector>
Bytes<Vector> operator>(Bytes<Vector> left, int byte) noexcept {
  return {Vector::greater(left.bytes, Vector::broadcast(byte))};
}
template <typename Vector>
Bytes<Vector> operator|(Bytes<Vector> left, Bytes<Vector> right) noexcept {
  return {Vector::either(left.bytes, right.bytes)};
}
template <typename Vector>
Bytes<Vector> operator&(Bytes<Vector> left, Bytes<Vector> right) noexcept {
  return {Vector::both(left.bytes, right.bytes)};
}
template <typename Vector>
Bytes<Vector> operator~(Bytes<Vector> bytes) noexcept {
  return {Vector::invert(bytes.bytes)};
}

template <typename Vector>
class VectorWindow {
 public:
  explicit VectorWindow(const void* at) noexcept {
    const auto* bytes = static_cast<const char*>(at);
    for (std::size_t block = 0; block < blocks; ++block) blocks_[block] = Vector::load(bytes + Vector::size * block);
  }

  template <typename Test>
  std::uint64_t mask(Test test) const noexcept {
    std::uint64_t bits = 0;
    for (std::size_t block = 0; block < blocks; ++block) {
      const std::uint64_t block_bits = Vector::byte_mask(test(Bytes<Vector>{blocks_[block]}).bytes);
      bits |= block_bits << (Vector::size * block);
    }
    return bits;
  }

  void store(void* to) const noexcept {
    auto* bytes = static_cast<char*>(to);
    for (std::size_t block = 0; block < blocks; ++block) Vector::store(bytes + Vector::size * block, blocks_[block]);
  }

 private:
  static constexpr std::size_t blocks = window_size / Vector::size;
  typename Vector::Register blocks_[blocks];
};

}  // namespace
}  // namespace text::windowed
