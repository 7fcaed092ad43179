// This file declares what every implementation of the bracketed form of the
// word list shares: the buffer the form is gathered in, the kinds of bytes
// an entry holds, and the way an entry that is not written as it is goes.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "text/word_list.h"

namespace text::list_form {

// Gathers the form in a buffer of its own so that the sink is called for
// large pieces only, however many entries the list has. A piece that does
// not fit is never cut: the buffer goes to the sink first, so that no
// piece the sink gets ends inside a character.
class ChunkWriter {
 public:
  ChunkWriter(const TextSink& sink, std::size_t capacity)
      : sink_(sink),
        capacity_(std::max(capacity, std::size_t{64})),
        buffer_(std::make_unique_for_overwrite<char[]>(capacity_)) {}
  ChunkWriter(const ChunkWriter&) = delete;
  ChunkWriter& operator=(const ChunkWriter&) = delete;
  ~ChunkWriter() = default;

  void put(char byte) {
    if (used_ == capacity_) flush();
    buffer_[used_++] = byte;
  }

  void put(const char* bytes, std::size_t size) {
    if (size > capacity_ - used_) {
      flush();
      if (size >= capacity_) {
        sink_(std::string_view(bytes, size));
        return;
      }
    }
    std::memcpy(buffer_.get() + used_, bytes, size);
    used_ += size;
  }

  void flush() {
    if (used_ != 0) sink_(std::string_view(buffer_.get(), used_));
    used_ = 0;
  }

  // Writes `size` bytes that need no change between apostrophes.
  void put_quoted(const char* bytes, std::size_t size) {
    put('\'');
    put(bytes, size);
    put('\'');
  }

  // For a loop that writes many small pieces itself: the place where the
  // next byte goes, and the end of the buffer. The loop keeps the place in
  // a local variable, which the compiler can hold in a register while bytes
  // are stored (a member could be changed by any byte store, as far as the
  // compiler knows), and hands it back before any other call.
  char* cursor() noexcept { return buffer_.get() + used_; }
  const char* limit() const noexcept { return buffer_.get() + capacity_; }
  void set_cursor(char* next) noexcept { used_ = static_cast<std::size_t>(next - buffer_.get()); }

 private:
  const TextSink& sink_;
  const std::size_t capacity_;
  const std::unique_ptr<char[]> buffer_;
  std::size_t used_ = 0;
};

// How a byte that starts a character is written when it is met inside an
// entry.
enum class ByteKind : std::uint8_t {
  plain,              // printable ASCII: written as it is
  backslash,          // written twice
  tab,                // written as \t
  control,            // other ASCII control: written as \xhh
  latin_letter_lead,  // C3..C5, lead of a two-byte letter (U+00C0..U+017F), all printable
  other,              // any other lead: decode and look the code point up
};

constexpr std::array<ByteKind, 256> make_byte_kinds() {
  std::array<ByteKind, 256> kinds{};
  for (std::size_t byte = 0; byte < 256; ++byte) {
    if (byte < 0x20 || byte == 0x7F) {
      kinds[byte] = ByteKind::control;
    } else if (byte < 0x80) {
      kinds[byte] = ByteKind::plain;
    } else if (byte >= 0xC3 && byte <= 0xC5) {
      kinds[byte] = ByteKind::latin_letter_lead;
    } else {
      kinds[byte] = ByteKind::other;
    }
  }
  kinds['\\'] = ByteKind::backslash;
  kinds['\t'] = ByteKind::tab;
  return kinds;
}

inline constexpr std::array<ByteKind, 256> byte_kinds = make_byte_kinds();

inline ByteKind kind_of(char byte) noexcept { return byte_kinds[static_cast<unsigned char>(byte)]; }

// The bytes that may make an entry go otherwise than as it is, between
// apostrophes: the apostrophe, which decides the quotes, and the lead bytes
// of whatever may be escaped. Continuation bytes 80..BF are not among them:
// they follow a lead, which is judged.
constexpr std::array<bool, 256> make_may_change() {
  std::array<bool, 256> may_change{};
  for (std::size_t byte = 0; byte < 256; ++byte) {
    const ByteKind kind = byte_kinds[byte];
    may_change[byte] =
        byte < 0x80 ? kind != ByteKind::plain : byte >= 0xC0 && kind != ByteKind::latin_letter_lead;
  }
  may_change['\''] = true;
  return may_change;
}

inline constexpr std::array<bool, 256> may_change_bytes = make_may_change();

// Decodes the character at `at`, which is valid UTF-8 with a non-ASCII lead,
// and tells its length in bytes.
inline char32_t decode(const char* at, std::size_t& length) noexcept {
  const auto byte = [at](std::size_t k) { return static_cast<char32_t>(static_cast<unsigned char>(at[k])); };
  const char32_t lead = byte(0);
  if (lead < 0xE0) {
    length = 2;
    return ((lead & 0x1F) << 6) | (byte(1) & 0x3F);
  }
  if (lead < 0xF0) {
    length = 3;
    return ((lead & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
  }
  length = 4;
  return ((lead & 0x07) << 18) | ((byte(1) & 0x3F) << 12) | ((byte(2) & 0x3F) << 6) | (byte(3) & 0x3F);
}

// Writes an entry with its quotes, escaping what needs it: the way of an
// entry with a byte of may_change_bytes in it.
void write_entry(ChunkWriter& out, std::string_view entry);

// Writes the entry from `start` to `stop`, the quick way when `plain` says
// that all its bytes go as they are, else through write_entry.
inline void write_one(ChunkWriter& out, const char* start, const char* stop, bool plain) {
  const auto size = static_cast<std::size_t>(stop - start);
  if (plain) {
    out.put_quoted(start, size);
  } else {
    write_entry(out, std::string_view(start, size));
  }
}

}  // namespace text::list_form
