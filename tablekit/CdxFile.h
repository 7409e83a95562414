#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tablekit/TagIndex.h"

namespace tablekit {

/// One tag as read from a compound index file.
struct CdxTag {
    std::string name;        ///< upper case, at most 10 characters
    std::string expression;  ///< key expression text
    int keyLength = 0;
    TagIndex index{1};  ///< the keys by record number and in order
};

/// Reads and checks a compound index for a table of recordCount records: every record must
/// appear exactly once in every tag, in ascending key order. e4index with a message otherwise.
int readCdx(const std::string& path, long recordCount, std::vector<CdxTag>& tags,
            std::string& error);

}  // namespace tablekit
