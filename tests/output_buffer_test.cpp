// Tests of console::OutputBuffer: pieces gathered into large writes, and no
// piece, so no character, cut between two writes (a Windows console turns
// each write into UTF-16 on its own).
#include "console/output_buffer.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace {

// The writes a buffer of `capacity` bytes makes of `pieces`, then a flush.
std::vector<std::string> writes_of(const std::vector<std::string>& pieces, std::size_t capacity) {
  std::vector<std::string> writes;
  console::OutputBuffer buffer([&writes](const char* data, std::size_t size) { writes.emplace_back(data, size); },
                               capacity);
  for (const std::string& piece : pieces) buffer.put(piece.data(), piece.size());
  buffer.flush();
  return writes;
}

struct WritesCase {
  const char* what;
  std::vector<std::string> pieces;
  std::vector<std::string> writes;
};

// A buffer of 32 bytes: pieces of 16 bytes or more go straight. In UTF-8,
// "zażółć" is 10 bytes, "gęślą" 8, "jaźń" and "ółć" 6, "źdźbło" 9.
const WritesCase writes_cases[] = {
    {.what = "small pieces gathered", .pieces = {"ab", "cd"}, .writes = {"abcd"}},
    {.what = "nothing", .pieces = {}, .writes = {}},
    {.what = "an empty piece", .pieces = {"", "a", ""}, .writes = {"a"}},
    {.what = "pieces filling the buffer exactly",
     .pieces = {"zażółć", "gęślą", "jaźń", "ółć", "ab"},
     .writes = {"zażółćgęśląjaźńółćab"}},
    {.what = "a piece that does not fit starts the next write",
     .pieces = {"zażółć", "gęślą", "jaźń", "ab", "źdźbło"},
     .writes = {"zażółćgęśląjaźńab", "źdźbło"}},
    {.what = "a piece of half the buffer or more goes straight, after what is buffered",
     .pieces = {"zażółć", "źdźbło źdźbło", "a"},
     .writes = {"zażółć", "źdźbło źdźbło", "a"}},
    {.what = "a piece larger than the buffer",
     .pieces = {"a", "źdźbło źdźbło źdźbło źdźbło"},
     .writes = {"a", "źdźbło źdźbło źdźbło źdźbło"}},
};

TEST(OutputBufferTest, GathersPiecesWithoutCuttingAny) {
  for (const WritesCase& test_case : writes_cases) {
    SCOPED_TRACE(test_case.what);
    EXPECT_EQ(writes_of(test_case.pieces, 32), test_case.writes);
  }
}

// Whatever the buffer's size and the pieces' sizes, each write starts and
// ends between two characters, and together they are the text.
TEST(OutputBufferTest, NoWriteCutsACharacter) {
  const std::string words[] = {"ą", "zażółć ", "\xF0\x9F\x98\x80", "gęślą jaźń", "a", "„tak” – ", "€"};
  std::vector<std::string> pieces;
  std::string text;
  for (std::size_t k = 0; k < 200; ++k) {
    pieces.push_back(words[k % 7]);
    text += pieces.back();
  }
  for (std::size_t capacity = 8; capacity <= 64; ++capacity) {
    SCOPED_TRACE("buffer of " + std::to_string(capacity) + " bytes");
    std::string joined;
    for (const std::string& write : writes_of(pieces, capacity)) {
      ASSERT_FALSE(write.empty());
      const auto first = static_cast<unsigned char>(write.front());
      EXPECT_NE(first & 0xC0, 0x80) << "a write starts inside a character: " << write;
      joined += write;
      EXPECT_EQ(text.compare(0, joined.size(), joined), 0);
      const bool at_character_start = joined.size() == text.size() ||
                                      (static_cast<unsigned char>(text[joined.size()]) & 0xC0) != 0x80;
      EXPECT_TRUE(at_character_start) << "a write ends inside a character: " << write;
    }
    EXPECT_EQ(joined, text);
  }
}

}  // namespace
