#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tablekit {

struct TableLayout;

/// What the keys of one record share: the whole-number text of each field, found by the first
/// key that needs it. Call next() before the keys of each record.
class KeyFieldCache {
  public:
    void next(std::size_t fieldCount) {
        if (fields_.size() < fieldCount) fields_.resize(fieldCount);
        ++generation_;
    }

  private:
    friend class KeyExpression;
    struct WholeNumber {
        unsigned generation = 0;
        bool canonical = false;
        int offset = 0;  ///< of the text in the field
        int count = 0;
    };
    std::vector<WholeNumber> fields_;
    unsigned generation_ = 0;
};

/// A key expression: parts joined by '+', each a field name or str(field[,len[,dec]]).
class KeyExpression {
  public:
    /// Parses the text against the table's fields; false with a message.
    bool parse(const std::string& text, const TableLayout& layout, std::string& error);
    /// Key length in bytes.
    int length() const { return length_; }
    /// Writes the key of the record buffer into key (length() bytes); the cache, when given,
    /// keeps what the other keys of the record can use.
    void evaluate(const char* record, const TableLayout& layout, char* key,
                  KeyFieldCache* cache = nullptr) const;

    /// One part of the key, joined to the others by '+'.
    struct Part {
        int field = 0;           ///< 0-based field index
        bool formatted = false;  ///< str(): the numeric value right-aligned in width with decimals
        int width = 0;
        int decimals = 0;
        bool copiesWholeNumber =
            false;  ///< str(N field, width, 0): its whole-number text is copied
    };
    /// The parts, in key order.
    const std::vector<Part>& parts() const { return parts_; }

  private:
    std::vector<Part> parts_;
    int length_ = 0;
};

}  // namespace tablekit
