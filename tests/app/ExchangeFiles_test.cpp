#include "app/ExchangeFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/FileSystem.h"
#include "tests/platform/ScratchDirectory.h"

using tavrix_test::ScratchDirectory;

namespace {

TEST(DeleteExchangeFiles, RemovesOnlyExchangeAndTemporaryFiles) {
    ScratchDirectory dir;
    const char* gone[] = {"tvx.0x0", "TVX.1X1", "ab^cdefg.xxx", "q1^zz~{}.XXX"};
    const char* kept[] = {"notes.xxx",    "lake.tvd",    "lake.hdr",    "problem.tvf",
                          "abcdefgh.xxx", "ab^cdefg.xx", "tvx.0x0.bak", "ab^cdefg.dbf"};
    for (const char* name : gone) dir.Write(std::string("out/") + name, "x");
    for (const char* name : kept) dir.Write(std::string("out/") + name, "x");
    dir.Write("out/sub/zz^zzzzz.xxx", "inside a folder");
    platform::SetReadOnly(dir / "out/ab^cdefg.xxx", true);

    EXPECT_EQ(DeleteExchangeFiles(dir / "out/"), 4);
    for (const char* name : gone)
        EXPECT_FALSE(std::filesystem::exists(dir / (std::string("out/") + name))) << name;
    for (const char* name : kept)
        EXPECT_TRUE(std::filesystem::exists(dir / (std::string("out/") + name))) << name;
    EXPECT_TRUE(std::filesystem::exists(dir / "out/sub/zz^zzzzz.xxx"));
    EXPECT_EQ(std::filesystem::path(platform::CurrentDirectory()),
              std::filesystem::canonical(dir / "out"));
}

TEST(DeleteExchangeFiles, MissingFilesOrFolderAreSkipped) {
    ScratchDirectory dir;
    dir.Write("out/keep.tvd", "x");
    EXPECT_EQ(DeleteExchangeFiles(dir / "out/"), 0);
    EXPECT_EQ(DeleteExchangeFiles(dir / "missing/"), 0);
    EXPECT_TRUE(std::filesystem::exists(dir / "out/keep.tvd"));
}

}  // namespace
