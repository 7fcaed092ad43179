// This file defines the SSE2 window: 64 bytes in four 16-byte registers.
#pragma once

#include <emmintrin.h>

#include "text/windowed/vector_window.h"

namespace text::sse2 {
namespace {

// The operations on one 16-byte SSE2 register; VectorWindow uses four of them to make up its
// 64-byte window.
struct Vector {
  using Register = __m128i;
  static constexpr std::size_t size = 16;

  static Register load(const char* at) noexcept { return _mm_loadu_si128(reinterpret_cast<const Register*>(at)); }
  static void store(char* to, Register bytes) noexcept { _mm_storeu_si128(reinterpret_cast<Register*>(to), bytes); }
  static Register broadcast(int byte) noexcept { return _mm_set1_epi8(static_cast<char>(byte)); }
  static Register equal(Register left, Register right) noexcept { return _mm_cmpeq_epi8(left, right); }
  // Compares bytes as signed, so 80..FF count as -128..-1; the bracketed form's masks rely on
  // this.
  static Register greater(Register left, Register right) noexcept { return _mm_cmpgt_epi8(left, right); }
  static Register either(Register left, Register right) noexcept { return _mm_or_si128(left, right); }
  static Register both(Register left, Register right) noexcept { return _mm_and_si128(left, right); }
  // SSE2 has no bitwise not, so every bit is flipped by XOR with all ones.
  static Register invert(Register bytes) noexcept { return _mm_xor_si128(bytes, _mm_set1_epi8(-1)); }
  static std::uint64_t byte_mask(Register bytes) noexcept {
    // Takes the top bit of each of the 16 bytes into bits 0..15. A compare gives all ones or all
    // zeros per byte, so each set bit marks one matching byte.
    return static_cast<unsigned>(_mm_movemask_epi8(bytes));
  }
};

using Window = windowed::VectorWindow<Vector>;

}  // namespace
}  // namespace text::sse2
