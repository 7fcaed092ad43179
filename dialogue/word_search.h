// This file declares the word search phase: it counts the entries equal to
// the word the user names, reports the count, and waits for the last ENTER.
#pragma once

#include "console/console.h"
#include "dialogue/state.h"

namespace dialogue {

void wyszukiwanieWyrazu(StanDialogu& stan);

// What Tab offers at the search prompt: the entries of `stan.wyrazy`, two
// bounding ones for a first Tab, the listing for any other key.
console::Completer uzupelnianieWyrazu(const StanDialogu& stan);

}  // namespace dialogue
