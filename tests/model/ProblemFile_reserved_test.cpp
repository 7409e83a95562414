#include <string>

#include <gtest/gtest.h>

#include "model/ReservedNames.h"

namespace {

TEST(ReservedFileName, RecognisesTheSystemsOwnNames) {
    struct Case {
        const char* path;
        bool reserved;
    };
    const Case cases[] = {
        {"/home/u/therm.dbf", true},
        {"THERM.DBF", true},
        {"/x/Therm.Dbf", true},
        {"run.tvd", true},
        {"/x/Run.TvD", true},
        {"lake.hdr", true},
        {"lake.LOG", true},
        {"/out/ab^cdefg.dbf", true},
        {"AB^CDEFG.DBF", true},
        {"ab^.dbf", true},
        {"/out/ab^cdefg.tvf", false},
        {"report.dbf", false},
        {"therm.txt", false},
        {"therm.dbf.bak", false},
        {"a^bcdefg.dbf", false},
        {"/dir.tvd/notes.txt", false},
        {"/x/logbook", false},
        {"lake.tvf", false},
        {"tvd", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(IsReservedFileName(c.path), c.reserved);
    }
}

TEST(ReservedFileName, MessageNamesTheUpperCasePath) {
    EXPECT_EQ(ReservedFileNameMessage("/home/u/Run.tvd"),
              "The file: /HOME/U/RUN.TVD is reserved by TAVRIX+ for internal use. Choose a "
              "different file name");
}

}  // namespace
