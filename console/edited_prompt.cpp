// This file implements the split of a prompt for a line editor.
#include "console/edited_prompt.h"

#include "console/colour_sequence.h"

namespace console {
namespace {

// The colour still in force at the end of `text`: none when its last colour
// sequence resets the colours.
std::string_view colour_in_force(std::string_view text) noexcept {
  const std::string_view last = last_colour(text);
  return is_colour_reset(last) ? std::string_view() : last;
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
