// This file defines the scalar steps of the text algorithms: the scalar
// implementations are made of them, and the wider ones hand them whatever
// they do not take in whole windows (the last bytes of a text, and the
// cases that are rare in running text).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "text/deletion.h"
#include "text/list_form.h"
#include "text/utf8.h"

namespace text::scalar {

// The well-formed sequences are those of the Unicode Standard's table of
// well-formed UTF-8 byte sequences. The lead byte decides the length and the
// allowed range of the second byte; every later byte is 80..BF.
struct LeadRule {
  std::uint8_t length;       // 0 for a byte that never starts a sequence
  std::uint8_t second_low;   // allowed range of the second byte
  std::uint8_t second_high;
  Utf8Error below_second;    // what a second byte 80..second_low-1 means
  Utf8Error above_second;    // what a second byte second_high+1..BF means
};

inline LeadRule lead_rule(std::uint8_t lead) noexcept {
  constexpr auto bad = Utf8Error::bad_continuation;
  if (lead >= 0xC2 && lead <= 0xDF) return {2, 0x80, 0xBF, bad, bad};
  if (lead == 0xE0) return {3, 0xA0, 0xBF, Utf8Error::overlong, bad};
  if (lead == 0xED) return {3, 0x80, 0x9F, bad, Utf8Error::surrogate};
  if (lead >= 0xE1 && lead <= 0xEF) return {3, 0x80, 0xBF, bad, bad};
  if (lead == 0xF0) return {4, 0x90, 0xBF, Utf8Error::overlong, bad};
  if (lead >= 0xF1 && lead <= 0xF3) return {4, 0x80, 0xBF, bad, bad};
  if (lead == 0xF4) return {4, 0x80, 0x8F, bad, Utf8Error::too_large};
  return {0, 0, 0, bad, bad};
}

inline bool is_continuation(std::uint8_t byte) noexcept { return (byte & 0xC0) == 0x80; }

// Checks the multi-byte sequence that starts at `data[at]` (its lead is not
// ASCII) and returns its length, or 0 with `error` set.
inline std::size_t check_sequence(const std::uint8_t* data, std::size_t size, std::size_t at,
                                  Utf8Error& error) noexcept {
  const std::uint8_t lead = data[at];
  if (is_continuation(lead)) {
    error = Utf8Error::stray_continuation;
    return 0;
  }
  const LeadRule rule = lead_rule(lead);
  if (rule.length == 0) {
    error = Utf8Error::invalid_lead;
    return 0;
  }
  if (at + 1 >= size) {
    error = Utf8Error::truncated;
    return 0;
  }
  const std::uint8_t second = data[at + 1];
  if (!is_continuation(second)) {
    error = Utf8Error::bad_continuation;
    return 0;
  }
  if (second < rule.second_low) {
    error = rule.below_second;
    return 0;
  }
  if (second > rule.second_high) {
    error = rule.above_second;
    return 0;
  }
  for (std::size_t k = 2; k < rule.length; ++k) {
    if (at + k >= size) {
      error = Utf8Error::truncated;
      return 0;
    }
    if (!is_continuation(data[at + k])) {
      error = Utf8Error::bad_continuation;
      return 0;
    }
  }
  return rule.length;
}

// Takes one character or line end from `data[read]` to `data[write]`
// (write <= read): a CR, or a CR LF pair, becomes one LF; any other ASCII
// byte is copied; a multi-byte sequence is checked and copied. Returns false
// with `error` set when the sequence there is ill-formed.
inline bool take_one(std::uint8_t* data, std::size_t size, std::size_t& read, std::size_t& write,
                     Utf8Error& error) noexcept {
  const std::uint8_t byte = data[read];
  if (byte < 0x80) {
    if (byte == '\r') {
      // CR LF and a lone CR both end a line: each becomes one LF.
      data[write++] = '\n';
      read += (read + 1 < size && data[read + 1] == '\n') ? 2 : 1;
    } else {
      data[write++] = byte;
      ++read;
    }
    return true;
  }
  const std::size_t length = check_sequence(data, size, read, error);
  if (length == 0) return false;
  for (std::size_t k = 0; k < length; ++k) data[write + k] = data[read + k];
  read += length;
  write += length;
  return true;
}

// The longest character, and so how far past a place the bytes may decide
// what is there: a CR needs one more byte, a sequence up to three more.
inline constexpr std::size_t longest_sequence = 4;

// One pass over the `available` bytes of `data`, from `progress` on, that
// decodes them in place (decode_part): `skip(data, size, read, write)` may
// first take a run from `read` its own way, never past `size`, moving it to
// `write` and advancing both, and returns true when more may follow at
// once; what it leaves goes through take_one. Unless the bytes are
// complete, the pass stops before the last three, so that every character
// and line end it takes lies whole in what is there. The scalar decoding
// skips nothing. Always inlined: a wider implementation's decoding is
// compiled for its instruction set, and only once this loop is part of it
// can its `skip`, compiled for the same, be inlined in it rather than
// called for every window.
template <typename Skip>
[[gnu::always_inline]] inline Utf8Result decode_part_with(char* bytes, std::size_t available, bool complete,
                                                          Utf8Progress& progress, Skip skip) {
  auto* data = reinterpret_cast<std::uint8_t*>(bytes);
  const std::size_t held_back = longest_sequence - 1;
  const std::size_t stop = complete ? available : (available > held_back ? available - held_back : 0);
  std::size_t read = progress.read;
  std::size_t write = progress.write;
  Utf8Error error = Utf8Error::none;
  while (read < stop) {
    // A run the skip took may end past `stop`, before a character that
    // the bytes there do not yet decide.
    if (skip(data, available, read, write) || read >= stop) continue;
    if (!take_one(data, available, read, write, error)) return {error, read};
  }
  progress = {read, write};
  return {};
}

// decode_in_place made of `decode_part`, all the bytes in one part.
template <typename DecodePart>
Utf8Result decode_whole(std::string& bytes, DecodePart decode_part) {
  Utf8Progress progress;
  const Utf8Result result = decode_part(bytes.data(), bytes.size(), true, progress);
  if (result.ok()) bytes.resize(progress.write);
  return result;
}

// Deletes the characters of `set` from `data[read]` up to, not including,
// `data[end]`, moving what stays down to `data[write]` (write <= read). Each byte is
// copied, and kept by moving on past it unless it is one to delete.
// Returns where the next byte to keep goes.
inline std::size_t delete_from(char* data, std::size_t read, std::size_t end, std::size_t write,
                               const CharacterSet& set) noexcept {
  for (; read < end; ++read) {
    const char byte = data[read];
    data[write] = byte;
    write += set.contains(byte) ? 0U : 1U;
  }
  return write;
}

// The first space from `from` on, or `end` when there is none.
inline const char* find_space(const char* from, const char* end) noexcept {
  const void* space = std::memchr(from, ' ', static_cast<std::size_t>(end - from));
  return space != nullptr ? static_cast<const char*>(space) : end;
}

// Writes the entries of the list from the one that starts at `entry` to the
// end of the text, then the closing bracket, and sends the form's last
// piece on. The bytes of the first entry before `scan` have been looked at,
// and `plain` tells whether all of them go as they are.
void write_entries_from(list_form::ChunkWriter& out, const char* entry, const char* scan, const char* end,
                        bool plain);

}  // namespace text::scalar
