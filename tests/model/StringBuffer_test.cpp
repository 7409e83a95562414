#include "model/StringBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "model/StringUtil.h"

namespace {

TEST(StringBuffer, DefaultHolds160ZeroedBytes) {
    StringBuffer buffer;
    EXPECT_EQ(buffer.Capacity(), 160);
    EXPECT_STREQ(buffer.Text(), "");
    for (int k = 0; k < 160; ++k) ASSERT_EQ(buffer.Text()[k], '\0');
}

TEST(StringBuffer, AssignCutsATextThatDoesNotFit) {
    StringBuffer fromText("abcd");
    EXPECT_EQ(fromText.Capacity(), 5);
    struct Case {
        const char* text;
        const char* kept;
    };
    const Case cases[] = {{"wxyz", "wxyz"}, {"123456789", "1234"}, {"", ""}, {nullptr, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kept);
        fromText.Assign(c.text);
        EXPECT_STREQ(fromText.Text(), c.kept);
        EXPECT_EQ(fromText.Capacity(), 5);
    }
    StringBuffer big;
    big.Assign(std::string(300, 'n').c_str());
    EXPECT_EQ(std::strlen(big.Text()), 159u);
}

TEST(StringBuffer, CopiesTakeTheOthersCapacity) {
    StringBuffer source("Ca(2+)");
    StringBuffer target;
    target = source;
    EXPECT_EQ(target.Capacity(), 7);
    EXPECT_STREQ(target.Text(), "Ca(2+)");
    source.Assign("Mg");
    EXPECT_STREQ(target.Text(), "Ca(2+)");
    StringBuffer copy(target);
    EXPECT_EQ(copy.Capacity(), 7);
    EXPECT_STREQ(copy.Text(), "Ca(2+)");
    copy = copy;
    EXPECT_STREQ(copy.Text(), "Ca(2+)");
}

TEST(TrimTrailingBlanks, RemovesOnlyTheTrailingBlanks) {
    struct Case {
        const char* text;
        const char* trimmed;
    };
    const Case cases[] = {
        {"CaCO3     ", "CaCO3"}, {"  Ca CO3 ", "  Ca CO3"}, {"    ", ""}, {"", ""}, {"x", "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        char text[32];
        std::strcpy(text, c.text);
        EXPECT_EQ(TrimTrailingBlanks(text), text);
        EXPECT_STREQ(text, c.trimmed);
    }
}

}  // namespace
