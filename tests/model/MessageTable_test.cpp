#include "model/MessageTable.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

std::string Unescaped(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            char next = text[++i];
            out += next == 'n' ? '\n' : next;
        } else {
            out += text[i];
        }
    }
    return out;
}

TEST(MessageTable, TextsStandAsGiven) {
    std::ifstream golden(TAVRIX_TESTDATA_DIR "/message_table.txt");
    ASSERT_TRUE(golden) << "message_table.txt";
    std::string line;
    int rows = 0;
    while (std::getline(golden, line)) {
        std::size_t first = line.find(' ');
        std::size_t second = line.find(' ', first + 1);
        int number = std::stoi(line.substr(0, first));
        std::string name = line.substr(first + 1, second - first - 1);
        std::string text = line.substr(second + 1);
        SCOPED_TRACE(name);
        ASSERT_EQ(number, rows);
        ASSERT_NE(MessageText(number), nullptr);
        if (text != "*") {
            EXPECT_EQ(std::string(gMessageTable[number]), Unescaped(text));
        }
        ++rows;
    }
    EXPECT_EQ(rows, kMessageCount);
    EXPECT_EQ(MessageText(-1), nullptr);
    EXPECT_EQ(MessageText(kMessageCount), nullptr);
}

TEST(MessageTable, ProblemFileNoticeIsOneLineLikeTheOthers) {
    std::string text = gMessageTable[MSG_PROBLEM_FILE_UNREADABLE];
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.find('\n'), text.size() - 1);
    EXPECT_NE(text.find("Problem File"), std::string::npos);
}

TEST(MessageTable, LineEndsAndTheBlanksOfEntryTen) {
    for (int n = 0; n < kMessageCount; ++n) {
        SCOPED_TRACE(n);
        std::string text = gMessageTable[n];
        bool endsWithLineEnd = !text.empty() && text.back() == '\n';
        EXPECT_EQ(endsWithLineEnd, n <= 29);
    }
    EXPECT_EQ(std::string(gMessageTable[10]).rfind(std::string(14, ' ') + "Component Error:", 0),
              0u);
}

TEST(EngineStatusMessages, StatusSIsEntryThirtyPlusS) {
    for (int s = 1; s <= 9; ++s) EXPECT_EQ(gEngineStatusMessages[s], gMessageTable[30 + s]) << s;
    EXPECT_STREQ(gEngineStatusMessages[6], gMessageTable[MSG_ENGINE_PHASE_RULE]);
}

}  // namespace
