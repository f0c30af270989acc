#pragma once
// Store files in the states that other programs and accidents leave them.
#include <string>

namespace zavro::test {

// `copy` (with its journal) becomes what a process killed in the middle of
// a write to the store `file` leaves: the file with the write half done and
// the journal that undoes it. `file` itself is left as it was.
void copyWithUnfinishedWrite(const std::string& file, const std::string& copy);

}  // namespace zavro::test
