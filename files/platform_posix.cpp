// This file implements the platform's file operations on POSIX systems.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <string>

#include "files/platform.h"

namespace files::platform {

bool exists(std::string_view path) {
  const std::string terminated(path);
  struct stat status {};
  return ::stat(terminated.c_str(), &status) == 0;
}

int open_for_reading(std::string_view path) noexcept {
  try {
    const std::string terminated(path);
    return ::open(terminated.c_str(), O_RDONLY | O_CLOEXEC);
  } catch (...) {
    errno = ENOMEM;
    return -1;
  }
}

std::size_t regular_file_size(int descriptor) noexcept {
  struct stat status {};
  if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size <= 0) return 0;
  return static_cast<std::size_t>(status.st_size);
}

long long read_some(int descriptor, char* buffer, std::size_t size) noexcept {
  // One call reads at most 1 GiB, which every system accepts.
  return ::read(descriptor, buffer, std::min<std::size_t>(size, std::size_t{1} << 30));
}

int close_descriptor(int descriptor) noexcept { return ::close(descriptor); }

void prepare_buffer([[maybe_unused]] char* data, [[maybe_unused]] std::size_t size) noexcept {
#if defined(MADV_POPULATE_WRITE) || defined(MADV_HUGEPAGE)
  const long page_size = ::sysconf(_SC_PAGESIZE);
  if (page_size <= 0 || size < (std::size_t{1} << 20)) return;
  const auto page = static_cast<std::uintptr_t>(page_size);
  // Only whole pages inside the buffer.
  const auto begin = (reinterpret_cast<std::uintptr_t>(data) + page - 1) / page * page;
  const auto end = (reinterpret_cast<std::uintptr_t>(data) + size) / page * page;
  if (end <= begin) return;
#if defined(MADV_HUGEPAGE)
  // Huge pages, where the system offers them to whoever asks: one fault
  // and one release for every 2 MiB instead of for every 4 KiB, which for
  // a file of hundreds of MiB is most of what readying and returning the
  // memory costs. Only the parts of the buffer that cover whole huge pages
  // get them; a system that declines leaves the ordinary pages.
  ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#endif
#if defined(MADV_POPULATE_WRITE)
  ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
#endif
#endif
}

std::size_t drive_length(std::string_view) noexcept { return 0; }

const char* type_table_file() noexcept { return "/etc/mime.types"; }

}  // namespace files::platform
