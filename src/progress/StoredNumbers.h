#pragma once
// StoredNumbers: the text forms of stored integers. An integer is its "%d"
// text; a list is each value's text followed by ":" ("1:2:"). Reading has
// atoi's rules (leading space and sign, digits up to the first other
// character, none gives 0), except that a value beyond int is clamped to
// the int limits rather than left undefined. A list is split at ":", empty
// fields are skipped and a last field without ":" counts.
#include <string>
#include <vector>

namespace zavro {

int intOfText(const std::string& text);
std::string textOfInt(int value);
// The same for times in seconds, which outgrow int in 2038: 64 bits, and
// for every value that fits an int the same text as textOfInt.
long longOfText(const std::string& text);
std::string textOfLong(long value);

std::vector<int> intListOfText(const std::string& text);
std::string textOfIntList(const std::vector<int>& values);

}  // namespace zavro
