// This file declares the few file operations that differ between the
// platforms. Names are UTF-8 inside the program; on Windows they become
// wide paths for the system. Each platform implements them in a unit of
// its own.
#pragma once

#include <cstddef>
#include <string_view>

namespace files::platform {

// Whether `path`, neither empty nor holding a NUL byte, names an existing
// file or directory; a device is neither. May throw for a name the system
// cannot take.
bool exists(std::string_view path);

// Opens `path`, neither empty nor holding a NUL byte, for reading: the
// descriptor, or -1 with errno set.
int open_for_reading(std::string_view path) noexcept;

// The size of the regular file open on `descriptor`, or 0 when it is not
// a regular file or the size is not known.
std::size_t regular_file_size(int descriptor) noexcept;

// Reads at most `size` bytes: how many, 0 at the end, or -1 with errno set.
long long read_some(int descriptor, char* buffer, std::size_t size) noexcept;

// Closes the descriptor: 0, or -1 with errno set.
int close_descriptor(int descriptor) noexcept;

// Readies the memory of a large buffer that is about to be filled. Where
// the system can, the buffer gets huge pages, and one call maps all of
// its pages at once, which is much cheaper than the fault that touching
// each page on its own would take; for a file of hundreds of MiB those
// faults, and giving the pages back, are a good part of the run.
// Elsewhere, or when the system declines, the pages come as they are
// touched, as they always do.
void prepare_buffer(char* data, std::size_t size) noexcept;

// The length of the drive that `typed` starts with ("C:" of "C:notatki"),
// or 0 where it starts with none or the platform has no drives.
std::size_t drive_length(std::string_view typed) noexcept;

// The platform's table of content types in the mime.types format, or null
// where the platform has none.
const char* type_table_file() noexcept;

}  // namespace files::platform
