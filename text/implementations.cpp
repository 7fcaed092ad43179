// This file lists the implementations of the text algorithms built, and
// chooses the one that the program uses: the widest that the processor
// runs, asked once, or the one that the build pins (LICZNIK_IMPLEMENTATION
// in CMake). The public functions of text/ go to it.
#include "text/implementations.h"

#include <array>

#include "text/scalar/kernels.h"

namespace text {

namespace scalar {
const Implementation implementation{
    .name = "scalar",
    .runs_here = []() noexcept { return true; },
    .decode_in_place = decode_in_place,
    .decode_part = decode_part,
    .delete_characters = delete_characters,
    .next_space = next_space,
    .count_equal = count_equal,
    .write_bracketed = write_bracketed,
};
}  // namespace scalar

namespace {

constexpr std::array built = {
    &scalar::implementation,
#if defined(LICZNIK_SSE2)
    &sse2::implementation,
#endif
#if defined(LICZNIK_AVX2)
    &avx2::implementation,
#endif
#if defined(LICZNIK_AVX512)
    &avx512::implementation,
#endif
};

const Implementation& choose() noexcept {
#if defined(LICZNIK_PINNED)
  // A pinned program runs its implementation whatever the processor:
  // where the processor lacks it, the program stops at its first wide
  // instruction rather than measure or test another one unnoticed.
  return LICZNIK_PINNED::implementation;
#else
  for (auto widest = built.rbegin(); widest != built.rend(); ++widest) {
    if ((*widest)->runs_here()) return **widest;
  }
  return scalar::implementation;
#endif
}

}  // namespace

std::span<const Implementation* const> implementations() noexcept { return built; }

const Implementation& chosen() noexcept {
  static const Implementation& once = choose();
  return once;
}

Utf8Result decode_in_place(std::string& bytes) { return chosen().decode_in_place(bytes); }

Utf8Result decode_part(char* data, std::size_t available, bool complete, Utf8Progress& progress) {
  return chosen().decode_part(data, available, complete, progress);
}

void delete_characters(std::string& text, const CharacterSet& set) { chosen().delete_characters(text, set); }

const char* next_space(SpaceScan& scan) noexcept { return chosen().next_space(scan); }

std::uint64_t count_equal(const WordList& list, std::string_view word) noexcept {
  return chosen().count_equal(list.text(), word);
}

void write_bracketed(const WordList& list, const TextSink& sink, std::size_t buffer_size) {
  chosen().write_bracketed(list.text(), sink, buffer_size);
}

}  // namespace text
