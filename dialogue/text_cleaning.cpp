// This file implements the text cleaning phase.
#include "dialogue/text_cleaning.h"

#include "console/console.h"
#include "text/deletion.h"

namespace dialogue {
namespace {

constexpr std::string_view naglowekZdania =
    "\n\n\x1b[1;37;40mPrzeszukiwane zdanie po wyczyszczeniu: \x1b[0m\n\n\x1b[1;30;40m==================\n";
constexpr std::string_view naglowekListy =
    "\n\x1b[1;37;40mZdanie po transformacji na listę:\x1b[0m\n\n\x1b[1;30;40m==================\n";
constexpr std::string_view zamkniecie = "\n==================\n\n\x1b[0m";

}  // namespace

void czyszczenieTekstu(StanDialogu& stan) {
  stan.elementyDoUsuniecia = {',', '"', '.', '?', ':', '\n', '(', ')'};
  // `replace` of each character by nothing, all of them in one pass over
  // the text.
  text::CharacterSet doUsuniecia;
  for (const char kazdyElement : stan.elementyDoUsuniecia) {
    stan.kazdyElement = kazdyElement;
    doUsuniecia.add(kazdyElement);
  }
  text::delete_characters(stan.zdanie, doUsuniecia);
  // From here on the cleaned text stays as it is, and the state that holds
  // it lasts until the process ends (see the driver): it may go to a pipe
  // without being copied.
  console::print(naglowekZdania, console::LastingText{stan.zdanie}, zamkniecie);

  stan.wyrazy = text::split(stan.zdanie);
  console::print(naglowekListy, text::BracketedForm(stan.wyrazy), zamkniecie);
}

}  // namespace dialogue
