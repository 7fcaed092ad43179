// This file declares the deletion of a set of characters from a text: the
// `replace` of each of them by nothing, done in place in one pass.
#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <string>

namespace text {

// A set of ASCII characters to delete, of any size. ASCII only, so that no
// byte of a multi-byte UTF-8 character is ever one of them and the text
// stays UTF-8.
class CharacterSet {
 public:
  // Adds `character`, which must be ASCII. A character already in the set
  // is not added again, so that the set never holds more than the 128
  // ASCII characters; a byte that is not ASCII is never added (a debug
  // build stops at such a call).
  void add(char character) noexcept {
    const auto byte = static_cast<unsigned char>(character);
    assert(byte < 0x80);
    if (byte >= 0x80 || members_[byte]) return;
    members_[byte] = true;
    characters_[size_++] = character;
  }

  bool contains(char byte) const noexcept { return members_[static_cast<unsigned char>(byte)]; }

  // The characters in the order they were added.
  std::size_t size() const noexcept { return size_; }
  char operator[](std::size_t index) const noexcept { return characters_[index]; }

 private:
  std::array<char, 128> characters_{};
  std::size_t size_ = 0;
  std::array<bool, 256> members_{};  // by byte value
};

// Deletes every character of `set` from `text`, which shrinks in place.
void delete_characters(std::string& text, const CharacterSet& set);

}  // namespace text
