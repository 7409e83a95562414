#pragma once

#include <string>

#include "model/TvdDescriptor.h"
#include "tests/support/WholeFile.h"

namespace report_test {

/// Writes the descriptor of an object without components or tables: observations, and the header
/// and run log "<base>.hdr" and "<base>.log".
inline void WriteBareDescriptor(const std::string& path, int observations,
                                const std::string& base) {
    TvdDescriptor d;
    d.version = 3;
    d.observations = observations;
    d.headerName = base + ".hdr";
    d.logName = base + ".log";
    d.speciesCounts = {8};
    d.sizes = {0};
    tavrix_test::WriteWholeFile(path, FormatTvdDescriptor(d));
}

}  // namespace report_test
