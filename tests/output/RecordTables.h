#pragma once

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tablekit/TableKit.h"

namespace records_test {

/// One cell of a test table: a text (parsed for numeric fields) or null.
using Cell = std::optional<std::string>;

/// Creates a table at path with the fields (every one nullable) and the rows; false on failure.
inline bool MakeTable(const std::string& path, std::vector<FIELD4INFO> fields,
                      const std::vector<std::vector<Cell>>& rows) {
    for (FIELD4INFO& f : fields) f.nulls = r4null;
    fields.push_back(FIELD4INFO{});
    CODE4 c4;
    code4init(&c4);
    DATA4* data = d4create(&c4, path.c_str(), fields.data(), nullptr);
    if (data == nullptr) return false;
    d4appendStart(data, 0);
    for (const std::vector<Cell>& row : rows) {
        if (d4append(data) != r4success) return false;
        for (std::size_t k = 0; k < row.size(); ++k) {
            FIELD4* field = d4fieldJ(data, static_cast<short>(k + 1));
            if (row[k]) {
                if (fields[k].type == 'C') {
                    f4assign(field, row[k]->c_str());
                } else {
                    f4assignDouble(field, std::stod(*row[k]));
                }
            } else {
                f4assignNull(field);
            }
        }
    }
    return d4close(data) == 0 && code4initUndo(&c4) == 0;
}

/// The fields of a species table as the import writes it.
inline std::vector<FIELD4INFO> SpeciesFields() {
    return {{"Obs", 'N', 11, 0, 0}, {"SpeciesID", 'N', 11, 0, 0}, {"Name", 'C', 20, 0, 0},
            {"Type", 'N', 3, 0, 0}, {"Conc", 'B', 8, 0, 0},       {"LogC", 'B', 8, 0, 0},
            {"LogK", 'B', 8, 0, 0}, {"%Total", 'B', 8, 0, 0},     {"Stoch", 'N', 7, 2, 0}};
}

/// An open table and its settings structure, closed at the end of the scope.
class OpenTable {
  public:
    explicit OpenTable(const std::string& path) {
        code4init(&c4_);
        data_ = d4open(&c4_, path.c_str());
    }
    ~OpenTable() { code4initUndo(&c4_); }
    DATA4* get() const { return data_; }
    CODE4* settings() { return &c4_; }

  private:
    CODE4 c4_;
    DATA4* data_ = nullptr;
};

}  // namespace records_test
