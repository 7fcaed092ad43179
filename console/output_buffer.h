// This file declares the output buffer behind `print`: the pieces printed
// are gathered into large writes, and no piece is ever cut between two
// writes, so that no write ends inside a character.
#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace console {

class OutputBuffer {
 public:
  // Writes all of `size` bytes from `data` to the stream, or throws.
  using Writer = std::function<void(const char* data, std::size_t size)>;

  OutputBuffer(Writer write, std::size_t capacity) : write_(std::move(write)), capacity_(capacity) {}

  // Adds a piece. One that does not fit sends the buffer on first; one of
  // half the buffer or more is sent straight from where it lies, after
  // what is buffered, as copying it would only cost time.
  void put(const char* data, std::size_t size) {
    if (size <= capacity_ - used_ && size < capacity_ / 2) {
      append(data, size);
      return;
    }
    put_large(data, size);
  }

  // Sends what is buffered on. The buffer counts as empty before the
  // write, so that a failed write is not tried again by a later flush on
  // the way out.
  void flush();

  std::size_t capacity() const noexcept { return capacity_; }

 private:
  void append(const char* data, std::size_t size);
  void put_large(const char* data, std::size_t size);

  Writer write_;
  const std::size_t capacity_;
  std::vector<char> storage_;  // allocated at the first piece
  std::size_t used_ = 0;
};

}  // namespace console
