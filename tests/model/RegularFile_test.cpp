#include "model/RegularFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "tests/support/ScratchDirectory.h"
#include "tests/support/WholeFile.h"

namespace {

using tavrix_test::ScratchDirectory;

TEST(ReadWholeFile, GivesEveryByteOfARegularFile) {
    ScratchDirectory dir;
    const std::string bytes("line one\r\nline\0two\n\xff", 20);
    tavrix_test::WriteWholeFile(dir.File("f.txt"), bytes);
    std::string text = "left over";
    ASSERT_TRUE(ReadWholeFile(dir.File("f.txt"), text));
    EXPECT_EQ(text, bytes);
    EXPECT_TRUE(ReadWholeFile(dir.File("f.txt"), text, bytes.size())) << "exactly at the limit";
    EXPECT_FALSE(ReadWholeFile(dir.File("f.txt"), text, bytes.size() - 1));
}

// A device would give text without end and a FIFO would block the reader for ever.
TEST(ReadWholeFile, RefusesWhatIsNoRegularFile) {
    ScratchDirectory dir;
    const std::string fifo = dir.File("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {fifo, std::string("/dev/zero"), dir.str(), dir.File("none")}) {
        SCOPED_TRACE(path);
        std::string text;
        EXPECT_FALSE(ReadWholeFile(path, text));
    }
}

}  // namespace
