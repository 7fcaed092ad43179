// This file defines the window of the SSE2 kernels: 64 bytes in four SSE2
// registers, and bit masks made of them, one bit per byte, lowest byte
// first.
#pragma once

#include <emmintrin.h>

#include <cstddef>
#include <cstdint>

namespace text::sse2 {

constexpr std::size_t window_size = 64;

class Window {
 public:
  explicit Window(const void* at) noexcept {
    const auto* bytes = static_cast<const char*>(at);
    for (int block = 0; block < 4; ++block) {
      blocks_[block] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * block));
    }
  }

  // The bytes for which `test` sets its result byte: `test` takes 16 bytes
  // and gives 16 bytes of 00 or FF, as the SSE2 comparisons do.
  template <typename Test>
  std::uint64_t mask(Test test) const noexcept {
    std::uint64_t bits = 0;
    for (int block = 0; block < 4; ++block) {
      const auto block_bits = static_cast<unsigned>(_mm_movemask_epi8(test(blocks_[block])));
      bits |= static_cast<std::uint64_t>(block_bits) << (16 * block);
    }
    return bits;
  }

  // Writes the 64 bytes at `to`.
  void store(void* to) const noexcept {
    auto* bytes = static_cast<char*>(to);
    for (int block = 0; block < 4; ++block) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes + 16 * block), blocks_[block]);
    }
  }

 private:
  __m128i blocks_[4];
};

// The bytes equal to `byte`, as a test for Window::mask.
inline __m128i equal_to(__m128i bytes, char byte) noexcept { return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(byte)); }

// The spaces of a window.
inline std::uint64_t spaces_of(const Window& window) noexcept {
  return window.mask([](__m128i bytes) { return equal_to(bytes, ' '); });
}

}  // namespace text::sse2
