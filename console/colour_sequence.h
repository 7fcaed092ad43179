// This file defines how the console reads the control sequences in the
// dialogue's texts (ESC [, parameters, a final byte), and which of them set
// a colour: the one reading of them for the output and the line editor.
#pragma once

#include <cstddef>
#include <string_view>

namespace console {

// The length of the control sequence that starts at `at`, or 0 when none
// does: ESC [, parameter and intermediate bytes (20..3F), and a final byte
// (40..7E), all within `text`.
constexpr std::size_t control_sequence_length(std::string_view text, std::size_t at) noexcept {
  if (at + 1 >= text.size() || text[at] != '\x1b' || text[at + 1] != '[') return 0;
  for (std::size_t next = at + 2; next < text.size(); ++next) {
    const auto byte = static_cast<unsigned char>(text[next]);
    if (byte >= 0x40 && byte <= 0x7E) return next + 1 - at;
    if (byte < 0x20 || byte > 0x3F) return 0;
  }
  return 0;
}

// The last whole colour sequence (a control sequence ending in m) of
// `text`, or nothing. It is searched for from the end, so that the cost
// is that of the text after it.
constexpr std::string_view last_colour(std::string_view text) noexcept {
  for (std::size_t end = text.size(); end != 0;) {
    const std::size_t start = text.rfind('\x1b', end - 1);
    if (start == std::string_view::npos) break;
    const std::size_t length = control_sequence_length(text, start);
    if (length != 0 && text[start + length - 1] == 'm') return text.substr(start, length);
    end = start;
  }
  return {};
}

// Whether the colour sequence puts back the terminal's own colours.
constexpr bool is_colour_reset(std::string_view sequence) noexcept {
  return sequence == "\x1b[0m" || sequence == "\x1b[m";
}

}  // namespace console
