// This file implements the split of a prompt for a line editor.
#include "console/edited_prompt.h"

namespace console {
namespace {

// The length of the control sequence (ESC [ parameters, final byte) that
// starts at `at`, or 0 when none does.
std::size_t control_sequence_length(std::string_view text, std::size_t at) noexcept {
  if (at + 1 >= text.size() || text[at] != '\x1b' || text[at + 1] != '[') return 0;
  for (std::size_t next = at + 2; next < text.size(); ++next) {
    const auto byte = static_cast<unsigned char>(text[next]);
    if (byte >= 0x40 && byte <= 0x7E) return next + 1 - at;
    if (byte < 0x20 || byte > 0x3F) return 0;
  }
  return 0;
}

// The last colour sequence of `text` when it leaves a colour in force:
// empty when there is none, or when the last one resets the colours.
std::string_view colour_in_force(std::string_view text) noexcept {
  std::string_view last;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const std::size_t length = control_sequence_length(text, at);
    if (length != 0 && text[at + length - 1] == 'm') last = text.substr(at, length);
  }
  if (last == "\x1b[0m" || last == "\x1b[m") return {};
  return last;
}

}  // namespace

EditedPrompt split_for_editing(std::string_view prompt, char start_hidden, char end_hidden) {
  const std::size_t last_line_start = prompt.rfind('\n') + 1;  // 0 when there is no line feed
  EditedPrompt split{prompt.substr(0, last_line_start), {}};
  const std::string_view last_line = prompt.substr(last_line_start);
  const auto append_hidden = [&split, start_hidden, end_hidden](std::string_view sequence) {
    split.last_line += start_hidden;
    split.last_line += sequence;
    split.last_line += end_hidden;
  };
  if (const std::string_view colour = colour_in_force(split.earlier); !colour.empty()) append_hidden(colour);
  for (std::size_t at = 0; at < last_line.size();) {
    if (const std::size_t length = control_sequence_length(last_line, at); length != 0) {
      append_hidden(last_line.substr(at, length));
      at += length;
    } else {
      split.last_line += last_line[at];
      ++at;
    }
  }
  return split;
}

}  // namespace console
