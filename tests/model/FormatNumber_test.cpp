#include "model/FormatNumber.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FormatNumber, GivesTheTextsOfTheWorkedExamples) {
    struct Case {
        double value;
        int digits;
        int mode;
        const char* text;
    };
    const Case cases[] = {
        {1.5e-5, 3, 1, "1.5e-5"},
        {1.5e-10, 3, 1, "1.5e-10"},
        {2.5e9, 3, 1, "2.5e+09"},
        {1e9, 3, 1, "1e+9"},
        {-4.25e-7, 3, 1, "-4.25e-7"},
        {0.000123456, 3, 1, "0.000123"},
        {1234.5678, 3, 1, "1.23e+3"},
        {12.0, 3, 1, "12"},
        {1234.5678, 2, 0, "1234.57"},
        {0.05, 3, 0, "0.050"},
        {-0.05, 3, 0, "-0.050"},
        {12.0, 0, 0, "12."},
        {0.4, 0, 0, "0."},
        {0.0, 2, 0, "0.00"},
        {2.5, 2, 0, "2.50"},
        {-0.0001, 2, 0, "-0.00"},
        {3.0, 2, 7, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(std::string(FormatNumber(c.value, c.digits, c.mode)), c.text);
    }
}

TEST(FormatNumber, TwoCallsShareOneBuffer) {
    const char* first = FormatNumber(1.0, 2, 0);
    const char* second = FormatNumber(2.0, 2, 0);
    EXPECT_EQ(first, second);
    EXPECT_STREQ(first, "2.00");
}

TEST(FormatNumber, HugeValuesStayInsideTheBuffer) {
    const std::string text = FormatNumber(1e300, 10, 0);
    EXPECT_EQ(text.size(), 79u);
    EXPECT_EQ(text.substr(0, 2), "10");
}

}  // namespace
