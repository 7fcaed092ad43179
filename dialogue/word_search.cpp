// This file implements the word search phase.
#include "dialogue/word_search.h"

#include <string>

#include "console/console.h"
#include "errors/error_text.h"
#include "errors/general_failure.h"
#include "text/word_completion.h"

namespace dialogue {
namespace {

constexpr std::string_view pytanieOWyraz = "Wpisz wyraz, który chcesz wyszukać: ";
constexpr std::string_view pytanieKoncowe = "Naciśnij ENTER, aby zamknąć...";

}  // namespace

// Tab offers the entries of the list, so that a word can be searched for
// exactly as it stands in the text. The first Tab of a prefix needs only
// two of them, found without going through the whole of a large text; a
// listing stops at its limit.
console::Completer uzupelnianieWyrazu(const StanDialogu& stan) {
  return {[&stan](std::string_view wpisane, console::Wanted potrzebne) {
    if (potrzebne == console::Wanted::common_prefix) {
      return console::Offered{text::bounding_entries(stan.wyrazy, wpisane), false};
    }
    text::EntriesFound wpisy = text::entries_beginning_with(stan.wyrazy, wpisane, console::listing_limit);
    return console::Offered{std::move(wpisy.entries), wpisy.more};
  }};
}

void wyszukiwanieWyrazu(StanDialogu& stan) {
  stan.poszukiwanyWyraz = console::input(pytanieOWyraz, uzupelnianieWyrazu(stan));

  // Equal texts are equal byte for byte in UTF-8; the count compares
  // lengths before any byte, and copies nothing.
  stan.liczbaWystapien = text::count_equal(stan.wyrazy, stan.poszukiwanyWyraz);

  console::print("\n\n\x1b[1;32;40mWyraz '" + stan.poszukiwanyWyraz + "' wystąpił w tekście " +
                 std::to_string(stan.liczbaWystapien) + " raz(y).\n\n\x1b[0m");

  if (const int blad = files::close(stan.otwartyPlik); blad != 0) {
    throw errors::GeneralFailure("nie można zamknąć pliku „" + stan.nazwaPlikuDoOtwarcia +
                                  "”: " + errors::describe_error(blad));
  }
  console::input(pytanieKoncowe);
}

}  // namespace dialogue
