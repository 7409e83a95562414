#include "model/ReservedNames.h"

#include <cctype>

namespace {

struct NameParts {
    std::string name;       ///< file name without its extension
    std::string extension;  ///< from the last "." on, "" when none
};

// Splits the last path component the way a drive/dir/name/ext split does: the extension
// starts at the last "." of the file name.
NameParts SplitFileName(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    std::size_t dot = file.find_last_of('.');
    if (dot == std::string::npos) return {file, ""};
    return {file.substr(0, dot), file.substr(dot)};
}

}  // namespace

std::string UpperCasePath(const std::string& path) {
    std::string upper = path;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

bool IsReservedFileName(const std::string& path) {
    NameParts parts = SplitFileName(UpperCasePath(path));
    if (parts.name + parts.extension == "THERM.DBF") return true;
    if (parts.extension == ".TVD" || parts.extension == ".HDR" || parts.extension == ".LOG")
        return true;
    constexpr std::size_t kScratchMarkPlace = 2;
    return parts.name.size() > kScratchMarkPlace && parts.name[kScratchMarkPlace] == '^' &&
           parts.extension == ".DBF";
}

std::string ReservedFileNameMessage(const std::string& path) {
    return "The file: " + UpperCasePath(path) +
           " is reserved by TAVRIX+ for internal use. Choose a different file name";
}
