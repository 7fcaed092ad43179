// This file declares how a prompt is handed to a line editor: its earlier
// lines are printed as they are, and only its last line, on which the
// answer is typed, belongs to the editor.
#pragma once

#include <string>
#include <string_view>

namespace console {

struct EditedPrompt {
  std::string_view earlier;  // every line before the last, with its line end; printed first
  std::string last_line;     // what the editor shows before the answer, its colour sequences marked
};

// Splits `prompt` at its last line feed. A line editor counts the columns
// of what it shows before the cursor, so each colour sequence of the last
// line stands between `start_hidden` and `end_hidden`, which tell it that
// the sequence takes no column. The colour still in force where the
// earlier lines end leads the last line, hidden too: the editor draws the
// line anew after a resize or a listing, and it must come back in the
// same colour.
EditedPrompt split_for_editing(std::string_view prompt, char start_hidden, char end_hidden);

}  // namespace console
