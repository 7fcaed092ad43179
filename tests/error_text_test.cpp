// Tests of errors::describe_error: the errors that a read or a write of
// the standard streams or of the file can meet are all told in Polish.
#include "errors/error_text.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace {

// What read and write return on the streams the program meets: files,
// devices, pipes, terminals and sockets, local or on a network.
const int read_and_write_errors[] = {
    EAGAIN,     EBADF,       EFBIG,        EINTR,        EINVAL,    EIO,          EISDIR,    ENOSPC,
    EPIPE,      EPERM,       EACCES,       ENXIO,        ENODEV,    ENOMEM,       EOVERFLOW, EROFS,
    ESPIPE,     ETXTBSY,     EDEADLK,      ENOLCK,       ENOTCONN,  EDESTADDRREQ, ENOTSOCK,  ECONNRESET,
    ECONNREFUSED, ECONNABORTED, ETIMEDOUT, EHOSTUNREACH, ENETDOWN,  ENETUNREACH,  ENETRESET, ENOBUFS,
    EMSGSIZE,   EOPNOTSUPP,
#if defined(EDQUOT)
    EDQUOT,
#endif
#if defined(ESTALE)
    ESTALE,
#endif
};

TEST(DescribeErrorTest, TellsEveryReadAndWriteErrorInPolish) {
  for (const int error_number : read_and_write_errors) {
    SCOPED_TRACE(error_number);
    const std::string text = errors::describe_error(error_number);
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(text.find("błąd systemu"), std::string::npos) << text;
  }
}

// The Polish text of each error, as the user reads it after "nie można
// odczytać pliku „x.txt”: ".
struct ErrorText {
  int error_number;
  std::string text;
};

const ErrorText error_texts[] = {
    {ENOENT, "nie ma takiego pliku ani katalogu"},
    {EISDIR, "to jest katalog, a nie plik"},
    {EACCES, "brak uprawnień"},
    {EPERM, "brak uprawnień"},
    {EIO, "błąd wejścia-wyjścia"},
    {ENOSPC, "brak miejsca na urządzeniu"},
    {EPIPE, "odbiorca potoku zakończył pracę"},
    {EBADF, "strumień jest zamknięty"},
    {ENOMEM, "za mało pamięci"},
    {ENAMETOOLONG, "za długa nazwa"},
    {ENOTDIR, "element ścieżki nie jest katalogiem"},
    {ELOOP, "za dużo dowiązań symbolicznych"},
    {EINVAL, "nieprawidłowy argument"},
    {EFBIG, "za duży plik"},
    {EOVERFLOW, "za duży plik"},
    {ENXIO, "brak urządzenia lub adresu"},
    {EAGAIN, "zasób chwilowo niedostępny"},
    {EINTR, "przerwane wywołanie systemowe"},
    {ENODEV, "brak takiego urządzenia"},
    {ETXTBSY, "plik jest w użyciu"},
    {EROFS, "system plików tylko do odczytu"},
    {ESPIPE, "niedozwolone przesunięcie w strumieniu"},
#if defined(EDQUOT)
    {EDQUOT, "przekroczony przydział miejsca na dysku"},
#endif
#if defined(ESTALE)
    {ESTALE, "nieaktualny uchwyt pliku sieciowego"},
#endif
    {EDEADLK, "plik jest zablokowany"},
    {ENOLCK, "brak wolnych blokad"},
    {ENOTCONN, "gniazdo nie jest połączone"},
    {EDESTADDRREQ, "gniazdo nie ma adresu docelowego"},
    {ENOTSOCK, "to nie jest gniazdo"},
    {ECONNRESET, "połączenie zerwane przez drugą stronę"},
    {ECONNREFUSED, "połączenie odrzucone"},
    {ECONNABORTED, "połączenie przerwane"},
    {ETIMEDOUT, "przekroczony czas oczekiwania"},
    {EHOSTUNREACH, "komputer docelowy jest nieosiągalny"},
    {ENETDOWN, "sieć nie działa"},
    {ENETUNREACH, "sieć jest nieosiągalna"},
    {ENETRESET, "sieć zerwała połączenie"},
    {ENOBUFS, "brak miejsca w buforach systemu"},
    {EMSGSIZE, "za długi komunikat"},
    {EOPNOTSUPP, "działanie nieobsługiwane"},
};

TEST(DescribeErrorTest, GivesEachErrorItsOwnText) {
  for (const ErrorText& row : error_texts) {
    SCOPED_TRACE(row.error_number);
    EXPECT_EQ(errors::describe_error(row.error_number), row.text);
  }
}

TEST(DescribeErrorTest, KeepsTheNumberOfAnErrorWithoutAText) {
  const std::string text = errors::describe_error(123456);
  EXPECT_EQ(text.rfind("błąd systemu 123456", 0), 0U) << text;
}

}  // namespace
