#pragma once
// UTF-8 text counted in characters (code points), and its conversion to and
// from UTF-16 for hosts that speak it. Any bytes are accepted: a byte that
// starts no well-formed sequence counts as one character of its own and
// becomes U+FFFD when converted; so does an unpaired UTF-16 surrogate.
#include <cstddef>
#include <string>
#include <string_view>

namespace zavro {

std::size_t utf8Length(std::string_view text);
// `count` characters from character `start`, cut from the original bytes;
// positions past the end give less or nothing.
std::string utf8Substring(std::string_view text, std::size_t start, std::size_t count);

std::u16string utf8ToUtf16(std::string_view text);
std::string utf16ToUtf8(std::u16string_view text);

}  // namespace zavro
