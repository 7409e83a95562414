#include "model/ResultTableLayout.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

constexpr std::size_t kLetterAt = kTablePrefixLength;
constexpr std::size_t kMarkAt = kTablePrefixLength + 1;

// A prefix character as the import makes them: blanks, separators, dots and wildcards were
// turned into "_", so a name that holds one was not made by it.
bool IsPrefixCharacter(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F || std::isspace(u) != 0) return false;
    return std::strchr("/\\*?.", c) == nullptr;
}

bool HasPrefixAndLetter(const std::string& name) {
    if (name.size() <= kMarkAt) return false;
    for (std::size_t i = 0; i < kTablePrefixLength; ++i)
        if (!IsPrefixCharacter(name[i])) return false;
    return std::strchr(kTableLetters, name[kLetterAt]) != nullptr && name[kLetterAt] != '\0';
}

// Bytes of the UTF-8 character that starts at text[i], or 1 where no valid one starts there (a
// Latin-1 byte, as the kit's fields give them).
std::size_t CharacterLength(const std::string& text, std::size_t i) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead >= 0xF0 && lead < 0xF5   ? 4
                               : lead >= 0xE0 && lead < 0xF0 ? 3
                               : lead >= 0xC2 && lead < 0xE0 ? 2
                                                             : 1;
    if (length == 1 || i + length > text.size()) return 1;
    for (std::size_t k = 1; k < length; ++k)
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 1;
    return length;
}

}  // namespace

bool IsComponentTableName(const std::string& name, char mark, int componentId) {
    if (!HasPrefixAndLetter(name) || name[kMarkAt] != mark) return false;
    if (componentId < 0 || componentId > 999) return false;
    char tail[16];
    std::snprintf(tail, sizeof tail, "%03d%s", componentId, kResultTableExtension);
    return name.compare(kMarkAt + 1, std::string::npos, tail) == 0;
}

bool IsMultiRunTableName(const std::string& name) {
    return HasPrefixAndLetter(name) &&
           name.compare(kMarkAt, std::string::npos,
                        std::string(kMultiRunTableSuffix) + kResultTableExtension) == 0;
}

std::string ObservationKey(int observation) {
    char key[16];
    std::snprintf(key, sizeof key, "%7d", observation);
    return key;
}

std::string ObservationKey(int observation, long idOrUnit) {
    char key[32];
    std::snprintf(key, sizeof key, "%7d%11ld", observation, idOrUnit);
    return key;
}

std::string TablePrefix(const std::string& baseName) {
    std::string prefix;
    for (std::size_t i = 0; i < baseName.size() && prefix.size() < kTablePrefixLength;) {
        const std::size_t length = CharacterLength(baseName, i);
        const char c = baseName[i];
        const bool plain = length == 1 && static_cast<unsigned char>(c) < 0x80 && c > ' ' &&
                           c != '/' && c != '\\' && c != '*' && c != '?' && c != '.' && c != 0x7F;
        prefix += plain ? c : '_';
        i += length;
    }
    while (prefix.size() < kTablePrefixLength) prefix += '0';
    return prefix;
}

bool IsResultTableName(const std::string& name) {
    if (IsMultiRunTableName(name)) return true;
    if (!HasPrefixAndLetter(name) ||
        (name[kMarkAt] != kSpeciesTableMark && name[kMarkAt] != kVariablesTableMark))
        return false;
    constexpr std::size_t kIdDigits = 3;
    const std::size_t idAt = kMarkAt + 1;
    if (name.size() != idAt + kIdDigits + std::char_traits<char>::length(kResultTableExtension))
        return false;
    for (std::size_t i = idAt; i < idAt + kIdDigits; ++i)
        if (std::isdigit(static_cast<unsigned char>(name[i])) == 0) return false;
    return name.compare(idAt + kIdDigits, std::string::npos, kResultTableExtension) == 0;
}
