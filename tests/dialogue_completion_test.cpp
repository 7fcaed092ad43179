// Tests of what the search prompt's completer asks of the word list for
// each kind of key: the first Tab only the two bounding entries, found
// without reading on, and any other key the listing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogue/state.h"
#include "dialogue/word_search.h"
#include "text/word_completion.h"

namespace {

TEST(SearchPromptCompleter, TheFirstTabStopsEarlyAndTheListingGathersAll) {
  dialogue::StanDialogu stan;
  stan.zdanie = "kot kos kura";
  for (int index = 0; index < 1000; ++index) stan.zdanie += " kolor" + std::to_string(index % 7);
  stan.wyrazy = text::split(stan.zdanie);
  const console::Completer completer = dialogue::uzupelnianieWyrazu(stan);
  EXPECT_FALSE(completer.paths);

  const console::Offered first = completer.offer("ko", console::Wanted::common_prefix);
  EXPECT_EQ(first.lines, (std::vector<std::string>{"kot", "kos"}));
  EXPECT_EQ(text::entries_visited(), 2U);  // the rest of the text is not read

  const console::Offered listed = completer.offer("ko", console::Wanted::listing);
  EXPECT_EQ(listed.lines, (std::vector<std::string>{"kolor0", "kolor1", "kolor2", "kolor3", "kolor4", "kolor5", "kolor6",
                                                    "kos", "kot"}));
  EXPECT_FALSE(listed.more);
}

}  // namespace
