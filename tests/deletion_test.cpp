// Tests of the deletion of a set of characters, run against every
// implementation.
#include "text/deletion.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "every_implementation.h"

namespace {

class DeleteCharactersTest : public EveryImplementation {
 protected:
  static std::string deleted(std::string text, const text::CharacterSet& set) {
    implementation().delete_characters(text, set);
    return text;
  }
};
INSTANTIATE_FOR_EVERY_IMPLEMENTATION(DeleteCharactersTest);

text::CharacterSet set_of(std::string_view characters) {
  text::CharacterSet set;
  for (const char character : characters) set.add(character);
  return set;
}

// The eight characters the dialogue deletes.
const text::CharacterSet eight = set_of(",\".?:\n()");

struct DeletionCase {
  const char* what;
  std::string text;
  std::string remains;
  text::CharacterSet set = eight;
};

const DeletionCase deletion_cases[] = {
    {.what = "sentence", .text = "Ala ma kota, a kot ma Alę.", .remains = "Ala ma kota a kot ma Alę"},
    {.what = "empty text", .text = "", .remains = ""},
    {.what = "each of the eight", .text = "(a,b\"c.d?e:f\ng)", .remains = "abcdefg"},
    {.what = "only the eight", .text = ",\".?:\n()", .remains = ""},
    {.what = "other punctuation stays", .text = ";!-'…„”\t\r", .remains = ";!-'…„”\t\r"},
    {.what = "letters around", .text = "zażółć, gęślą (jaźń)", .remains = "zażółć gęślą jaźń"},
    {.what = "NUL stays", .text = std::string("a\0.b", 4), .remains = std::string("a\0b", 3)},
    {.what = "one character", .text = "banana", .remains = "bnn", .set = set_of("a")},
    {.what = "no character", .text = "a, b.", .remains = "a, b.", .set = text::CharacterSet()},
    {.what = "a character added twice", .text = "a-b-c", .remains = "abc", .set = set_of("--")},
    {.what = "more than eight", .text = "(1, 2; 3!) - 4?", .remains = "", .set = set_of("(1, 2; 3!) - 4?")},
};

TEST_P(DeleteCharactersTest, DeletesTheCharactersOfTheSetAndOnlyThem) {
  for (const DeletionCase& test_case : deletion_cases) {
    SCOPED_TRACE(test_case.what);
    EXPECT_EQ(deleted(test_case.text, test_case.set), test_case.remains);
  }
}

// Exactly `length` bytes of text with none of the eight: Polish letters,
// ASCII letters and spaces, so that the letters sit at odd and even places.
std::string kept_run(std::size_t length) {
  static const char* const pieces[] = {"ą", "b", " ", "ż", "ó", "c", "ł", "d", "ę", " "};
  std::string run;
  for (std::size_t k = 0; run.size() < length; ++k) {
    const std::string piece = pieces[k % 10];
    run += length - run.size() < piece.size() ? std::string("x") : piece;
  }
  return run;
}

// Texts are looked at 64 bytes at a time, and differently before and after
// 64 bytes have been deleted; their last bytes one by one. A deleted
// character must go, and the rest move down right, wherever it stands and
// however much was deleted before it.
TEST_P(DeleteCharactersTest, DeletesAtEveryPlaceHoweverMuchWasDeletedBefore) {
  const std::size_t deleted_before_counts[] = {0, 1, 63, 64, 65, 130};
  const std::string deleted_pieces[] = {",", "\n", "()", ".\n\n", std::string(70, ':')};
  for (const std::size_t deleted_before : deleted_before_counts) {
    std::string text_before;
    std::string remains_before;
    for (std::size_t k = 0; k < deleted_before; ++k) {
      text_before += "a,";
      remains_before += "a";
    }
    for (const std::string& piece : deleted_pieces) {
      for (std::size_t place = 0; place <= 200; ++place) {
        SCOPED_TRACE(testing::Message() << '"' << piece.substr(0, 3) << "\" at " << place << " after "
                                        << deleted_before << " deleted");
        const std::string before = text_before + kept_run(place);
        const std::string after = kept_run(150);
        EXPECT_EQ(deleted(before + piece + after, eight), remains_before + kept_run(place) + after);
      }
    }
  }
}

// A set holds any number of characters, up to every ASCII one; some
// implementations compare each window with eight of them, another looks
// every byte up in a table by its low seven bits. A text of many windows
// has each character of the set between Polish letters, whose bytes
// 80..FF share their low seven bits with ASCII characters yet are never
// in a set.
TEST_P(DeleteCharactersTest, DeletesSetsOfAnySizeAndOnlyAscii) {
  std::string every_ascii;
  for (int byte = 0; byte < 0x80; ++byte) every_ascii += static_cast<char>(byte);
  struct SetCase {
    const char* what;
    std::string characters;
  };
  const SetCase set_cases[] = {
      {"one", "a"},
      {"the eight", ",\".?:\n()"},
      {"nine", ",\".?:\n()!"},
      {"sixteen", "0123456789;!-+=*"},
      {"every ASCII character", every_ascii},
  };
  const char* const letters[] = {"ą", "ż", "ó", "ł", "ę", "ń", "Ś", "ź"};
  for (const SetCase& set_case : set_cases) {
    SCOPED_TRACE(set_case.what);
    std::string text;
    std::string remains;
    for (std::size_t k = 0; k < 600; ++k) {
      text += letters[k % 8];
      remains += letters[k % 8];
      text += set_case.characters[k % set_case.characters.size()];
    }
    EXPECT_EQ(deleted(text, set_of(set_case.characters)), remains);
  }
}

}  // namespace
