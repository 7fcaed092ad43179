// This file declares the completion of a typed file name: what Tab offers
// at the file-name prompt.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace files {

// The whole names that can follow from `typed`, the line typed so far being
// one name: the entries of the folder it names up to its last separator
// (the current folder when it has none) whose names begin with the rest,
// byte for byte. Only what can lead to a usable file is offered: folders,
// each ending in "/", and the names that `usable` accepts, as the caller
// would accept them typed whole. The typed part is kept exactly as typed;
// nothing is quoted or appended. Sorted by byte value; empty when nothing
// fits or the folder cannot be read. At most `limit` names, the first ones
// the folder lists, with `more` set when there are others.
struct NamesFound {
  std::vector<std::string> names;
  bool more = false;
};
using NameTest = std::function<bool(std::string_view name)>;
NamesFound complete_name(std::string_view typed, const NameTest& usable, std::size_t limit);

}  // namespace files
