// This file declares the SSE2 implementations of the text algorithms, 64
// bytes at a time, built where the compiler targets SSE2 (every x86-64).
// What they do not take in whole windows they hand to the plain steps.
#pragma once

#include "text/scalar/kernels.h"

namespace text::sse2 {

Utf8Result decode_in_place(std::string& bytes);
void delete_characters(std::string& text, const CharacterSet& set);
const char* next_space(SpaceScan& scan) noexcept;
std::uint64_t count_equal(std::string_view text, std::string_view word) noexcept;
void write_bracketed(std::string_view text, const TextSink& sink, std::size_t buffer_size);

}  // namespace text::sse2
