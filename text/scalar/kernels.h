// This file declares the scalar implementations of the text algorithms:
// byte by byte, for every processor, and the reference that the wider ones
// are tested against.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "text/deletion.h"
#include "text/utf8.h"
#include "text/word_list.h"

namespace text::scalar {

Utf8Result decode_in_place(std::string& bytes);
Utf8Result decode_part(char* data, std::size_t available, bool complete, Utf8Progress& progress);
void delete_characters(std::string& text, const CharacterSet& set);
const char* next_space(SpaceScan& scan) noexcept;
std::uint64_t count_equal(std::string_view text, std::string_view word) noexcept;
void write_bracketed(std::string_view text, const TextSink& sink, std::size_t buffer_size);

}  // namespace text::scalar
