// This file declares the deletion of a set of characters from a text: the
// `replace` of each of them by nothing, done in place in one pass.
#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <string>

namespace text {

// Up to eight ASCII characters to delete. ASCII only, so that no byte of a
// multi-byte UTF-8 character is ever one of them and the text stays UTF-8.
class CharacterSet {
 public:
  static constexpr std::size_t capacity = 8;

  // Adds `character`, which must be ASCII, to a set that is not full yet.
  // A character already in the set is not added again.
  void add(char character) noexcept {
    assert(static_cast<unsigned char>(character) < 0x80);
    if (contains(character)) return;
    assert(size_ < capacity);
    members_[static_cast<unsigned char>(character)] = true;
    characters_[size_++] = character;
  }

  bool contains(char byte) const noexcept { return members_[static_cast<unsigned char>(byte)]; }

  // The characters in the order they were added.
  std::size_t size() const noexcept { return size_; }
  char operator[](std::size_t index) const noexcept { return characters_[index]; }

 private:
  std::array<char, capacity> characters_{};
  std::size_t size_ = 0;
  std::array<bool, 256> members_{};  // by byte value
};

// Deletes every character of `set` from `text`, which shrinks in place.
void delete_characters(std::string& text, const CharacterSet& set);

}  // namespace text
