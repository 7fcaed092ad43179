// This file implements the file selection phase.
#include "dialogue/file_selection.h"

#include <new>

#include "console/console.h"
#include "errors/error_text.h"
#include "errors/general_failure.h"
#include "files/content_type.h"
#include "files/file.h"
#include "files/name_completion.h"

namespace dialogue {
namespace {

constexpr std::string_view pytanieONazwe =
    "\n\nPodaj nazwę pliku tekstowego razem z rozszerzeniem (*.txt).\n"
    "Plik powinien znajdować się w tym samym folderze, co skrypt Pythona: ";
constexpr std::string_view naglowekBledu = "\n\n\x1b[1;37;41m BŁĄD: \x1b[0m";
constexpr std::string_view komunikatZlejNazwy =
    "\x1b[1;31;40mNazwa pliku lub ścieżka do niego są nieprawidłowe.\nSpróbuj jeszcze raz.\n\x1b[0m";
constexpr std::string_view komunikatZlejZawartosci =
    "\x1b[1;31;40mRozszerzenie pliku wskazuje, że jest to plik tekstowy...\n"
    "ale jego zawartość już nie! Wybierz inny plik.\x1b[0m";
constexpr std::string_view pytaniePoddania =
    "\x1b[1;33;40mCoś chyba nie za bardzo Ci to wychodzi.\n"
    "Przemyśl na spokojnie i spróbuj później.\n\nNaciśnik ENTER...\x1b[0m";

constexpr int limitProb = 3;

// A name passes when it names an existing entry whose content type,
// guessed from the name, is a text type.
bool czyTypTekstowy(const std::optional<std::string_view>& typPliku) {
  return typPliku.has_value() && typPliku->substr(0, 4) == "text";
}

bool czyNazwaPrzechodzi(std::string_view nazwa) {
  return files::exists(nazwa) && czyTypTekstowy(files::guess_type(nazwa));
}

// Tab at the file-name prompt offers the folders on the way and the names
// that would pass if typed whole, by the same test as a typed name.
const console::Completer uzupelnianieNazwy{
    [](std::string_view wpisane, console::Wanted) {
      files::NamesFound nazwy = files::complete_name(wpisane, czyNazwaPrzechodzi, console::listing_limit);
      return console::Offered{std::move(nazwy.names), nazwy.more};
    },
    true};

std::string opisPliku(const std::string& nazwa) { return "„" + nazwa + "”"; }

// Opens and reads the named file. Returns false when its content is not
// UTF-8; any other failure is one the dialogue does not handle.
bool wczytajPlik(StanDialogu& stan) {
  files::OpenResult otwarcie = files::open(stan.nazwaPlikuDoOtwarcia);
  if (!otwarcie.file.is_open()) {
    throw errors::GeneralFailure("nie można otworzyć pliku " + opisPliku(stan.nazwaPlikuDoOtwarcia) + ": " +
                                  errors::describe_error(otwarcie.error_number));
  }
  stan.otwartyPlik = std::move(otwarcie.file);
  files::ReadResult odczyt;
  try {
    odczyt = files::read(stan.otwartyPlik);
  } catch (const std::bad_alloc&) {
    // What was read is freed by now, so the diagnostic has room.
    throw errors::GeneralFailure("plik " + opisPliku(stan.nazwaPlikuDoOtwarcia) + " nie mieści się w pamięci");
  }
  switch (odczyt.failure) {
    case files::ReadFailure::none:
      stan.zdanie = std::move(odczyt.text);
      return true;
    case files::ReadFailure::not_utf8:
      // The file is of no further use; it is closed at once.
      files::close(stan.otwartyPlik);
      return false;
    case files::ReadFailure::system:
      break;
  }
  throw errors::GeneralFailure("nie można odczytać pliku " + opisPliku(stan.nazwaPlikuDoOtwarcia) + ": " +
                                errors::describe_error(odczyt.error_number));
}

}  // namespace

WynikWyboru wyborPliku(StanDialogu& stan) {
  while (!stan.czyWszystkoOK) {
    stan.nazwaPlikuDoOtwarcia = console::input(pytanieONazwe, uzupelnianieNazwy);
    stan.czyPlikIstnieje = files::exists(stan.nazwaPlikuDoOtwarcia);
    stan.typPliku = files::guess_type(stan.nazwaPlikuDoOtwarcia);
    if (stan.czyPlikIstnieje && czyTypTekstowy(stan.typPliku)) {
      if (wczytajPlik(stan)) {
        stan.czyWszystkoOK = true;
      } else {
        console::print(naglowekBledu);
        console::print(komunikatZlejZawartosci);
      }
    } else {
      console::print(naglowekBledu);
      console::print(komunikatZlejNazwy);
    }
    ++stan.licznikPetliWhile;
    if (!stan.czyWszystkoOK && stan.licznikPetliWhile >= limitProb) {
      console::input(pytaniePoddania);
      return WynikWyboru::poddanie;
    }
  }
  return WynikWyboru::plikWczytany;
}

}  // namespace dialogue
