#include "model/ResultTableLayout.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "base/Utf8Text.h"

namespace {

constexpr std::size_t kLetterAt = kTablePrefixLength;
constexpr std::size_t kMarkAt = kTablePrefixLength + 1;

bool HasPrefixAndLetter(const std::string& name) {
    if (name.size() <= kMarkAt) return false;
    for (std::size_t i = 0; i < kTablePrefixLength; ++i)
        if (!IsTablePrefixCharacter(name[i])) return false;
    return std::strchr(kTableLetters, name[kLetterAt]) != nullptr && name[kLetterAt] != '\0';
}

}  // namespace

// The import turns blanks, separators, dots and wildcards into "_", so a name that holds one was
// not made by it.
bool IsTablePrefixCharacter(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F || std::isspace(u) != 0) return false;
    return std::strchr("/\\*?.", c) == nullptr;
}

std::string ComponentTableName(const std::string& prefix, char letter, char mark, int componentId) {
    char tail[16];
    std::snprintf(tail, sizeof tail, "%03d", componentId);
    return prefix + letter + mark + tail + kResultTableExtension;
}

std::string MultiRunTableName(const std::string& prefix, char letter) {
    return prefix + letter + kMultiRunTableSuffix + kResultTableExtension;
}

std::string ResultIndexName(const std::string& table) {
    return table.substr(0, table.rfind('.')) + kResultIndexExtension;
}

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
        const std::size_t length = base::Utf8CharacterLength(baseName, i);
        const char c = baseName[i];
        const bool plain =
            length == 1 && static_cast<unsigned char>(c) < 0x80 && IsTablePrefixCharacter(c);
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
