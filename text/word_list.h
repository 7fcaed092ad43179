// This file defines the word list: a text seen as its space-separated
// entries, the count of the entries equal to a word, and the bracketed form
// in which the list is printed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <string_view>

namespace text {

// Where a search for the spaces of a text stands, carried from one call of
// a space finder to the next. A finder may look at a block of bytes at a
// time and keep the spaces it found there for later calls.
struct SpaceScan {
  const char* scanned = nullptr;  // the bytes before it have been searched
  const char* end = nullptr;      // the end of the text
  const char* block = nullptr;    // where the bytes of `pending` start
  std::uint64_t pending = 0;      // spaces found there, not handed out yet, one bit each
};

// Hands out the next space of the scan, or its end when no space is left.
using SpaceFinder = const char* (*)(SpaceScan& scan) noexcept;

// The space finder of this build.
const char* next_space(SpaceScan& scan) noexcept;

// The bytes of a text, never a null pointer: a view of an empty text may
// have no data pointer, and a scan needs one to start from.
inline const char* bytes_of(std::string_view text) noexcept { return text.data() != nullptr ? text.data() : ""; }

// The entries of a text cut at every space U+0020 and only there: n spaces
// give n + 1 entries, empty ones included. The list copies nothing; it views
// the text it was made from, which must outlive it.
class WordList {
 public:
  class iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    using pointer = const std::string_view*;
    using reference = std::string_view;

    iterator() = default;

    std::string_view operator*() const noexcept {
      return {start_, static_cast<std::size_t>(stop_ - start_)};
    }
    iterator& operator++() noexcept {
      if (stop_ == scan_.end) {
        start_ = nullptr;  // past the last entry
        stop_ = nullptr;
      } else {
        start_ = stop_ + 1;
        stop_ = find_(scan_);
      }
      return *this;
    }
    iterator operator++(int) noexcept {
      iterator before = *this;
      ++*this;
      return before;
    }
    bool operator==(const iterator& other) const noexcept { return start_ == other.start_; }

   private:
    friend class WordList;
    iterator(const char* start, const char* text_end, SpaceFinder find) noexcept
        : start_(start), find_(find) {
      scan_.scanned = start;
      scan_.end = text_end;
      stop_ = find_(scan_);
    }

    const char* start_ = nullptr;  // first byte of the entry; null past the end
    const char* stop_ = nullptr;   // the space after it, or the end of the text
    SpaceFinder find_ = nullptr;
    SpaceScan scan_;
  };

  WordList() noexcept = default;
  // `find` is this build's space finder unless a test names another.
  explicit WordList(std::string_view text, SpaceFinder find = next_space) noexcept : text_(text), find_(find) {}

  // The first entry always exists, even in the empty text.
  iterator begin() const noexcept {
    const char* start = bytes_of(text_);
    return {start, start + text_.size(), find_};
  }
  iterator end() const noexcept { return {}; }

  std::string_view text() const noexcept { return text_; }

 private:
  std::string_view text_;
  SpaceFinder find_ = next_space;
};

// `split` of a text at " ": its word list.
inline WordList split(std::string_view text) noexcept { return WordList(text); }

// The number of entries of the list equal to `word`, byte for byte.
std::uint64_t count_equal(const WordList& list, std::string_view word) noexcept;

// Receives the bracketed form piece by piece, in order.
using TextSink = std::function<void(std::string_view)>;

// Writes the list as "[" + quoted entries separated by ", " + "]". An entry
// is quoted with apostrophes, or with quotation marks when it holds an
// apostrophe and no quotation mark; an apostrophe inside apostrophes is
// written as \'. Inside, a backslash is doubled, a tab is \t, and any other
// non-printable character is \xhh, \uhhhh or \Uhhhhhhhh (lower-case hex),
// by the size of its code point. The list's text must be valid UTF-8.
// The form is gathered in a buffer of `buffer_size` bytes, which the sink
// gets whenever it is full; an entry too long for it comes in pieces of
// its own. No piece ends inside a character.
void write_bracketed(const WordList& list, const TextSink& sink, std::size_t buffer_size = 64 * 1024);

// The bracketed form of a list as a writer of pieces, which calls the sink
// it is given with pieces of about the size asked for. The list must
// outlive it.
class BracketedForm {
 public:
  explicit BracketedForm(const WordList& list) noexcept : list_(list) {}
  void operator()(const TextSink& sink, std::size_t piece_size) const { write_bracketed(list_, sink, piece_size); }

 private:
  const WordList& list_;
};

}  // namespace text
