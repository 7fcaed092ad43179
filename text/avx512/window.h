// This file defines the AVX-512 window: 64 bytes in one register, whose
// comparisons give the bit masks themselves (AVX-512 BW), and which can
// write its bytes with each space widened into the separator of the list
// form (VBMI's byte permute, VBMI2's byte compress, BMI2's bit deposit).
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

  // The positions of the 64 from `at` at which the bytes of `word` stand;
  // reads the 64 bytes from `at` and as many more as the word has.
  static std::uint64_t places_of(const char* at, std::string_view word) noexcept {
    std::uint64_t places = ~std::uint64_t{0};
    for (std::size_t k = 0; k < word.size(); ++k) {
      places &= _mm512_cmpeq_epi8_mask(_mm512_loadu_si512(at + k), _mm512_set1_epi8(word[k]));
    }
    return places;
  }

  // Writes the first `count` bytes at `to`, each space of `spaces` as
  // "', '", and returns the end of what it wrote; it may write up to 64
  // bytes past that end.
  //
  // Sixteen bytes at a time, whose result fits one register: each byte is
  // given four places, itself (a space as the closing apostrophe) and the
  // rest of a separator, ", '". A byte keeps its first place, a space all
  // four, and compressing the kept places gives what is written.
  char* write_separated(std::size_t count, std::uint64_t spaces, char* to) const noexcept {
    constexpr std::uint64_t first_places = 0x1111111111111111;
    const __m512i quoted = _mm512_mask_mov_epi8(bytes_, spaces, _mm512_set1_epi8('\''));
    const __m512i separators = _mm512_set1_epi32(0x27202C00);  // each byte's place, then ", '"
    // Lane j takes byte j / 4 of the sixteen.
    const __m512i places_of_bytes = _mm512_set_epi32(0x0F0F0F0F, 0x0E0E0E0E, 0x0D0D0D0D, 0x0C0C0C0C, 0x0B0B0B0B,
                                                     0x0A0A0A0A, 0x09090909, 0x08080808, 0x07070707, 0x06060606,
                                                     0x05050505, 0x04040404, 0x03030303, 0x02020202, 0x01010101, 0);
    // All four sixteens, those past `count` taking nothing, so that the
    // loop has no branch to mispredict: a window's entries end anywhere.
    for (std::size_t start = 0; start < 64; start += 16) {
      const std::size_t left = count > start ? count - start : 0;
      const std::size_t taken = left < 16 ? left : 16;
      const std::uint64_t taken_places = _bzhi_u64(first_places, static_cast<unsigned>(4 * taken));
      const std::uint64_t space_places = _pdep_u64(spaces >> start, first_places) & taken_places;
      const std::uint64_t kept = taken_places | (space_places * 0xE);
      const __m512i from = _mm512_add_epi8(places_of_bytes, _mm512_set1_epi8(static_cast<char>(start)));
      const __m512i all_places = _mm512_mask_permutexvar_epi8(separators, first_places, from, quoted);
      _mm512_storeu_si512(to, _mm512_maskz_compress_epi8(kept, all_places));
      to += static_cast<std::size_t>(__builtin_popcountll(kept));
    }
    return to;
  }

 private:
  __m512i bytes_;
};

}  // namespace
}  // namespace text::avx512
