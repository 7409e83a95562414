#include "model/TemporaryNames.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace {

TEST(CRandom, FollowsTheLinearCongruentialGenerator) {
    SeedRandom(1);
    const int expected[] = {346, 130, 10982, 1090, 11656, 7117, 17595, 6415, 22948, 31126};
    for (int value : expected) EXPECT_EQ(NextRandom(), value);
}

TEST(ShuffledRandom, StaysWithinRange) {
    SeedShuffledRandom(12345);
    for (int i = 0; i < 20000; ++i) {
        int r = ShuffledRandom();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 32767);
    }
}

void ExpectTemporaryForm(const char* field, const std::string& extension) {
    SCOPED_TRACE(field);
    std::string name(field);
    ASSERT_EQ(name.size(), 8 + extension.size());
    EXPECT_EQ(name.substr(8), extension);
    EXPECT_EQ(name[2], '^');
    for (int i : {0, 1, 3, 4, 5, 6, 7}) {
        EXPECT_NE(std::string("abcdefghijklmnopqrstuvwxyz0123456789~{}#$").find(name[i]),
                  std::string::npos)
            << "character " << i;
    }
    EXPECT_TRUE(IsTemporaryName(name, extension));
}

TEST(MakeTemporaryNames, GivesTheTemporaryFormToEveryName) {
    SeedShuffledRandom(7);
    MakeTemporaryNames();
    std::set<std::string> distinct;
    for (const auto& name : gTempDbfNames) {
        ExpectTemporaryForm(name, ".dbf");
        EXPECT_EQ(std::strlen(name), 12u);
        distinct.insert(name);
    }
    for (const auto& name : gTempReportNames) {
        ExpectTemporaryForm(name, ".xx");
        EXPECT_EQ(name[11], '\0');
        EXPECT_EQ(name[12], '0');
        distinct.insert(name);
    }
    ExpectTemporaryForm(gGraphDataFileName, ".xxx");
    ExpectTemporaryForm(gPointsFileName, ".xxx");
    distinct.insert(gGraphDataFileName);
    distinct.insert(gPointsFileName);
    EXPECT_EQ(distinct.size(), 52u);
}

TEST(MakeTemporaryNames, UsesTheWholeAlphabetOverManyNames) {
    SeedShuffledRandom(99);
    std::set<char> seen;
    for (int round = 0; round < 400; ++round) {
        MakeTemporaryNames();
        for (const auto& name : gTempDbfNames) seen.insert(name, name + 8);
    }
    seen.erase('^');
    const std::string alphabet = "abcdefghijklmnopqrstuvwxyz0123456789~{}#$";
    for (char c : seen) EXPECT_NE(alphabet.find(c), std::string::npos) << c;
    // The final "$" comes only from the top value 32767; every other character must show up.
    for (char c : alphabet.substr(0, 40)) EXPECT_TRUE(seen.count(c)) << c;
}

TEST(IsTemporaryName, TellsOurNamesFromUsersNames) {
    struct Case {
        const char* name;
        bool temporary;
    };
    const Case cases[] = {
        {"ab^cdefg.xxx", true}, {"ab^cdefg.XXX", true},   {"~{^}#$09.xxx", true},
        {"notes.xxx", false},   {"abcdefgh.xxx", false},  {"ab^cdefgh.xxx", false},
        {"ab^cdef.xxx", false}, {"AB^CDEFG.xxx", false},  {"ab^cd fg.xxx", false},
        {"ab^cdefg.xx", false}, {"ab^cdefg.xxxx", false}, {"a^bcdefg.xxx", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsTemporaryName(c.name, ".xxx"), c.temporary);
    }
}

}  // namespace
