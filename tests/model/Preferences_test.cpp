#include "model/Preferences.h"

#include <gtest/gtest.h>

#include <string>

#include "RecordsTestSupport.h"

namespace {

using tavrix_test::ReadWholeFile;
using tavrix_test::WriteWholeFile;

class PreferencesFile : public ::testing::Test {
  protected:
    void SetUp() override { records_test::ResetRecords(dir_.path()); }
    std::string FilePath() const { return dir_.File("prefer.cfg"); }
    tavrix_test::ScratchDirectory dir_;
};

// The nine saved fields in file order: five option bytes, the type, three option bytes.
struct Saved {
    int options[8];
    int type;
};

Saved SavedFields(const Preferences& p) {
    return {
        {p.autoPilotAtStartup, p.goToComponents, p.searchDefaultDatabase, p.searchPersonalDatabase,
         p.viewTableau, p.goToRunTime, p.viewOutput, p.autoPilotAfterOpen},
        p.startTableauType};
}

void ExpectSaved(const Preferences& p, const Saved& expected) {
    const Saved actual = SavedFields(p);
    for (int k = 0; k < 8; ++k) EXPECT_EQ(actual.options[k], expected.options[k]) << "option " << k;
    EXPECT_EQ(actual.type, expected.type);
}

TEST_F(PreferencesFile, MissingFileGivesEveryOptionOnAndTableauType2) {
    gPreferences.viewOutput = 0;
    gPreferences.tableauDone = 1;
    InitPreferences(gPreferences);
    ExpectSaved(gPreferences, {{1, 1, 1, 1, 1, 1, 1, 1}, 2});
    EXPECT_EQ(gPreferences.tableauDone, 0);
    EXPECT_FALSE(ReadPreferences(gPreferences));
    EXPECT_FALSE(std::filesystem::exists(FilePath()));
}

TEST_F(PreferencesFile, ReadsTheNineFields) {
    struct Case {
        const char* label;
        std::string bytes;
        Saved expected;
    };
    const Case cases[] = {
        {"all off",
         std::string("\0\0\0\0\0"
                     "3"
                     "\0\0\0",
                     9),
         {{0, 0, 0, 0, 0, 0, 0, 0}, 3}},
        {"mixed",
         std::string("\1\0\1\0\1"
                     "5"
                     "\0\1\0",
                     9),
         {{1, 0, 1, 0, 1, 0, 1, 0}, 5}},
        {"other bytes are their truth value",
         std::string("Y\0\2\0\xff"
                     "6"
                     "n\0 ",
                     9),
         {{1, 0, 1, 0, 1, 1, 0, 1}, 6}},
        {"short file keeps the rest", std::string("\0\0\0", 3), {{0, 0, 0, 1, 1, 1, 1, 1}, 2}},
        {"no digit stops the reading",
         std::string("\0\0\0\0\0"
                     "x"
                     "\0\0\0",
                     9),
         {{0, 0, 0, 0, 0, 1, 1, 1}, 2}},
        {"type outside 2, 3, 5, 6 is ignored",
         std::string("\0\0\0\0\0"
                     "9"
                     "\0\0\0",
                     9),
         {{0, 0, 0, 0, 0, 0, 0, 0}, 2}},
        {"CR LF after the fields is ignored",
         std::string("\1\1\1\1\1"
                     "3"
                     "\1\1\1\r\n",
                     11),
         {{1, 1, 1, 1, 1, 1, 1, 1}, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        WriteWholeFile(FilePath(), c.bytes);
        Preferences preferences;
        InitPreferences(preferences);
        ExpectSaved(preferences, c.expected);
    }
}

TEST_F(PreferencesFile, WritesNineBytesWithoutLineEnd) {
    struct Case {
        const char* label;
        Saved fields;
        std::string bytes;
    };
    const Case cases[] = {
        {"defaults",
         {{1, 1, 1, 1, 1, 1, 1, 1}, 2},
         std::string("\1\1\1\1\1"
                     "2"
                     "\1\1\1",
                     9)},
        {"all off",
         {{0, 0, 0, 0, 0, 0, 0, 0}, 6},
         std::string("\0\0\0\0\0"
                     "6"
                     "\0\0\0",
                     9)},
        {"mixed",
         {{0, 1, 0, 1, 0, 1, 0, 1}, 5},
         std::string("\0\1\0\1\0"
                     "5"
                     "\1\0\1",
                     9)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Preferences p;
        unsigned char* options[] = {&p.autoPilotAtStartup,
                                    &p.goToComponents,
                                    &p.searchDefaultDatabase,
                                    &p.searchPersonalDatabase,
                                    &p.viewTableau,
                                    &p.goToRunTime,
                                    &p.viewOutput,
                                    &p.autoPilotAfterOpen};
        for (int k = 0; k < 8; ++k) *options[k] = static_cast<unsigned char>(c.fields.options[k]);
        p.startTableauType = c.fields.type;
        p.componentsDone = 1;
        ASSERT_TRUE(WritePreferences(p));
        EXPECT_EQ(ReadWholeFile(FilePath()), c.bytes);

        Preferences back;
        InitPreferences(back);
        ExpectSaved(back, c.fields);
        EXPECT_EQ(back.componentsDone, 0);
    }
}

TEST_F(PreferencesFile, UnwritableFolderLeavesNothing) {
    std::snprintf(gRunConfiguration.storagePath, sizeof gRunConfiguration.storagePath, "%s",
                  dir_.File("missing/").c_str());
    EXPECT_FALSE(WritePreferences(gPreferences));
    EXPECT_TRUE(std::filesystem::is_empty(dir_.path()));
}

}  // namespace
