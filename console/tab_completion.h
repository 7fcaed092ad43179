// This file declares what a Tab does to the line being typed, apart from
// the screen: the completed line, and when to list the candidates.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace console {

struct TabOutcome {
  std::string line;                 // what the line becomes
  std::vector<std::string> listed;  // the candidates to list below it; empty for none
};

// A Tab pressed with `typed` on the line, the completer having offered
// `candidates` (whole lines). One candidate replaces the line. Several
// extend it to their longest common prefix, never cut inside a UTF-8
// character; when that adds nothing and `again` is set (this Tab follows
// one that left the line as it is now), they are listed instead. What was
// typed is never shortened, and nothing is appended.
TabOutcome press_tab(std::string_view typed, const std::vector<std::string>& candidates, bool again);

// The candidates laid out as a shell lists them: in columns down, then
// across, each column as wide as the widest name and two spaces, no line
// reaching `width` characters (the last cell of a full console line would
// wrap). Each line ends in "\n". A character counts one column.
std::string list_in_columns(const std::vector<std::string>& names, std::size_t width);

// A path as a listing shows it: by its last part, after the last of the
// platform's `separators`, as shells list file names; a folder keeps the
// separator it ends with.
std::string_view shown_name(std::string_view line, std::string_view separators) noexcept;

// Whether a listing of `lines` lines fits on a screen of `rows` rows and
// leaves a row for the prompt redrawn below it. A screen of unknown height
// (0 rows) takes any listing.
bool fits_on_screen(std::size_t lines, std::size_t rows) noexcept;

// The question asked before a listing that does not fit on the screen:
// how many candidates there are, or, when `more` is set, that there are
// more than `count` and only `count` of them would be listed.
std::string listing_question(std::size_t count, bool more);

// Shown below each screenful of a long listing, until a key is pressed.
inline constexpr std::string_view pager_prompt = "--Więcej--";

// A key pressed at the listing question: "t" (tak) or "y" and the space
// list, "n", Ctrl+G and Delete do not; any other key, Escape and the keys
// that send it first among them, asks again.
enum class Reply { yes, no, undecided };
Reply reply_to_question(char32_t key) noexcept;

// A key pressed at the pager: the space shows the next screenful, Enter
// ("t", "y") one more line, "q", "n" and Ctrl+G end the listing; any
// other key waits for another.
enum class PagerStep { screenful, line, stop, undecided };
PagerStep pager_step(char32_t key) noexcept;

}  // namespace console
