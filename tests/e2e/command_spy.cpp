// This file is a library that the fault tests load into the program ahead
// of the C library (LD_PRELOAD). It stands in for `system`: it notes each
// command the program runs, one a line, in the file that
// LICZNIK_TEST_COMMAND_LOG names, and runs LICZNIK_TEST_COMMAND in its
// place when that is set, so that a test can make the start-up command
// print, fail, or end as an interrupt ends it.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

void note(const char* log, const char* command) {
  const int file = ::open(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (file < 0) return;
  std::size_t size = std::strlen(command);
  while (size != 0) {
    const ssize_t written = ::write(file, command, size);
    if (written <= 0) break;
    command += written;
    size -= static_cast<std::size_t>(written);
  }
  [[maybe_unused]] const ssize_t line_end = ::write(file, "\n", 1);
  ::close(file);
}

}  // namespace

extern "C" int system(const char* command) {
  using System = int (*)(const char*);
  const auto real_system = reinterpret_cast<System>(::dlsym(RTLD_NEXT, "system"));
  if (real_system == nullptr) return -1;
  if (command == nullptr) return real_system(command);
  if (const char* const log = std::getenv("LICZNIK_TEST_COMMAND_LOG"); log != nullptr) note(log, command);
  const char* const instead = std::getenv("LICZNIK_TEST_COMMAND");
  return real_system(instead != nullptr ? instead : command);
}
