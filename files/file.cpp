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

// The file is read in parts of this size, and each is decoded right after
// its read, while it is still in the processor's cache: a large file read
// whole before the decoding would long have left it.
constexpr std::size_t part_size = std::size_t{256} << 10;

// Reads into `text` until the end of the file, growing the buffer when it
// is full, and after each read calls `arrived` with the number of bytes
// read so far. Returns 0 or the system's error number.
template <typename Arrived>
int read_to_end(int descriptor, std::string& text, Arrived arrived) {
  std::size_t filled = 0;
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
      arrived(filled);
      continue;
    }
    const long long got =
        platform::read_some(descriptor, text.data() + filled, std::min(text.size() - filled, part_size));
    if (got < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
    arrived(filled);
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
  // Each part is decoded as it comes, up to the first fault; the rest is
  // still read, so that a read error later in the file is what is told.
  text::Utf8Progress progress;
  const auto decode = [&result, &progress](std::size_t available, bool complete) {
    if (result.utf8.ok()) result.utf8 = text::decode_part(result.text.data(), available, complete, progress);
  };
  const int error_number =
      read_to_end(descriptor, result.text, [&decode](std::size_t filled) { decode(filled, false); });
  if (error_number != 0) {
    result.failure = ReadFailure::system;
    result.error_number = error_number;
    result.utf8 = text::Utf8Result();
    result.text = std::string();
    return result;
  }
  decode(result.text.size(), true);
  if (!result.utf8.ok()) {
    result.failure = ReadFailure::not_utf8;
    result.text = std::string();
    return result;
  }
  result.text.resize(progress.write);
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
