// This file implements the Tab rules of the prompts that complete: the
// common prefix of the candidates, and their listing in columns.
#include "console/tab_completion.h"

#include <algorithm>
#include <string>

#include "console/utf8_boundary.h"

namespace console {
namespace {

// The longest prefix that all candidates share, ended at a character's end:
// a prefix that stopped inside a Polish letter would put half of it on the
// line.
std::string_view common_prefix(const std::vector<std::string>& candidates) {
  // Precondition: `candidates` is not empty (press_tab calls this only with two or more). The
  // prefix views the first candidate and shrinks to the part each later candidate matches.
  std::string_view prefix = candidates.front();
  for (const std::string& candidate : candidates) {
    const auto [differs, ignored] = std::mismatch(prefix.begin(), prefix.end(), candidate.begin(), candidate.end());
    prefix = prefix.substr(0, static_cast<std::size_t>(differs - prefix.begin()));
  }
  // Cuts back to whole characters. For example, "ą" and "ć" share their first UTF-8 byte, so a
  // byte-wise prefix of one byte becomes an empty prefix.
  return prefix.substr(0, character_boundary(candidates.front(), prefix.size()));
}

std::size_t columns_of(std::string_view name) noexcept {
  // Counts one column per character, leaving out UTF-8 continuation bytes. So "łódź" is 4 columns,
  // not 7 bytes.
  return static_cast<std::size_t>(std::count_if(name.begin(), name.end(), [](char byte) { return !is_continuation(byte); }));
}

}  // namespace

TabOutcome press_tab(std::string_view typed, const std::vector<std::string>& candidates, bool again) {
  TabOutcome outcome{std::string(typed), {}};
  // With no candidates, the line stays as typed. With one candidate, that candidate replaces the
  // whole line.
  if (candidates.empty()) return outcome;
  if (candidates.size() == 1) {
    outcome.line = candidates.front();
    return outcome;
  }
  const std::string_view prefix = common_prefix(candidates);
  // The prefix replaces the line only if it extends what was typed. Otherwise only a repeated Tab
  // lists the candidates, and a first Tab leaves the line as it was.
  if (prefix.size() > typed.size() && prefix.starts_with(typed)) {
    outcome.line = prefix;
  } else if (again) {
    outcome.listed = candidates;
  }
  return outcome;
}

std::string list_in_columns(const std::vector<std::string>& names, std::size_t width) {
  if (names.empty()) return {};
  std::size_t widest = 0;
  for (const std::string& name : names) widest = std::max(widest, columns_of(name));
  const std::size_t cell = widest + 2;
  // The last column needs no gap after it.
  const std::size_t columns = std::max<std::size_t>(1, (width + 1) / cell);
  // Names run down the columns. Row r holds names r, r + rows, r + 2·rows and so on.
  const std::size_t rows = (names.size() + columns - 1) / columns;
  std::string listing;
  for (std::size_t row = 0; row < rows; ++row) {
    std::string line;
    for (std::size_t index = row; index < names.size(); index += rows) {
      // The padding follows the name to its left, so each column starts at a multiple of `cell`.
      if (index != row) line.append(cell - columns_of(names[index - rows]), ' ');
      line += names[index];
    }
    listing += line;
    listing += '\n';
  }
  return listing;
}

std::string_view shown_name(std::string_view line, std::string_view separators) noexcept {
  // A trailing separator is kept. So "a/b/" shows as "b/" and "a/b" shows as "b". A line with no
  // separator is returned whole.
  const bool folder = !line.empty() && separators.find(line.back()) != std::string_view::npos;
  const std::size_t separator = line.substr(0, folder ? line.size() - 1 : line.size()).find_last_of(separators);
  return separator == std::string_view::npos ? line : line.substr(separator + 1);
}

// Zero rows means no known height, which counts as fitting. Otherwise one row must stay free for
// the prompt.
bool fits_on_screen(std::size_t lines, std::size_t rows) noexcept { return rows == 0 || lines < rows; }

std::string listing_question(std::size_t count, bool more) {
  const std::string number = std::to_string(count);
  if (more) return "Możliwości jest więcej niż " + number + ". Wyświetlić " + number + " z nich? (t lub n)";
  return "Wyświetlić wszystkie " + number + " możliwości? (t lub n)";
}

namespace {

constexpr char32_t ctrl_g = 0x07;
constexpr char32_t delete_key = 0x7f;

}  // namespace

// Undecided keys make the caller keep waiting for another key.
Reply reply_to_question(char32_t key) noexcept {
  switch (key) {
    case U't': case U'T': case U'y': case U'Y': case U' ':
      return Reply::yes;
    case U'n': case U'N': case ctrl_g: case delete_key:
      return Reply::no;
    default:
      return Reply::undecided;
  }
}

// Space shows a screenful, Enter or a yes key shows one line, and q, n or Ctrl+G stops the
// listing.
PagerStep pager_step(char32_t key) noexcept {
  switch (key) {
    case U' ':
      return PagerStep::screenful;
    case U'\r': case U'\n': case U't': case U'T': case U'y': case U'Y':
      return PagerStep::line;
    case U'q': case U'Q': case U'n': case U'N': case ctrl_g:
      return PagerStep::stop;
    default:
      return PagerStep::undecided;
  }
}

}  // namespace console
