// This file implements the console's line reading at a POSIX terminal built
// without a line editor: lines come as the terminal's own line discipline
// hands them over, like those of a pipe.
#include "console/platform.h"

namespace console::platform {

bool edits_lines() noexcept { return false; }

// Not called while edits_lines says no.
bool read_edited_line(std::string_view, const Completer&, std::string&) { return false; }

}  // namespace console::platform
