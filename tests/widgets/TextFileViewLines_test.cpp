#include "widgets/TextFileViewLines.h"

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/ScratchDirectory.h"
#include "tests/support/WholeFile.h"
#include "widgets/ChunkedIntArray.h"

namespace {

using tavrix_test::ReadWholeFile;
using tavrix_test::ScratchDirectory;
using tavrix_test::WriteWholeFile;

TEST(ChunkedIntArray, ChunksOf16383Entries) {
    struct Case {
        std::uint32_t n;
        std::uint32_t chunks;
    };
    const Case cases[] = {{0, 0}, {1, 1}, {16383, 1}, {16384, 2}, {40000, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        ChunkedIntArray array;
        ASSERT_TRUE(AllocChunkedIntArray(array, c.n));
        EXPECT_EQ(array.chunkCount, c.chunks);
        EXPECT_EQ(array.chunks.size(), c.chunks);
        for (std::uint32_t i = 0; i < c.n; i += 997)
            SetChunkedInt(array, i, static_cast<int>(i) * 3);
        for (std::uint32_t i = 0; i < c.n; i += 997)
            EXPECT_EQ(GetChunkedInt(array, i), static_cast<int>(i) * 3);
        if (c.n > 0) {
            SetChunkedInt(array, c.n - 1, -5);
            EXPECT_EQ(GetChunkedInt(array, c.n - 1), -5);
        }
        SetChunkedInt(array, c.n, 42);
        EXPECT_EQ(GetChunkedInt(array, c.n), 0);
        FreeChunkedIntArray(array);
        EXPECT_EQ(array.n, 0u);
        EXPECT_EQ(GetChunkedInt(array, 0), 0);
    }
}

TEST(ChunkedIntArray, EntriesOnBothSidesOfAChunkBoundaryStaySeparate) {
    ChunkedIntArray array;
    ASSERT_TRUE(AllocChunkedIntArray(array, 2 * kChunkedIntArrayChunk + 1));
    SetChunkedInt(array, kChunkedIntArrayChunk - 1, 1);
    SetChunkedInt(array, kChunkedIntArrayChunk, 2);
    SetChunkedInt(array, 2 * kChunkedIntArrayChunk, 3);
    EXPECT_EQ(GetChunkedInt(array, kChunkedIntArrayChunk - 1), 1);
    EXPECT_EQ(GetChunkedInt(array, kChunkedIntArrayChunk), 2);
    EXPECT_EQ(GetChunkedInt(array, 2 * kChunkedIntArrayChunk), 3);
    EXPECT_EQ(GetChunkedInt(array, 0), 0);
}

class TextFileLines : public ::testing::Test {
  protected:
    std::string Make(const std::string& name, const std::string& bytes) {
        const std::string path = dir_.File(name);
        WriteWholeFile(path, bytes);
        return path;
    }
    ScratchDirectory dir_;
};

TEST_F(TextFileLines, LongLinesSplitIntoReadsOf249Characters) {
    TextFileViewLines lines(Make("long.txt", std::string(300, 'a') + "\nshort\nlast"));
    ASSERT_EQ(lines.LineCount(), 4);
    EXPECT_EQ(lines.Line(0), std::string(249, 'a'));
    EXPECT_EQ(lines.Line(1), std::string(51, 'a') + "\n");
    EXPECT_EQ(lines.LineText(2), "short");
    EXPECT_EQ(lines.LineText(3), "last");
    EXPECT_EQ(lines.LongestLine(), 249);
    EXPECT_EQ(lines.Row(2), "short" + std::string(244, ' '));
    EXPECT_EQ(lines.Row(4), std::string(249, ' '));
}

TEST_F(TextFileLines, IndexesEveryLinePastTheFirstChunk) {
    std::string text;
    for (int i = 0; i < 16390; ++i) text += "line " + std::to_string(i) + "\n";
    TextFileViewLines lines(Make("many.txt", text));
    ASSERT_EQ(lines.LineCount(), 16390);
    EXPECT_EQ(lines.LineText(16382), "line 16382");
    EXPECT_EQ(lines.LineText(16383), "line 16383");
    EXPECT_EQ(lines.LineText(16389), "line 16389");
}

TEST_F(TextFileLines, CrlfLinesReadLikeLfLines) {
    TextFileViewLines lines(Make("crlf.txt", "one\r\ntwo\r\n"));
    ASSERT_EQ(lines.LineCount(), 2);
    EXPECT_EQ(lines.Line(0), "one\n");
    EXPECT_EQ(lines.LineText(1), "two");
}

TEST_F(TextFileLines, MissingFileHasNoLines) {
    TextFileViewLines lines(dir_.File("absent.txt"));
    EXPECT_FALSE(lines.IsOpen());
    EXPECT_EQ(lines.LineCount(), 0);
    std::string clip = "x";
    EXPECT_EQ(lines.BuildClipboardText(clip), kClipboardCopied);
    EXPECT_EQ(clip, "");
    EXPECT_EQ(lines.SaveCopy(dir_.File("copy.txt")), 0);
    EXPECT_EQ(ReadWholeFile(dir_.File("copy.txt")), "");
}

TEST_F(TextFileLines, ClipboardTextEndsEveryLineWithCrLf) {
    TextFileViewLines lines(Make("clip.txt", "alpha\n\n" + std::string(260, 'b') + "\nno end"));
    std::string clip;
    ASSERT_EQ(lines.BuildClipboardText(clip), kClipboardCopied);
    EXPECT_EQ(clip, "alpha\r\n\r\n" + std::string(247, 'b') + "\r\n" + std::string(11, 'b') +
                        "\r\nno end\r\n");
}

// (lines + 1) x longest line may reach 100000 bytes, not one more.
TEST_F(TextFileLines, ClipboardLimitIs100000Bytes) {
    struct Case {
        int lineCount;
        int lineLength;  // line end included
        int expected;
    };
    const Case cases[] = {{99999, 1, kClipboardCopied},
                          {100000, 1, kClipboardTooLarge},
                          {3999, 25, kClipboardCopied},
                          {4000, 25, kClipboardTooLarge}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.lineCount) + " lines of " + std::to_string(c.lineLength));
        std::string text;
        for (int i = 0; i < c.lineCount; ++i) text += std::string(c.lineLength - 1, 'x') + "\n";
        TextFileViewLines lines(Make("limit.txt", text));
        std::string clip;
        ASSERT_EQ(lines.LongestLine(), c.lineLength);
        EXPECT_EQ(lines.BuildClipboardText(clip), c.expected);
    }
}

TEST_F(TextFileLines, SavingOverTheViewedFileKeepsIt) {
    const std::string text = "first\nsecond\nthird without end";
    const std::string path = Make("viewed.txt", text);
    TextFileViewLines lines(path);
    ASSERT_EQ(lines.SaveCopy(path), 0);
    EXPECT_EQ(ReadWholeFile(path), text);
    EXPECT_EQ(lines.LineText(2), "third without end");
    ASSERT_EQ(lines.SaveCopy(dir_.File("copy.txt")), 0);
    EXPECT_EQ(ReadWholeFile(dir_.File("copy.txt")), text);
}

TEST_F(TextFileLines, FailedSaveLeavesNoFile) {
    TextFileViewLines lines(Make("viewed.txt", "text\n"));
    std::string reason;
    EXPECT_EQ(lines.SaveCopy(dir_.File("no such dir/copy.txt"), &reason), -1);
    EXPECT_EQ(reason, "No such file or directory");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path()),
                            std::filesystem::directory_iterator()),
              1);
}

struct PrintedPage {
    std::vector<std::pair<int, std::string>> rows;
    bool last = false;
};

std::vector<PrintedPage> LayOut(const TextFileViewLines& lines, int width, int rowsPerPage) {
    std::vector<PrintedPage> pages(1);
    LayOutTextPages(
        lines, width, rowsPerPage,
        [&](int row, const std::string& text) { pages.back().rows.emplace_back(row, text); },
        [&](bool last) {
            pages.back().last = last;
            pages.emplace_back();
            return true;
        });
    pages.pop_back();
    return pages;
}

TEST_F(TextFileLines, PrintedPagesBreakWhenFullAndAtTildeLines) {
    TextFileViewLines lines(Make("report.txt", "a\nbbbbbbb\n\nc\n~ page mark\nd\n"));
    const std::vector<PrintedPage> pages = LayOut(lines, 3, 4);
    ASSERT_EQ(pages.size(), 3u);
    using Rows = std::vector<std::pair<int, std::string>>;
    EXPECT_EQ(pages[0].rows, (Rows{{0, "a"}, {1, "bbb"}, {2, "bbb"}, {3, "b"}}));
    EXPECT_EQ(pages[1].rows, (Rows{{0, ""}, {1, "c"}}));
    EXPECT_EQ(pages[2].rows, (Rows{{0, "d"}}));
    EXPECT_FALSE(pages[0].last);
    EXPECT_FALSE(pages[1].last);
    EXPECT_TRUE(pages[2].last);
}

TEST_F(TextFileLines, PrintingNeverEndsAnEmptyPageButAlwaysOne) {
    TextFileViewLines full(Make("full.txt", "1\n2\n~\n3\n4\n"));
    std::vector<PrintedPage> pages = LayOut(full, 10, 2);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[1].rows.back().second, "4");

    TextFileViewLines empty(dir_.File("absent.txt"));
    pages = LayOut(empty, 10, 2);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(pages[0].rows.empty());
    EXPECT_TRUE(pages[0].last);
}

TEST_F(TextFileLines, StoppedPrintoutEndsTheLayout) {
    TextFileViewLines lines(Make("stop.txt", "1\n2\n3\n4\n5\n"));
    int pieces = 0;
    LayOutTextPages(
        lines, 10, 2, [&](int, const std::string&) { ++pieces; }, [](bool) { return false; });
    EXPECT_EQ(pieces, 2);
}

}  // namespace
