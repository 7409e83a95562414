#pragma once

#include <string>
#include <vector>

namespace tablekit {

struct TableLayout;

/// A key expression: parts joined by '+', each a field name or str(field[,len[,dec]]).
class KeyExpression {
  public:
    /// Parses the text against the table's fields; false with a message.
    bool parse(const std::string& text, const TableLayout& layout, std::string& error);
    /// Key length in bytes.
    int length() const { return length_; }
    /// Writes the key of the record buffer into key (length() bytes).
    void evaluate(const char* record, const TableLayout& layout, char* key) const;

  private:
    struct Part {
        int field = 0;           ///< 0-based field index
        bool formatted = false;  ///< str(): the numeric value right-aligned in width with decimals
        int width = 0;
        int decimals = 0;
    };
    std::vector<Part> parts_;
    int length_ = 0;
};

}  // namespace tablekit
