#include "model/ResultTableLayout.h"

#include <cctype>
#include <cstdio>
#include <cstring>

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
