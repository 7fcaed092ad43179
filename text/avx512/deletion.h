// This file defines the AVX-512 deletion of a set of characters: a window
// at a time, the bytes to delete found by one table lookup and the rest
// packed together by one byte-compress instruction (VBMI2).
#pragma once

#include <immintrin.h>

#include "text/windowed/common.h"

namespace text::avx512 {
namespace {

// The bytes of `bytes` that are characters of the set: `low` and `high`
// hold FF for each ASCII character of the set (00..3F and 40..7F), and a
// byte's low seven bits pick its entry. Bytes 80..FF are never in a set.
__mmask64 members(__m512i bytes, __m512i low, __m512i high) noexcept {
  const __m512i looked_up = _mm512_permutex2var_epi8(low, bytes, high);
  const __mmask64 ascii = ~_mm512_movepi8_mask(bytes);
  return _mm512_mask_test_epi8_mask(ascii, looked_up, looked_up);
}

// Works for a set of any size. Each window's kept bytes are stored
// together, a whole window at a time, where the kept text has got to:
// that is never past where the window was read from, so the store writes
// only over bytes already read. Until something is deleted, the text stays
// as it is. The last bytes go by masked loads and stores, which touch no
// byte past the text.
void delete_characters(std::string& text, const CharacterSet& set) {
  if (set.size() == 0) return;
  char table[128];
  for (std::size_t byte = 0; byte < 128; ++byte) table[byte] = set.contains(static_cast<char>(byte)) ? -1 : 0;
  const __m512i low = _mm512_loadu_si512(table);
  const __m512i high = _mm512_loadu_si512(table + 64);
  char* const data = text.data();
  const std::size_t size = text.size();
  std::size_t read = 0;
  std::size_t write = 0;
  for (; size - read >= 64; read += 64) {
    const __m512i bytes = _mm512_loadu_si512(data + read);
    const std::uint64_t kept = ~static_cast<std::uint64_t>(members(bytes, low, high));
    if (kept == ~std::uint64_t{0} && write == read) {
      write += 64;
      continue;
    }
    _mm512_storeu_si512(data + write, _mm512_maskz_compress_epi8(kept, bytes));
    write += static_cast<std::size_t>(__builtin_popcountll(kept));
  }
  const std::size_t rest = size - read;
  if (rest != 0) {
    const std::uint64_t in_text = (std::uint64_t{1} << rest) - 1;
    const __m512i bytes = _mm512_maskz_loadu_epi8(in_text, data + read);
    const std::uint64_t kept = in_text & ~static_cast<std::uint64_t>(members(bytes, low, high));
    const auto kept_count = static_cast<unsigned>(__builtin_popcountll(kept));  // below 64, as `rest` is
    _mm512_mask_storeu_epi8(data + write, (std::uint64_t{1} << kept_count) - 1, _mm512_maskz_compress_epi8(kept, bytes));
    write += kept_count;
  }
  text.resize(write);
}

}  // namespace
}  // namespace text::avx512
