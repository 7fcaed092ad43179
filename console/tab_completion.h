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

}  // namespace console
