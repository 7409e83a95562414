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

/// Writes bytes as the whole content of a file, replacing what it held.
inline void WriteWholeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

}  // namespace tavrix_test
