// This file implements the dialogue driver: the console set-up, the three
// phases in order, and the only place that turns outcomes into exit codes.
#include "dialogue/driver.h"

#include <new>
#include <string>

#include "console/console.h"
#include "dialogue/file_selection.h"
#include "dialogue/state.h"
#include "dialogue/text_cleaning.h"
#include "dialogue/word_search.h"
#include "errors/general_failure.h"

namespace dialogue {
namespace {

constexpr int kodKonca = 0;
constexpr int kodBledu = 1;

// The dialogue's start-up step: the command interpreter, run once with a
// single space. Nothing comes of it but the wait for it; an interrupt that
// ends it ends the run.
void polecenieStartowe() { console::run_command(" "); }

// The state of the one dialogue of the run. It is made at the first call
// and never destroyed, nor is its memory given back: the cleaned text may
// have been handed to a pipe by reference (console::LastingText), and its
// bytes must stay as they are until the reader has taken them, which may
// be after the run has ended, on any of its ways out.
StanDialogu& stanDialogu() {
  static StanDialogu* const stan = new StanDialogu;
  return *stan;
}

int przebiegDialogu() {
  polecenieStartowe();
  StanDialogu& stan = stanDialogu();
  stan.czyWszystkoOK = false;
  stan.licznikPetliWhile = 0;
  if (wyborPliku(stan) == WynikWyboru::poddanie) {
    console::flush();
    return kodKonca;
  }
  czyszczenieTekstu(stan);
  wyszukiwanieWyrazu(stan);
  console::flush();
  return kodKonca;
}

}  // namespace

int uruchomDialog() {
  console::set_up_streams(kodBledu);
  try {
    return przebiegDialogu();
  } catch (const errors::GeneralFailure& blad) {
    console::report_failure(blad.what());
  } catch (const std::bad_alloc&) {
    console::report_failure("za mało pamięci");
  } catch (const std::exception& blad) {
    console::report_failure(std::string("nieoczekiwany błąd: ") + blad.what());
  }
  return kodBledu;
}

}  // namespace dialogue
