// This file implements the scalar bracketed form of the word list: one byte
// at a time, each entry going the quick way unless one of its bytes may
// change.
#include "text/list_form.h"
#include "text/scalar/kernels.h"
#include "text/scalar/steps.h"

namespace text::scalar {

void write_entries_from(list_form::ChunkWriter& out, const char* entry, const char* scan, const char* end,
                        bool plain) {
  for (;; ++scan) {
    if (scan == end || *scan == ' ') {
      list_form::write_one(out, entry, scan, plain);
      if (scan == end) break;
      out.put(", ", 2);
      entry = scan + 1;
      plain = true;
    } else {
      plain = plain && !list_form::may_change_bytes[static_cast<unsigned char>(*scan)];
    }
  }
  out.put(']');
  out.flush();
}

void write_bracketed(std::string_view text, const TextSink& sink, std::size_t buffer_size) {
  list_form::ChunkWriter out(sink, buffer_size);
  out.put('[');
  const char* const start = bytes_of(text);
  write_entries_from(out, start, start, start + text.size(), true);
}

}  // namespace text::scalar
