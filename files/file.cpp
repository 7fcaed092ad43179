// This file implements the file operations of the dialogue.
#include "files/file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "files/platform.h"

namespace files {
namespace {

bool holds_nul(std::string_view path) noexcept { return path.find('\0') != std::string_view::npos; }

// Reads into `text` from `filled` on until the end of the file, growing the
// buffer when it is full. Returns 0 or the system's error number.
int read_to_end(int descriptor, std::string& text, std::size_t filled) {
  // On the heap, and only when needed: a small stack (ulimit -s) must do.
  std::string probe;
  for (;;) {
    if (filled == text.size()) {
      // Either the size was not known, or the file grew: a small probe
      // tells which without doubling a buffer that is already right.
      if (probe.empty()) probe.resize(64 * 1024);
      const long long got = platform::read_some(descriptor, probe.data(), probe.size());
      if (got < 0) {
        if (errno == EINTR) continue;
        return errno;
      }
      if (got == 0) break;
      text.resize(std::max(text.size() * 2, text.size() + probe.size()));
      std::memcpy(text.data() + filled, probe.data(), static_cast<std::size_t>(got));
      filled += static_cast<std::size_t>(got);
      continue;
    }
    const long long got = platform::read_some(descriptor, text.data() + filled, text.size() - filled);
    if (got < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
  }
  text.resize(filled);
  return 0;
}

}  // namespace

OpenFile::OpenFile(OpenFile&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}

OpenFile& OpenFile::operator=(OpenFile&& other) noexcept {
  if (this != &other) {
    close(*this);
    descriptor_ = std::exchange(other.descriptor_, -1);
  }
  return *this;
}

OpenFile::~OpenFile() { close(*this); }

bool exists(std::string_view path) noexcept {
  if (path.empty() || holds_nul(path)) return false;
  try {
    return platform::exists(path);
  } catch (...) {
    return false;
  }
}

OpenResult open(std::string_view path) {
  OpenResult result;
  if (path.empty() || holds_nul(path)) {
    result.error_number = ENOENT;
    return result;
  }
  const int descriptor = platform::open_for_reading(path);
  if (descriptor < 0) {
    result.error_number = errno;
    return result;
  }
  result.file.descriptor_ = descriptor;
  return result;
}

ReadResult read(OpenFile& file) {
  ReadResult result;
  const int descriptor = file.descriptor_;
  if (descriptor < 0) {
    result.failure = ReadFailure::system;
    result.error_number = EBADF;
    return result;
  }
  if (const std::size_t size = platform::regular_file_size(descriptor); size != 0) {
    result.text.reserve(size);
    platform::prepare_buffer(result.text.data(), size);
    result.text.resize(size);
  }
  const int error_number = read_to_end(descriptor, result.text, 0);
  if (error_number != 0) {
    result.failure = ReadFailure::system;
    result.error_number = error_number;
    result.text = std::string();
    return result;
  }
  result.utf8 = text::decode_in_place(result.text);
  if (!result.utf8.ok()) {
    result.failure = ReadFailure::not_utf8;
    result.text = std::string();
  }
  return result;
}

int close(OpenFile& file) noexcept {
  int& descriptor = file.descriptor_;
  if (descriptor < 0) return 0;
  const int result = platform::close_descriptor(descriptor);
  descriptor = -1;
  return result == 0 ? 0 : errno;
}

}  // namespace files
