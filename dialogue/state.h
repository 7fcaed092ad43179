// This file defines the dialogue state: the named values that the phases of
// the dialogue share for the whole run.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "files/file.h"
#include "text/word_list.h"

namespace dialogue {

struct StanDialogu {
  bool czyWszystkoOK = false;                  // a file has been read; ends file selection
  int licznikPetliWhile = 0;                   // file selection attempts made so far
  std::string nazwaPlikuDoOtwarcia;            // the name as typed in the current attempt
  bool czyPlikIstnieje = false;                // whether that name is an existing path
  std::optional<std::string_view> typPliku;    // content type guessed from that name
  files::OpenFile otwartyPlik;                 // open from file selection to the search's end
  std::string zdanie;                          // the file's text, later the cleaned text
  std::array<char, 8> elementyDoUsuniecia{};   // the characters removed from zdanie
  // The character in hand while the cleaning goes through
  // elementyDoUsuniecia. It is written and never read: the characters are
  // taken one at a time only to build the set, and the deletion removes all
  // of them in one pass over the text, so no single one is ever the one
  // being removed. It stays as the cleaning's name for the character in
  // hand, unlike kazdyWyraz below, for which there is no moment at all.
  char kazdyElement = '\0';
  text::WordList wyrazy;                       // the entries of the cleaned text, a view of zdanie
  std::string poszukiwanyWyraz;                // the word searched for
  std::uint64_t liczbaWystapien = 0;           // entries of wyrazy equal to poszukiwanyWyraz
  // No kazdyWyraz, the entry being compared: the count compares entries
  // inside text::count_equal, many of them at once, so that no single entry
  // is ever the one being compared.
};

}  // namespace dialogue
