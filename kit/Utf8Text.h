#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kit {

/// Bytes of the UTF-8 character that starts at text[at] (1 to 4), or 1 where no valid one starts
/// there (a byte of an older program's Windows ANSI text counts as a character of its own).
std::size_t Utf8CharacterLength(std::string_view text, std::size_t at);

/// True when text is valid UTF-8 throughout (an empty text is).
bool IsValidUtf8(std::string_view text);

/// The longest start of text of whole characters that takes at most maxBytes bytes: what a field
/// of maxBytes bytes holds of it, never cut inside a character.
std::string WholeCharacters(std::string_view text, std::size_t maxBytes);

}  // namespace kit
