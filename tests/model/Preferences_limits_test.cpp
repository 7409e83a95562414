// The preferences write only a start tableau type their reader takes back.
#include <string>

#include <gtest/gtest.h>

#include "RecordsTestSupport.h"
#include "model/Preferences.h"

namespace {

using tavrix_test::ReadWholeFile;
using tavrix_test::ScratchDirectory;
using tavrix_test::WriteWholeFile;

TEST(PreferencesLimits, StartTypeOfNoTypeGroupIsRefusedBeforeTheFileIsTouched) {
    ScratchDirectory dir;
    records_test::ResetRecords(dir.path());
    const std::string path = dir.File(Preferences::kFileName);
    const std::string old(
        "\1\1\1\1\1"
        "3"
        "\1\1\1",
        9);
    WriteWholeFile(path, old);
    for (int type : {0, 1, 4, 7, 9, 10, -1}) {
        SCOPED_TRACE(type);
        Preferences p;
        p.startTableauType = type;
        EXPECT_FALSE(WritePreferences(p));
        EXPECT_EQ(ReadWholeFile(path), old);
    }
    for (int type : {2, 3, 5, 6}) {
        Preferences p;
        p.startTableauType = type;
        ASSERT_TRUE(WritePreferences(p));
        Preferences back;
        back.startTableauType = 0;
        ASSERT_TRUE(ReadPreferences(back));
        EXPECT_EQ(back.startTableauType, type);
    }
}

}  // namespace
