#pragma once

#include <string>
#include <vector>

#include "tablekit/KeyExpression.h"

struct TAG4INFO;

namespace tablekit {

struct TableLayout;

/// One tag of a description row, its key expression read against the table's fields.
struct TagDescription {
    std::string name;  ///< upper case
    std::string expression;
    KeyExpression key;
};

/// Reads the tag rows up to the one without a name for the table at path; r4success, or
/// e4tagInfo or e4expr with a message naming the tag and the table (at least one tag, at most 47,
/// names of 1 to 10 characters used once, no filters, unique or descending tags).
int describeTags(const TAG4INFO* rows, const TableLayout& layout, const std::string& path,
                 std::vector<TagDescription>& tags, std::string& error);

}  // namespace tablekit
