/*
 * Turns a run of tag rows, ended by the first row whose name is null, into tag descriptions with
 * upper-case names and key expressions parsed against the table's fields. Any refusal clears the
 * list and returns the code with a message that starts with the tag and the path, so the caller
 * never gets a partial list.
 */
#include "tablekit/TagDescription.h"

#include <cctype>

#include "tablekit/DbfFile.h"
#include "tablekit/TableKit.h"

namespace tablekit {
namespace {

constexpr std::size_t kMaxTags = 47;
constexpr std::size_t kMaxTagName = 10;

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

int describeTags(const TAG4INFO* rows, const TableLayout& layout, const std::string& path,
                 std::vector<TagDescription>& tags, std::string& error) {
    tags.clear();
    // A null rows pointer is read as no rows, and so ends in the "no tags given" error below.
    for (std::size_t i = 0; rows != nullptr && rows[i].name != nullptr; ++i) {
        const TAG4INFO& row = rows[i];
        const std::string name = upper(row.name);
        const std::string where = "tag \"" + name + "\" of \"" + path + "\": ";
        const auto refuse = [&](int code, const std::string& why) {
            error = where + why;
            tags.clear();
            return code;
        };
        if (name.empty() || name.size() > kMaxTagName)
            return refuse(e4tagInfo, "a tag name has 1 to 10 characters");
        if (tags.size() >= kMaxTags) return refuse(e4tagInfo, "too many tags");
        // Names are compared after upper-casing, so "abc" and "ABC" count as the same name; the
        // scan is quadratic but covers at most 47 tags.
        for (const TagDescription& other : tags)
            if (other.name == name) return refuse(e4tagInfo, "the name is used twice");
        if (row.filter != nullptr || row.unique != 0 || row.descending != 0)
            return refuse(e4tagInfo, "filters, unique and descending tags are not supported");
        TagDescription tag;
        tag.name = name;
        // A row without an expression is handed to the parser as an empty text.
        tag.expression = row.expression != nullptr ? row.expression : "";
        std::string why;
        if (!tag.key.parse(tag.expression, layout, why)) return refuse(e4expr, why);
        tags.push_back(std::move(tag));
    }
    // Reached when rows is null or its first row already has a null name.
    if (tags.empty()) {
        error = "no tags given for \"" + path + "\"";
        return e4tagInfo;
    }
    return r4success;
}

}  // namespace tablekit
