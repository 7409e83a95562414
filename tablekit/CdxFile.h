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

/// A tag to write: its keys by record number and its order, borrowed from the caller.
struct CdxTagView {
    std::string name;
    std::string expression;
    int keyLength = 0;
    const char* (*keyOf)(const void* context, std::uint32_t recNo) = nullptr;  ///< key of a record
    const void* context = nullptr;
    const std::vector<std::uint32_t>* order = nullptr;
};

/// Writes a compound index (compact B-trees of 512-byte nodes, one per tag, under a tag
/// directory) through a temporary file that replaces path only when complete.
int writeCdx(const std::string& path, const std::vector<CdxTagView>& tags, std::string& error);

/// Reads and checks a compound index for a table of recordCount records: every record must
/// appear exactly once in every tag, in ascending key order. e4index with a message otherwise.
int readCdx(const std::string& path, long recordCount, std::vector<CdxTag>& tags,
            std::string& error);

}  // namespace tablekit
