// This file implements the way of a list entry that is not written as it
// is: the choice of its quotes and its escapes.
#include "text/list_form.h"

#include "text/printable.h"

namespace text::list_form {
namespace {

void write_escape(ChunkWriter& out, char32_t code_point) {
  static constexpr char hex_digits[] = "0123456789abcdef";
  char escape[10] = {'\\'};
  int digits = 0;
  if (code_point < 0x100) {
    escape[1] = 'x';
    digits = 2;
  } else if (code_point < 0x10000) {
    escape[1] = 'u';
    digits = 4;
  } else {
    escape[1] = 'U';
    digits = 8;
  }
  for (int k = 0; k < digits; ++k) {
    escape[2 + digits - 1 - k] = hex_digits[(code_point >> (4 * k)) & 0xF];
  }
  out.put(escape, static_cast<std::size_t>(2 + digits));
}

// The characters of an entry between its quotes, apostrophes as they are.
void write_inside(ChunkWriter& out, std::string_view entry) {
  const char* at = entry.data();
  const char* const end = at + entry.size();
  while (at < end) {
    // Copy the longest run that needs no change in one piece.
    const char* run_end = at;
    while (run_end < end) {
      const ByteKind kind = kind_of(*run_end);
      if (kind == ByteKind::plain) {
        ++run_end;
      } else if (kind == ByteKind::latin_letter_lead) {
        run_end += 2;
      } else {
        break;
      }
    }
    if (run_end != at) {
      out.put(at, static_cast<std::size_t>(run_end - at));
      at = run_end;
      continue;
    }
    switch (kind_of(*at)) {
      case ByteKind::backslash:
        out.put("\\\\", 2);
        ++at;
        break;
      case ByteKind::tab:
        out.put("\\t", 2);
        ++at;
        break;
      case ByteKind::control:
        write_escape(out, static_cast<unsigned char>(*at));
        ++at;
        break;
      default: {
        std::size_t length = 0;
        const char32_t code_point = decode(at, length);
        if (is_printable(code_point)) {
          out.put(at, length);
        } else {
          write_escape(out, code_point);
        }
        at += length;
        break;
      }
    }
  }
}

}  // namespace

// Quotation marks quote an entry that holds an apostrophe and no quotation
// mark; any other entry is quoted with apostrophes, and an apostrophe in it
// is written as \'.
// In the dialogue no entry holds a quotation mark: the cleaning deletes
// them before the list is made, so the branch for both quotes never runs
// there. It stays because the list's form is that of any list of entries,
// which the unit takes through its own interface and its tests give
// entries with both quotes; without the branch such an entry would be
// written in a form that does not read back as the entry.
void write_entry(ChunkWriter& out, std::string_view entry) {
  const bool has_apostrophe = entry.find('\'') != std::string_view::npos;
  if (!has_apostrophe || entry.find('"') == std::string_view::npos) {
    const char quote = has_apostrophe ? '"' : '\'';
    out.put(quote);
    write_inside(out, entry);
    out.put(quote);
    return;
  }
  out.put('\'');
  for (std::size_t apostrophe = entry.find('\''); apostrophe != std::string_view::npos;
       apostrophe = entry.find('\'')) {
    write_inside(out, entry.substr(0, apostrophe));
    out.put("\\'", 2);
    entry.remove_prefix(apostrophe + 1);
  }
  write_inside(out, entry);
  out.put('\'');
}

}  // namespace text::list_form
