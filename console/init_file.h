// This file declares the check of the line editor's init file for
// includes that lead back into a file being read, which the editor would
// follow until the run's stack is gone.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace console {

// The init file that the line editor reads: the one INPUTRC names when it
// names one, otherwise ~/.inputrc when it can be read, otherwise
// /etc/inputrc. `environment` answers for a variable, null when unset.
std::string init_file_name(const std::function<const char*(const char*)>& environment);

// An "$include" line that leads back into a file being read.
struct LoopingInclude {
  std::string file;      // the file that holds the line
  std::size_t line = 0;  // its number there, from 1
  std::string included;  // the file it names, already being read
};

// What reading `file` does with its settings: `setting` gets each line
// that is not an include, in order, with the lines of each included file
// in its place, as the editor reads them; an include that leads back into
// a file being read (or nests deeper than any sound set of files would)
// is left out and reported. Files that cannot be read give nothing, as
// for the editor.
std::vector<LoopingInclude> read_settings(const std::string& file, const std::function<void(const std::string& line)>& setting,
                                          const std::function<const char*(const char*)>& environment);

}  // namespace console
