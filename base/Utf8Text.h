#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// UTF-8 as every layer counts it: the kit's fields, the table names of a data object and the
// names the run makes all cut and measure text by these, so that a name is never cut inside a
// letter. Only the standard library, so that the model may use it as the kit does.

namespace base {

namespace detail {

inline bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The bytes a lead byte announces, 0 for a byte that leads no character.
inline std::size_t AnnouncedLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead < 0xE0) return 2;
    if (lead >= 0xE0 && lead < 0xF0) return 3;
    if (lead >= 0xF0 && lead < 0xF5) return 4;
    return 0;
}

// The second byte's range that makes a sequence neither overlong, a surrogate nor past U+10FFFF.
inline bool SecondByteFits(unsigned char lead, unsigned char second) {
    switch (lead) {
        case 0xE0:
            return second >= 0xA0;
        case 0xED:
            return second < 0xA0;
        case 0xF0:
            return second >= 0x90;
        case 0xF4:
            return second < 0x90;
        default:
            return true;
    }
}

// Bytes of the valid character at text[at], 0 where none starts there.
inline std::size_t ValidLength(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = AnnouncedLength(lead);
    if (length <= 1 || at + length > text.size()) return length == 1 ? 1 : 0;
    if (!SecondByteFits(lead, static_cast<unsigned char>(text[at + 1]))) return 0;
    for (std::size_t k = 1; k < length; ++k)
        if (!IsContinuation(static_cast<unsigned char>(text[at + k]))) return 0;
    return length;
}

}  // namespace detail

/// Bytes of the UTF-8 character that starts at text[at] (1 to 4), or 1 where no valid one starts
/// there (a byte of an older program's Windows ANSI text counts as a character of its own).
inline std::size_t Utf8CharacterLength(std::string_view text, std::size_t at) {
    const std::size_t length = detail::ValidLength(text, at);
    return length == 0 ? 1 : length;
}

/// Stands for a byte that starts no valid character, decoded as a character of its own.
constexpr char32_t kReplacementCharacter = 0xFFFD;

/// One character of a UTF-8 text: its code point and its bytes (1 to 4).
struct Utf8Character {
    char32_t codePoint = kReplacementCharacter;
    std::size_t length = 1;
};

/// The character that starts at text[at], counted as Utf8CharacterLength counts it: a byte that
/// starts no valid character is one character, kReplacementCharacter.
inline Utf8Character DecodeUtf8Character(std::string_view text, std::size_t at) {
    const std::size_t length = detail::ValidLength(text, at);
    if (length == 0) return {};
    static constexpr unsigned char kLeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    char32_t codePoint = static_cast<unsigned char>(text[at]) & kLeadBits[length];
    for (std::size_t k = 1; k < length; ++k)
        codePoint = (codePoint << 6) | (static_cast<unsigned char>(text[at + k]) & 0x3F);
    return {codePoint, length};
}

/// Characters of text, as Utf8CharacterLength counts them: the cells a fixed-pitch screen gives it.
inline std::size_t Utf8CharacterCount(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); at += Utf8CharacterLength(text, at)) ++count;
    return count;
}

/// True when text is valid UTF-8 throughout (an empty text is).
inline bool IsValidUtf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = detail::ValidLength(text, at);
        if (length == 0) return false;
        at += length;
    }
    return true;
}

/// The longest start of text of whole characters that takes at most maxBytes bytes: what a field
/// of maxBytes bytes holds of it, never cut inside a character.
inline std::string WholeCharacters(std::string_view text, std::size_t maxBytes) {
    std::size_t end = 0;
    while (end < text.size()) {
        const std::size_t length = Utf8CharacterLength(text, end);
        if (end + length > maxBytes) break;
        end += length;
    }
    return std::string(text.substr(0, end));
}

/// The byte offset at which character number characters (from 0) of text starts; text.size()
/// when text holds no more.
inline std::size_t CharacterOffset(std::string_view text, std::size_t characters) {
    std::size_t at = 0;
    for (; at < text.size() && characters > 0; --characters) at += Utf8CharacterLength(text, at);
    return at;
}

/// At most count characters of text from character first on (what substr gives in bytes).
inline std::string CharacterSlice(std::string_view text, std::size_t first, std::size_t count) {
    const std::size_t start = CharacterOffset(text, first);
    const std::string_view rest = text.substr(start);
    return std::string(rest.substr(0, CharacterOffset(rest, count)));
}

/// Cuts the first count characters off rest (all of it where it holds fewer) and returns them.
inline std::string TakeCharacters(std::string_view& rest, std::size_t count) {
    const std::size_t end = CharacterOffset(rest, count);
    std::string taken(rest.substr(0, end));
    rest.remove_prefix(end);
    return taken;
}

/// text followed by blanks up to width characters (a longer text unchanged).
inline std::string LeftAligned(std::string text, std::size_t width) {
    const std::size_t count = Utf8CharacterCount(text);
    if (count < width) text.append(width - count, ' ');
    return text;
}

/// text after blanks up to width characters (a longer text unchanged).
inline std::string RightAligned(std::string text, std::size_t width) {
    const std::size_t count = Utf8CharacterCount(text);
    if (count < width) text.insert(0, width - count, ' ');
    return text;
}

}  // namespace base
