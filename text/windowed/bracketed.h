// This file defines the windowed bracketed form of the word list: the
// spaces and the bytes that may change, a window at a time, and short
// entries that go as they are copied with one 16-byte load and store.
#pragma once

#include "text/windowed/common.h"

#include "text/windowed/window.h"

namespace text::windowed {
namespace {

// list_form::may_change_bytes for a window, as bit masks. As signed bytes:
// the ASCII controls are 0..31, the continuation bytes 80..BF are
// -128..-65, and the leads C3..C5 are -61..-59.
template <typename Window>
std::uint64_t may_change(const Window& window) noexcept {
  return window.mask([](auto bytes) {
    const auto latin_letter_lead = (bytes > -62) & (bytes < -58);
    return ((bytes < 0x20) & ~((bytes < -64) | latin_letter_lead)) | (bytes == 0x7F) | (bytes == '\\') |
           (bytes == '\'');
  });
}

// Whether the bytes whose bits are set in `flagged`, in the window that
// starts at `window`, all start multi-byte characters that are printable.
bool all_printable(const char* window, std::uint64_t flagged) noexcept {
  for (; flagged != 0; flagged &= flagged - 1) {
    const char* const at = window + __builtin_ctzll(flagged);
    if (static_cast<unsigned char>(*at) < 0x80) return false;
    std::size_t length = 0;
    if (!is_printable(list_form::decode(at, length))) return false;
  }
  return true;
}

// A window at a time: the spaces and the bytes that may change, as bit
// masks; each space ends an entry, which is plain unless it had such a byte
// in an earlier window, or has one below the space in this one. The last
// 16 bytes are left to the scalar step, so that 16 bytes can be read from
// the start of any entry that ends in a window.
//
// The quick way writes an entry's closing apostrophe and separator
// together with the opening apostrophe of the next entry, in one store:
// `to` is where the entry's bytes go, right after an apostrophe that is
// already written. An entry that is not plain takes that apostrophe back
// and writes its own quotes.
template <typename Window>
void write_bracketed(std::string_view text, const TextSink& sink, std::size_t buffer_size) {
  list_form::ChunkWriter out(sink, buffer_size);
  out.put('[');
  const char* entry = bytes_of(text);
  const char* const end = entry + text.size();
  const char* scan = entry;  // the bytes before it have been looked at
  bool plain = true;         // whether all bytes of the entry looked at so far go as they are
  out.put('\'');
  char* to = out.cursor();
  const char* const limit = out.limit();
  for (; static_cast<std::size_t>(end - scan) >= window_size + 16; scan += window_size) {
    const Window window(scan);
    std::uint64_t spaces = spaces_of(window);
    std::uint64_t changing = may_change(window);
    if constexpr (requires { &Window::write_separated; }) {
      // A window that can turn its spaces into separators itself writes
      // every entry that ends in it at once, when all of them go as they
      // are and the buffer has room for the longest result and what the
      // window's stores write past it: the bytes of the entry it goes on
      // with, carried from earlier windows (a window at a time: the copy
      // of its last one, stored whole, is overwritten next), then its own.
      const auto carried = static_cast<std::size_t>(scan - entry);
      if (spaces != 0 && plain && (changing == 0 || all_printable(scan, changing)) &&
          static_cast<std::size_t>(limit - to) >= carried + 6 * window_size) {
        for (std::size_t copied = 0; copied < carried; copied += window_size) {
          Window(entry + copied).store(to + copied);
        }
        const auto last_space = static_cast<std::size_t>(63 - __builtin_clzll(spaces));
        to = window.write_separated(last_space + 1, spaces, to + carried);
        entry = scan + last_space + 1;
        continue;
      }
    }
    while (spaces != 0) {
      const std::uint64_t below_space = (spaces & (std::uint64_t{0} - spaces)) - 1;
      const char* const stop = scan + __builtin_ctzll(spaces);
      const auto size = static_cast<std::size_t>(stop - entry);
      // Most of the flagged characters of running text are printable
      // punctuation („ ” – …): an entry whose flagged bytes in this window
      // are all such is as plain as the rest.
      const std::uint64_t flagged = changing & below_space;
      const bool entry_plain = plain && (flagged == 0 || all_printable(scan, flagged));
      if (entry_plain && size <= 16 && limit - to >= 20) {
        // A short plain entry, the most common kind: its bytes are copied
        // with one 16-byte load and store, which the text and the buffer
        // have room for (what the store writes past the entry is
        // overwritten next).
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_loadu_si128(reinterpret_cast<const __m128i*>(entry)));
        std::memcpy(to + size, "', '", 4);
        to += size + 4;
      } else {
        out.set_cursor(to - 1);
        list_form::write_one(out, entry, stop, entry_plain);
        out.put(", '", 3);
        to = out.cursor();
      }
      changing &= ~below_space;
      spaces &= spaces - 1;
      entry = stop + 1;
      plain = true;
    }
    // What is left belongs to the entry that goes on into the next window.
    plain = plain && (changing == 0 || all_printable(scan, changing));
  }
  out.set_cursor(to - 1);
  scalar::write_entries_from(out, entry, scan, end, plain);
}

}  // namespace
}  // namespace text::windowed
