#pragma once
// The checks every command makes before it opens a player's store. Opening
// a file that is no store makes the store set it aside, so a file named by
// mistake (a data file, a typo'd argument order) is refused before that and
// never moved; so is anything that is not a regular file (a folder, a FIFO
// that would block the tool for ever). An empty file is a new store.
#include <optional>
#include <string>

#include "engine/store/KeyValueStore.h"

namespace zavro::tool {

// The exit code of the refusal (named on stderr), or nothing when the
// command may go on; a missing file is refused unless it may be created.
std::optional<int> refuseStore(const std::string& path, bool mayCreate);

// Says on stderr that the store set a damaged file aside, when it did.
void reportSetAside(const stage::KeyValueStore& store);

}  // namespace zavro::tool
