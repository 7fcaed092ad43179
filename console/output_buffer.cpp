// This file implements the output buffer behind `print`.
#include "console/output_buffer.h"

#include <cstring>

namespace console {

void OutputBuffer::append(const char* data, std::size_t size) {
  // Storage is sized to the full capacity at the first piece only; callers have already checked
  // that the piece fits in the room left.
  if (storage_.empty()) storage_.resize(capacity_);
  std::memcpy(storage_.data() + used_, data, size);
  used_ += size;
}

void OutputBuffer::flush() {
  const std::size_t size = used_;
  used_ = 0;
  if (size != 0) write_(storage_.data(), size);
}

void OutputBuffer::put_large(const char* data, std::size_t size) {
  flush();
  // After the flush the buffer is empty, so with capacity 4096 a piece of 2047 bytes or fewer
  // always fits.
  if (size >= capacity_ / 2) {
    write_(data, size);
  } else {
    append(data, size);
  }
}

}  // namespace console
