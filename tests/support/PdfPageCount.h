#pragma once

#include <iterator>
#include <regex>
#include <string>

#include "tests/support/WholeFile.h"

namespace tavrix_test {

/// Number of page objects in a PDF file (0 when it cannot be read).
inline int PdfPageCount(const std::string& path) {
    const std::string pdf = ReadWholeFile(path);
    const std::regex page("/Type\\s*/Page[^s]");
    return static_cast<int>(
        std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()));
}

}  // namespace tavrix_test
