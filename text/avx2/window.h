// This file defines the AVX2 window: 64 bytes in two 32-byte registers.
#pragma once

#include <immintrin.h>

#include "text/windowed/vector_window.h"

namespace text::avx2 {
namespace {

// The byte operations of one 32-byte AVX2 register, which windowed::VectorWindow is built on.
struct Vector {
  using Register = __m256i;
  static constexpr std::size_t size = 32;

  // Loads and stores are unaligned, so `at` and `to` need no 32-byte alignment.
  static Register load(const char* at) noexcept { return _mm256_loadu_si256(reinterpret_cast<const Register*>(at)); }
  static void store(char* to, Register bytes) noexcept { _mm256_storeu_si256(reinterpret_cast<Register*>(to), bytes); }
  static Register broadcast(int byte) noexcept { return _mm256_set1_epi8(static_cast<char>(byte)); }
  static Register equal(Register left, Register right) noexcept { return _mm256_cmpeq_epi8(left, right); }
  // Compares bytes as signed: bytes 80..FF count as negative, so they are below every ASCII byte.
  static Register greater(Register left, Register right) noexcept { return _mm256_cmpgt_epi8(left, right); }
  static Register either(Register left, Register right) noexcept { return _mm256_or_si256(left, right); }
  static Register both(Register left, Register right) noexcept { return _mm256_and_si256(left, right); }
  // AVX2 has no byte-wise NOT, so XOR with all-ones flips every bit instead.
  static Register invert(Register bytes) noexcept { return _mm256_xor_si256(bytes, _mm256_set1_epi8(-1)); }
  // Gives one bit per byte, taken from that byte's top bit. Only the low 32 bits can be set:
  // casting to unsigned first keeps the upper 32 bits zero rather than sign-extending.
  static std::uint64_t byte_mask(Register bytes) noexcept {
    return static_cast<unsigned>(_mm256_movemask_epi8(bytes));
  }
};

using Window = windowed::VectorWindow<Vector>;

}  // namespace
}  // namespace text::avx2
