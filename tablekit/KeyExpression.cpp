/*
 * Turns a key expression into parts and writes each record's key from them. parse splits the text
 * at '+' outside parentheses, trims each piece, and treats it either as a field copied as stored
 * or as str(field[,width[,decimals]]). Fields are matched to the table layout by name, ignoring
 * case. The key length is the sum of the part widths. evaluate writes the parts one after another
 * into the key. A KeyFieldCache, keyed by a generation count, lets several keys of one record
 * share the scan of a whole-number field.
 */
#include "tablekit/KeyExpression.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "tablekit/DbfFile.h"
#include "tablekit/FieldValue.h"
#include "tablekit/NumberText.h"

namespace tablekit {
namespace {

// parse refuses an expression whose part widths add up to more than this.
constexpr int kMaxKeyLength = 240;
// The width str() takes when it is given only a field.
constexpr int kStrDefaultWidth = 10;

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string trim(const std::string& s) {
    std::size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return "";
    std::size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

// Only one to four plain digits are accepted, with no sign, so stoi always succeeds and the value
// lies between 0 and 9999.
bool parseNumber(const std::string& text, int& value) {
    std::string t = trim(text);
    if (t.empty() || t.size() > 4) return false;
    for (char c : t)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    value = std::stoi(t);
    return true;
}

// The first field whose upper-cased name equals the trimmed, upper-cased name wins; -1 when none
// matches.
int findField(const std::string& name, const TableLayout& layout) {
    const std::string wanted = upper(trim(name));
    for (std::size_t i = 0; i < layout.fields.size(); ++i)
        if (upper(layout.fields[i].name) == wanted) return static_cast<int>(i);
    return -1;
}

// Splits at '+' outside parentheses.
std::vector<std::string> splitParts(const std::string& text) {
    std::vector<std::string> parts;
    int depth = 0;
    std::string current;
    for (char c : text) {
        if (c == '(') ++depth;
        if (c == ')') --depth;
        if (c == '+' && depth == 0) {
            parts.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    // The text after the last '+' is always kept, so n pluses give n + 1 parts, empty ones
    // included.
    parts.push_back(current);
    return parts;
}

// Writes count characters right-aligned into width bytes of key, '*' filled when they do not fit.
void rightAligned(const char* text, int count, int width, char* key) {
    // With count 5 and width 3 the key gets "***"; with "12", count 2 and width 4 it gets "  12".
    if (count > width) {
        std::memset(key, '*', static_cast<std::size_t>(width));
        return;
    }
    std::memset(key, ' ', static_cast<std::size_t>(width - count));
    std::memcpy(key + (width - count), text, static_cast<std::size_t>(count));
}

// The same for a field that holds blanks, then the count characters at its end: one copy.
void copyRightAligned(const char* field, int length, int count, int width, char* key) {
    // The caller's digits end the field, so the last width bytes of the field hold them all when
    // count <= width. For example, with length 8, count 3 and width 5, the key gets the field's
    // last five bytes, "  123".
    if (width >= length) {
        if (width > length) std::memset(key, ' ', static_cast<std::size_t>(width - length));
        std::memcpy(key + (width - length), field, static_cast<std::size_t>(length));
    } else if (count <= width) {
        std::memcpy(key, field + (length - width), static_cast<std::size_t>(width));
    } else {
        std::memset(key, '*', static_cast<std::size_t>(width));
    }
}

}  // namespace

bool KeyExpression::parse(const std::string& text, const TableLayout& layout, std::string& error) {
    // Both members are reset, so a parse starts from no parts.
    parts_.clear();
    length_ = 0;
    for (const std::string& raw : splitParts(text)) {
        const std::string partText = trim(raw);
        Part part;
        const std::string head = upper(partText.substr(0, 4));
        // The head can equal "STR(" only when the text has at least four characters, so back()
        // reads a non-empty string. The inner text lies between "str(" and the final ')'.
        if (head == "STR(" && partText.back() == ')') {
            std::string inner = partText.substr(4, partText.size() - 5);
            std::vector<std::string> args;
            std::size_t start = 0;
            for (std::size_t comma; (comma = inner.find(',', start)) != std::string::npos;
                 start = comma + 1)
                args.push_back(inner.substr(start, comma - start));
            args.push_back(inner.substr(start));
            if (args.size() > 3) {
                error = "\"" + partText + "\" has too many arguments";
                return false;
            }
            part.field = findField(args[0], layout);
            part.formatted = true;
            part.width = kStrDefaultWidth;
            // decimals must leave room for a point and a digit. str(x,5,3) passes and str(x,5,4)
            // is refused. These checks come before the field lookup, so a bad width is reported
            // even for an unknown field.
            if ((args.size() > 1 && !parseNumber(args[1], part.width)) ||
                (args.size() > 2 && !parseNumber(args[2], part.decimals)) || part.width < 1 ||
                part.decimals > std::max(0, part.width - 2)) {
                error = "\"" + partText + "\" has an invalid width or decimals";
                return false;
            }
            if (part.field < 0) {
                error = "\"" + partText + "\" names no field of the table";
                return false;
            }
            const char type = layout.fields[part.field].type;
            if (type == 'C' || type == 'L' || type == 'D') {
                error = "str() needs a numeric field in \"" + partText + "\"";
                return false;
            }
            part.copiesWholeNumber = (type == 'N' || type == 'F') && part.decimals == 0;
        } else {
            part.field = findField(partText, layout);
            if (part.field < 0) {
                error = "\"" + partText + "\" names no field of the table";
                return false;
            }
            const char type = layout.fields[part.field].type;
            if (type == 'B' || type == 'I') {
                error = "binary field \"" + partText + "\" needs str() in a key";
                return false;
            }
            // A plain part takes the field's stored length and bytes as they are.
            part.width = layout.fields[part.field].length;
        }
        length_ += part.width;
        parts_.push_back(part);
    }
    // The total is checked only once every part has been parsed.
    if (length_ > kMaxKeyLength) {
        error = "the key of \"" + text + "\" is longer than " + std::to_string(kMaxKeyLength);
        return false;
    }
    return true;
}

// A whole number stored as formatNumber writes it comes out of str() as the same digits: they are
// copied, right-aligned, instead of read and formatted again.
void KeyExpression::evaluate(const char* record, const TableLayout& layout, char* key,
                             KeyFieldCache* cache) const {
    for (const Part& part : parts_) {
        const FieldLayout& field = layout.fields[part.field];
        const char* text = record + field.offset;
        // A null field gives blanks whatever the part's kind.
        if (isNull(record, layout, field)) {
            std::memset(key, ' ', static_cast<std::size_t>(part.width));
        } else if (!part.formatted) {
            std::memcpy(key, text, static_cast<std::size_t>(part.width));
        } else if (part.copiesWholeNumber) {
            KeyFieldCache::WholeNumber scratch;
            KeyFieldCache::WholeNumber& whole =
                cache != nullptr ? cache->fields_[static_cast<std::size_t>(part.field)] : scratch;
            // Without a cache, the scratch copy is filled again on every call. With one, the field
            // is scanned once for each generation, which means once per record.
            if (cache == nullptr || whole.generation != cache->generation_) {
                const char* begin = nullptr;
                whole.canonical = canonicalWholeNumber(text, field.length, begin, whole.count);
                whole.offset = whole.canonical ? static_cast<int>(begin - text) : 0;
                if (cache != nullptr) whole.generation = cache->generation_;
            }
            // Digits that end the field are copied in one step. Digits found elsewhere are copied
            // from where they begin. Text that is not canonical is read as a number and formatted
            // again.
            if (whole.canonical && whole.offset + whole.count == field.length)
                copyRightAligned(text, field.length, whole.count, part.width, key);
            else if (whole.canonical)
                rightAligned(text + whole.offset, whole.count, part.width, key);
            else
                formatNumber(numberOf(record, field), part.width, part.decimals, key);
        } else {
            formatNumber(numberOf(record, field), part.width, part.decimals, key);
        }
        key += part.width;
    }
}

}  // namespace tablekit
