// This file declares the implementations of the byte-level algorithms of
// text/: the scalar one, always built, and on x86-64 the SSE2, AVX2 and
// AVX-512 ones. The program chooses one once, at start: the widest that the
// processor runs, unless the build pins one. The tests and the fuzz targets
// run every one that the processor runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "text/deletion.h"
#include "text/utf8.h"
#include "text/word_list.h"

namespace text {

// One implementation of every algorithm, each with the contract of the
// public function of the same name.
struct Implementation {
  std::string_view name;
  bool (*runs_here)() noexcept;  // whether this processor runs it
  Utf8Result (*decode_in_place)(std::string& bytes);
  Utf8Result (*decode_part)(char* data, std::size_t available, bool complete, Utf8Progress& progress);
  void (*delete_characters)(std::string& text, const CharacterSet& set);
  SpaceFinder next_space;
  std::uint64_t (*count_equal)(std::string_view text, std::string_view word) noexcept;
  void (*write_bracketed)(std::string_view text, const TextSink& sink, std::size_t buffer_size);
};

// Every implementation built, the scalar one first, then from the narrowest
// to the widest.
std::span<const Implementation* const> implementations() noexcept;

// The implementation that the program uses, chosen at the first call.
const Implementation& chosen() noexcept;

namespace scalar {
extern const Implementation implementation;
}
namespace sse2 {
extern const Implementation implementation;
}
namespace avx2 {
extern const Implementation implementation;
}
namespace avx512 {
extern const Implementation implementation;
}

}  // namespace text
