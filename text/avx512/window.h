// This file defines the AVX-512 window: 64 bytes in one register, whose
// comparisons give the bit masks themselves (AVX-512 BW).
#pragma once

#include <immintrin.h>

#include "text/windowed/common.h"

namespace text::avx512 {
namespace {

// The window's bytes, as a window's test gets them; the comparisons give
// 64-bit masks, which join with the integer operators.
struct Bytes {
  __m512i bytes;
};

std::uint64_t operator==(Bytes left, int byte) noexcept {
  return _mm512_cmpeq_epi8_mask(left.bytes, _mm512_set1_epi8(static_cast<char>(byte)));
}
std::uint64_t operator<(Bytes left, int byte) noexcept {
  return _mm512_cmplt_epi8_mask(left.bytes, _mm512_set1_epi8(static_cast<char>(byte)));
}
std::uint64_t operator>(Bytes left, int byte) noexcept {
  return _mm512_cmpgt_epi8_mask(left.bytes, _mm512_set1_epi8(static_cast<char>(byte)));
}

class Window {
 public:
  explicit Window(const void* at) noexcept : bytes_(_mm512_loadu_si512(at)) {}

  template <typename Test>
  std::uint64_t mask(Test test) const noexcept {
    return test(Bytes{bytes_});
  }

  void store(void* to) const noexcept { _mm512_storeu_si512(to, bytes_); }

  __m512i bytes() const noexcept { return bytes_; }

 private:
  __m512i bytes_;
};

}  // namespace
}  // namespace text::avx512
