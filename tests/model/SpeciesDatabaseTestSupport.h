#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "tablekit/TableKit.h"

namespace database_test {

/// One record of a thermodynamic database fixture.
struct ThermRow {
    int components[6];
    int id;
    int type;
    const char* name;
    double logK;
    double coefficients[6];
    double deltaH;
};

/// Writes rows, in the given record order, as "therm.dbf" with its index tag "I6_TAG" into
/// directory; false when the kit fails.
inline bool WriteThermFixture(const std::string& directory, const std::vector<ThermRow>& rows) {
    static const char* const kComponentNames[6] = {"COMP1", "COMP2", "COMP3",
                                                   "COMP4", "COMP5", "COMP6"};
    static const char* const kCoefficientNames[6] = {"COEF1", "COEF2", "COEF3",
                                                     "COEF4", "COEF5", "COEF6"};
    std::vector<FIELD4INFO> fields;
    for (const char* name : kComponentNames) fields.push_back({name, 'N', 7, 0, r4null});
    fields.push_back({"SPECIESID", 'N', 11, 0, r4null});
    fields.push_back({"TYPE", 'N', 3, 0, r4null});
    fields.push_back({"NAME", 'C', 20, 0, r4null});
    fields.push_back({"LOGK", 'B', 8, 0, r4null});
    for (const char* name : kCoefficientNames) fields.push_back({name, 'B', 8, 0, r4null});
    fields.push_back({"DELTAH", 'B', 8, 0, r4null});
    fields.push_back({});
    const TAG4INFO tags[] = {
        {"I6_TAG",
         "str(COMP1,7,0)+str(COMP2,7,0)+str(COMP3,7,0)+str(COMP4,7,0)+str(COMP5,7,0)+"
         "str(COMP6,7,0)+str(SPECIESID,11,0)",
         nullptr, 0, 0},
        {}};
    CODE4 settings;
    code4init(&settings);
    const std::string path = directory + "/therm.dbf";
    DATA4* data = d4create(&settings, path.c_str(), fields.data(), tags);
    if (data == nullptr) return false;
    d4appendStart(data, 0);
    for (const ThermRow& row : rows) {
        if (d4append(data) != r4success) return false;
        d4blank(data);
        short field = 1;
        for (int c : row.components) f4assignInt(d4fieldJ(data, field++), c);
        f4assignLong(d4fieldJ(data, field++), row.id);
        f4assignInt(d4fieldJ(data, field++), row.type);
        f4assign(d4fieldJ(data, field++), row.name);
        f4assignDouble(d4fieldJ(data, field++), row.logK);
        for (double x : row.coefficients) f4assignDouble(d4fieldJ(data, field++), x);
        f4assignDouble(d4fieldJ(data, field++), row.deltaH);
    }
    const bool closed = d4close(data) == 0;
    code4initUndo(&settings);
    return closed;
}

}  // namespace database_test
