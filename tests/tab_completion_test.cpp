// Tests of console::press_tab and console::list_in_columns: what a Tab
// makes of the line, whatever the completer offers.
#include "console/tab_completion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct TabCase {
  std::string typed;
  std::vector<std::string> candidates;
  bool again;
  std::string line;
  bool lists;  // the candidates, as given, are listed
};

const TabCase tab_cases[] = {
    {"no", {}, false, "no", false},
    {"no", {}, true, "no", false},
    {"no", {"notatki.txt"}, false, "notatki.txt", false},
    {"tek", {"teksty/"}, false, "teksty/", false},
    // A unique candidate is the whole line, even one that does not start
    // with what was typed.
    {"zazolc", {"Zażółć"}, false, "Zażółć", false},
    {"notatki.txt", {"notatki.txt"}, true, "notatki.txt", false},
    // Several: their common prefix first, the list at the next Tab.
    {"no", {"notatki zimowe.txt", "notatki.txt"}, false, "notatki", false},
    {"no", {"notatki zimowe.txt", "notatki.txt"}, true, "notatki", false},
    {"notatki", {"notatki zimowe.txt", "notatki.txt"}, false, "notatki", false},
    {"notatki", {"notatki zimowe.txt", "notatki.txt"}, true, "notatki", true},
    {"", {"a.txt", "b.txt"}, true, "", true},
    // The prefix ends before a letter the candidates start differently:
    // "ż" and "ź" share their first byte, which alone is no character.
    {"Za", {"Zaż", "Zaź"}, false, "Za", false},
    {"Za", {"Zaż", "Zaź"}, true, "Za", true},
    {"Z", {"Zażółć", "Zażółty"}, false, "Zażół", false},
    {"Z", {"Zaż", "Zażółć"}, false, "Zaż", false},  // one candidate is the prefix
    {"a", {"aé", "aè", "aê"}, false, "a", false},
    {"a", {"a\xF0\x9F\x98\x80", "a\xF0\x9F\x98\x81"}, false, "a", false},  // four-byte characters
    // Candidates that do not extend the typed line leave it as it is.
    {"NOTATKI", {"notatki zimowe.txt", "notatki.txt"}, false, "NOTATKI", false},
    {"NOTATKI", {"notatki zimowe.txt", "notatki.txt"}, true, "NOTATKI", true},
    {"notatki.txt", {"notatki", "notatki.txt"}, true, "notatki.txt", true},
};

TEST(TabCompletionTest, CompletesOrLists) {
  for (const TabCase& row : tab_cases) {
    const console::TabOutcome outcome = console::press_tab(row.typed, row.candidates, row.again);
    EXPECT_EQ(outcome.line, row.line) << '"' << row.typed << "\" again " << row.again;
    EXPECT_EQ(outcome.listed, row.lists ? row.candidates : std::vector<std::string>{})
        << '"' << row.typed << "\" again " << row.again;
  }
}

struct ListingCase {
  std::vector<std::string> names;
  std::size_t width;
  std::string listing;
};

const ListingCase listing_cases[] = {
    {{}, 80, ""},
    {{"a.txt"}, 80, "a.txt\n"},
    // Down the columns first; each column as wide as its widest name and two;
    // a line as long as the console is wide would wrap.
    {{"a", "bb", "c", "d", "e"}, 10, "a   d\nbb  e\nc\n"},
    {{"a", "bb", "c", "d", "e"}, 11, "a   c   e\nbb  d\n"},
    // Polish letters take one column each, though two bytes.
    {{"żó", "b", "c"}, 80, "żó  b   c\n"},
    // Narrower than a name: one a line.
    {{"notatki.txt", "teksty/"}, 5, "notatki.txt\nteksty/\n"},
    {{"ab", "cd"}, 5, "ab\ncd\n"},  // "ab  cd" would fill the console line
    {{"ab", "cd"}, 7, "ab  cd\n"},
};

TEST(TabCompletionTest, ListsInColumns) {
  for (const ListingCase& row : listing_cases) {
    EXPECT_EQ(console::list_in_columns(row.names, row.width), row.listing) << "width " << row.width;
  }
}

struct ShownNameCase {
  std::string_view line;
  std::string_view separators;
  std::string_view shown;
};

const ShownNameCase shown_name_cases[] = {
    {"notatki.txt", "/", "notatki.txt"},
    {"teksty/wiersz.txt", "/", "wiersz.txt"},
    {"a/b/zielona łąka.txt", "/", "zielona łąka.txt"},
    // A folder keeps its separator, and is shown by its own name.
    {"teksty/", "/", "teksty/"},
    {"a/teksty/", "/", "teksty/"},
    {"/", "/", "/"},
    // A backslash separates only where the platform says so.
    {"teksty\\wiersz.txt", "/", "teksty\\wiersz.txt"},
    {"teksty\\wiersz.txt", "/\\", "wiersz.txt"},
    {"a/teksty\\", "/\\", "teksty\\"},
    {"a\\b/c.txt", "/\\", "c.txt"},
    {"", "/", ""},
};

TEST(TabCompletionTest, ShowsPathsByTheirLastPart) {
  for (const ShownNameCase& row : shown_name_cases) {
    EXPECT_EQ(console::shown_name(row.line, row.separators), row.shown) << row.line;
  }
}

}  // namespace

namespace {

// The listing's question and pager: which keys decide, and the texts.
TEST(ListingQuestion, KeysAndTexts) {
  for (const char32_t key : {U't', U'T', U'y', U'Y', U' '}) EXPECT_EQ(console::reply_to_question(key), console::Reply::yes);
  for (const char32_t key : {U'n', U'N', U'\x07', U'\x7f'}) EXPECT_EQ(console::reply_to_question(key), console::Reply::no);
  // Escape starts the arrows' sequences: it must not answer for them.
  for (const char32_t key : {U'\x1b', U'[', U'A', U'q', U'\r', U'ą'}) {
    EXPECT_EQ(console::reply_to_question(key), console::Reply::undecided);
  }
  EXPECT_EQ(console::pager_step(U' '), console::PagerStep::screenful);
  for (const char32_t key : {U'\r', U'\n', U't', U'y'}) EXPECT_EQ(console::pager_step(key), console::PagerStep::line);
  for (const char32_t key : {U'q', U'Q', U'n', U'\x07'}) EXPECT_EQ(console::pager_step(key), console::PagerStep::stop);
  EXPECT_EQ(console::pager_step(U'\x1b'), console::PagerStep::undecided);

  EXPECT_EQ(console::listing_question(316, false), "Wyświetlić wszystkie 316 możliwości? (t lub n)");
  EXPECT_EQ(console::listing_question(10000, true), "Możliwości jest więcej niż 10000. Wyświetlić 10000 z nich? (t lub n)");
  // A screen of 24 rows holds 23 lines of a listing and the prompt below.
  EXPECT_TRUE(console::fits_on_screen(23, 24));
  EXPECT_FALSE(console::fits_on_screen(24, 24));
  EXPECT_TRUE(console::fits_on_screen(1000, 0));
}

}  // namespace
