#pragma once

#include <fstream>
#include <iterator>
#include <string>

namespace tavrix_test {

/// Whole content of a file, byte for byte; empty when it cannot be read.
inline std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// A table's bytes with the day of its last update (bytes 1 to 3) blanked, for tables that may
/// have been written either side of midnight.
inline std::string ReadTableBytes(const std::string& path) {
    std::string bytes = ReadWholeFile(path);
    if (bytes.size() > 4) bytes.replace(1, 3, 3, '\0');
    return bytes;
}

/// Writes bytes as the whole content of a file, replacing what it held.
inline void WriteWholeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

}  // namespace tavrix_test
