// This file declares the implementations of the byte-level algorithms of
// text/: each has a plain one, always built, and may have a faster one for
// the processor, built where the compiler targets it. The program uses the
// fastest built; the tests and the fuzz targets run every one.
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
  Utf8Result (*decode_in_place)(std::string& bytes);
  void (*delete_characters)(std::string& text, const CharacterSet& set);
  SpaceFinder next_space;
  std::uint64_t (*count_equal)(std::string_view text, std::string_view word) noexcept;
  void (*write_bracketed)(std::string_view text, const TextSink& sink, std::size_t buffer_size);
};

// Every implementation built, the plain one first.
std::span<const Implementation> implementations() noexcept;

}  // namespace text
