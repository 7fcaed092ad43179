// A probe of the console that the program runs in, for the console tests
// under wine: reads one line with ReadConsoleW, as the program's line
// editor does, and prints the UTF-16 code units it got in hex, so that a
// test can tell what the console hands over for a key (Ctrl+Z, for one)
// apart from what the program makes of it.
#include <windows.h>

#include <cstdio>

int main() {
  // The keys are typed once this shows.
  std::printf("ready\n");
  std::fflush(stdout);
  wchar_t units[256];
  DWORD got = 0;
  if (::ReadConsoleW(::GetStdHandle(STD_INPUT_HANDLE), units, 256, &got, nullptr) == 0) {
    std::printf("ReadConsoleW failed: %lu\n", ::GetLastError());
    return 1;
  }
  std::printf("units:");
  for (DWORD index = 0; index < got; ++index) std::printf(" %04x", static_cast<unsigned>(units[index]));
  std::printf("\n");
  return 0;
}
