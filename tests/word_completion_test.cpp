// Tests of the completion of a word from the word list: the entries a Tab
// offers, and the two that are enough to extend the line.
#include "text/word_completion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct EntriesCase {
  std::string text;
  std::string typed;
  std::vector<std::string> entries;
};

const EntriesCase entries_cases[] = {
    {"Zażółć gęślą jaźń zażółć Zażółty Zażółć", "Zaż", {"Zażółty", "Zażółć"}},
    {"Zażółć gęślą jaźń zażółć Zażółty Zażółć", "zaż", {"zażółć"}},
    {"Zażółć gęślą jaźń zażółć Zażółty Zażółć", "ż", {}},  // inside words only
    {"Zażółć gęślą jaźń zażółć Zażółty Zażółć", "", {"Zażółty", "Zażółć", "gęślą", "jaźń", "zażółć"}},
    {"kot", "kot", {"kot"}},
    {"kot", "kotek", {}},
    {"kot pies", "t p", {}},  // no entry holds a space
    // Empty entries: at the start, between two spaces, at the end.
    {" kot  kot ", "", {"", "kot"}},
    {" kot  kot ", "k", {"kot"}},
    {"", "", {""}},
    {"", "a", {}},
    // The typed text found inside an entry first, then at one's start.
    {"akot kot", "kot", {"kot"}},
    {"kotkot kot", "kot", {"kot", "kotkot"}},
    // A run of one letter longer than what was typed, and what was typed
    // found only inside it.
    {"aaaaaaaa aaab", "aaa", {"aaaaaaaa", "aaab"}},
    {"baaaaaaaaa aab", "aaa", {}},
    // A NUL byte is a byte like any other here.
    {std::string("abc ab\0x abd", 12), "a", {"ab" + std::string(1, '\0') + "x", "abc", "abd"}},
    // Tabs and other white space stay inside entries.
    {"a\tb a\xc2\xa0" "b", "a", {"a\tb", "a\xc2\xa0" "b"}},
};

TEST(WordCompletionTest, OffersTheDistinctEntriesBeginningWithTheTypedText) {
  for (const EntriesCase& row : entries_cases) {
    EXPECT_EQ(text::entries_beginning_with(text::split(row.text), row.typed, 100).entries, row.entries)
        << '"' << row.text << "\" typed \"" << row.typed << '"';
  }
}

std::string common_prefix(const std::vector<std::string>& entries) {
  if (entries.empty()) return {};
  std::string prefix = entries.front();
  for (const std::string& entry : entries) {
    prefix.resize(static_cast<std::size_t>(std::mismatch(prefix.begin(), prefix.end(), entry.begin(), entry.end()).first -
                                           prefix.begin()));
  }
  return prefix;
}

// The few entries a first Tab needs stand for all of them: the same common
// prefix, and one entry exactly when there is one. Checked for every prefix
// of every entry of texts made to catch an early stop.
TEST(WordCompletionTest, BoundingEntriesShareWhatAllEntriesShare) {
  const std::string texts[] = {
      "Zażółć gęślą jaźń zażółć Zażółty Zażółć",
      "abcd abce abcd abd abcd",
      "abcd abcd abcd ab",
      "aaa aab aaa aac abb",
      "x x x x",
      " kot  kot ",
      "żółw żółć żółty",
  };
  for (const std::string& text : texts) {
    const text::WordList list = text::split(text);
    std::vector<std::string> typed_texts{""};
    for (const std::string_view entry : list) {
      for (std::size_t length = 1; length <= entry.size(); ++length) typed_texts.emplace_back(entry.substr(0, length));
    }
    for (const std::string& typed : typed_texts) {
      const std::vector<std::string> all = text::entries_beginning_with(list, typed, 100).entries;
      const std::vector<std::string> bounding = text::bounding_entries(list, typed);
      SCOPED_TRACE('"' + text + "\" typed \"" + typed + '"');
      EXPECT_EQ(bounding.size(), std::min<std::size_t>(all.size(), 2));
      EXPECT_EQ(common_prefix(bounding), common_prefix(all));
      for (const std::string& entry : bounding) EXPECT_NE(std::find(all.begin(), all.end(), entry), all.end()) << entry;
    }
  }
}

// A listing keeps the first `limit` distinct entries it meets and stops at
// the next distinct one, saying that there are more; entries met again
// before it do not count.
TEST(WordCompletionTest, ListingStopsAtItsLimit) {
  const text::WordList list = text::split("d c c d c b a a e");
  const text::EntriesFound two = text::entries_beginning_with(list, "", 2);
  EXPECT_EQ(two.entries, (std::vector<std::string>{"c", "d"}));
  EXPECT_TRUE(two.more);
  EXPECT_EQ(text::entries_visited(), 6U);  // d c c d c, then b: a third one
  const text::EntriesFound all = text::entries_beginning_with(list, "", 5);
  EXPECT_EQ(all.entries, (std::vector<std::string>{"a", "b", "c", "d", "e"}));
  EXPECT_FALSE(all.more);
  EXPECT_EQ(text::entries_visited(), 9U);
}

// The first Tab stops as soon as the common prefix is down to what was
// typed: on a large text, a short prefix reads only its first entries.
TEST(WordCompletionTest, FirstTabStopsOnceNothingMoreIsShared) {
  std::string text = "kot kos kura";
  for (int index = 0; index < 1000; ++index) text += " kolor";
  const text::WordList list = text::split(text);
  EXPECT_EQ(text::bounding_entries(list, "ko"), (std::vector<std::string>{"kot", "kos"}));
  EXPECT_EQ(text::entries_visited(), 2U);
  EXPECT_EQ(text::bounding_entries(list, "k"), (std::vector<std::string>{"kot", "kura"}));
  EXPECT_EQ(text::entries_visited(), 3U);
}

// A run of one entry repeated is passed over as a whole once it is seen
// twice, by the first Tab and by a listing alike, and what follows it
// still counts.
TEST(WordCompletionTest, ARunOfOneEntryIsPassedOver) {
  std::string text = "kot";
  for (int index = 0; index < 1000; ++index) text += " kolor";
  text += " kura kolor";
  const text::WordList list = text::split(text);
  EXPECT_EQ(text::bounding_entries(list, "k"), (std::vector<std::string>{"kot", "kura"}));
  EXPECT_EQ(text::entries_visited(), 4U);  // kot, kolor twice, kura
  const text::EntriesFound found = text::entries_beginning_with(list, "k", 10);
  EXPECT_EQ(found.entries, (std::vector<std::string>{"kolor", "kot", "kura"}));
  EXPECT_EQ(text::entries_visited(), 5U);
}

}  // namespace
