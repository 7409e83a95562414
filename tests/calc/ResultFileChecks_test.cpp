// Damaged engine result files: a value that is not finite, or an observation whose lines are not
// those of the first, is refused with a message naming the file and the line, and the import
// leaves the Output Path as it found it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "calc/EngineResultFile.h"
#include "calc/ResultImport.h"
#include "tests/calc/CalcFixtures.h"
#include "tests/calc/ResultFileReference.h"
#include "tests/support/ScratchDirectory.h"
#include "tests/support/WholeFile.h"

namespace calctest {
namespace {

namespace fs = std::filesystem;
using tavrix_test::ReadWholeFile;
using tavrix_test::ScratchDirectory;
using tavrix_test::WriteWholeFile;

// Maps each file of the top directory to its owner-write bit and its content. Comparing the maps
// before and after an import shows that the import created, removed, rewrote or re-permitted no
// file there.
std::map<std::string, std::string> Listing(const std::string& directory) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(directory)) {
        const bool writable =
            (fs::status(entry.path()).permissions() & fs::perms::owner_write) != fs::perms::none;
        files[entry.path().filename().string()] =
            (writable ? "w " : "r ") + ReadWholeFile(entry.path().string());
    }
    return files;
}

// One damaged result file placed in a copy of a fixture run, with the line and the reason the
// refusal must name.
struct FaultCase {
    int fixture;             // index into FixtureRuns()
    const char* resultFile;  // the file of the run the fault file replaces
    const char* faultFile;   // under testdata/faults/
    const char* line;        // "Line <n> of the result file"
    // A part of the reason that the message must contain.
    const char* why;
};

// Each case works in its own scratch directory, so one case's damaged file never reaches another.
TEST(ResultFileChecks, DamagedResultFilesAreRefusedAndLeaveTheOutputPath) {
    const FaultCase cases[] = {
        {0, "1dex.14", "result-non-finite/result-nan-inf.1dex.14", "Line 2 ",
         "its value 1 is not a finite number"},
        {1, "1dex.17", "result-non-finite/titration-nan.1dex.17", "Line 6 ",
         "its value 1 is not a finite number"},
        {1, "1dex.3", "result-duplicate-line/titration-duplicate-line.1dex.3", "Line 3 ",
         "it repeats the line of species 3800 OH in observation 1"},
        {3, "1dex.3", "result-duplicate-line/field-data-type-changed.1dex.3", "Line 22 ",
         "species 700003 Sorbed H(+) of type 1 is not among the lines of observation 1"},
        {0, "1dex.3", "result-control-byte/single-escape-in-name.1dex.3", "Line 4 ",
         "its name holds a control byte"},
    };
    // Read once; each case indexes it by its fixture number.
    const std::vector<FixtureRun> runs = FixtureRuns();
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.faultFile);
        ScratchDirectory dir;
        const FixtureRun& run = runs[static_cast<std::size_t>(c.fixture)];
        CopyFixture(run, dir.str());
        // The damaged file replaces the run's own file under the same name, so the import reads it
        // in its place.
        fs::copy_file(std::string(TAVRIX_TESTDATA_DIR) + "/faults/" + c.faultFile,
                      dir.File(c.resultFile), fs::copy_options::overwrite_existing);
        // The replaced file gets owner write, and the before and after listings both record that
        // bit, so a change to it would also show.
        fs::permissions(dir.File(c.resultFile), fs::perms::owner_write, fs::perm_options::add);
        const auto before = Listing(dir.str());
        const ImportOutcome outcome = ImportRunResults(FixtureRequest(run, dir.str()));
        EXPECT_EQ(outcome.status, ImportStatus::kDamagedResults);
        const std::string where =
            std::string(c.line) + "of the result file " + dir.File(c.resultFile);
        EXPECT_NE(outcome.message.find(where), std::string::npos) << outcome.message;
        EXPECT_NE(outcome.message.find(c.why), std::string::npos) << outcome.message;
        // The whole directory must match the listing taken before the import, content and write
        // bits alike.
        EXPECT_EQ(Listing(dir.str()), before);
    }
}

// Two observations of three lines; each case edits the second.
struct BlockCase {
    // Names the case in the trace.
    const char* what;
    // The three lines of observation 2 that follow the fixed first observation.
    const char* secondObservation;
    // The expected error, with " R " standing for the file's path.
    const char* why;  // empty: read
};

// Observation 2 may reorder the first one's lines, and a solid may go from type 5 to 4. A repeated
// line, an unknown species and any other change of type are refused at the line where they appear.
TEST(ResultFileChecks, EveryObservationHoldsTheLinesOfTheFirst) {
    const std::string first =
        "   1       3 H(+)                 1   1.0000E-03    -3.0000   0.000 9999.00    1.00\n"
        "   1  180001 CALCITE              5   0.0000E+00    -0.6488   8.480    0.00    1.00\n"
        "   1  600003 Total H(+)           7   1.0000E-03    -3.00009999.000 9999.00 9999.00\n";
    const BlockCase cases[] = {
        {"the same lines in another order",
         "   2  600003 Total H(+)           7   1.0000E-03    -3.00009999.000 9999.00 9999.00\n"
         "   2       3 H(+)                 1   1.0000E-03    -3.0000   0.000 9999.00    1.00\n"
         "   2  180001 CALCITE              5   0.0000E+00    -0.6488   8.480    0.00    1.00\n",
         ""},
        {"a solid precipitated where it was dissolved",
         "   2       3 H(+)                 1   1.0000E-03    -3.0000   0.000 9999.00    1.00\n"
         "   2  180001 CALCITE              4   1.0000E-05     0.0000   8.480   10.00    1.00\n"
         "   2  600003 Total H(+)           7   1.0000E-03    -3.00009999.000 9999.00 9999.00\n",
         ""},
        {"a line repeated in place of another",
         "   2       3 H(+)                 1   1.0000E-03    -3.0000   0.000 9999.00    1.00\n"
         "   2       3 H(+)                 1   1.0000E-03    -3.0000   0.000 9999.00    1.00\n"
         "   2  600003 Total H(+)           7   1.0000E-03    -3.00009999.000 9999.00 9999.00\n",
         "Line 6 of the result file R is damaged: it repeats the line of species 3 H(+) in "
         "observation 2."},
        {"a line taking the place of a later one, which follows unchanged",
         "   2  180001 CALCITE              5   0.0000E+00    -0.6488   8.480    0.00    1.00\n"
         "   2  180001 CALCITE              5   0.0000E+00    -0.6488   8.480    0.00    1.00\n"
         "   2  600003 Total H(+)           7   1.0000E-03    -3.00009999.000 9999.00 9999.00\n",
         "Line 6 of the result file R is damaged: it repeats the line of species 180001 CALCITE in "
         "observation 2."},
        {"a species the first observation has not",
         "   2       3 H(+)                 1   1.0000E-03    -3.0000   0.000 9999.00    1.00\n"
         "   2  180002 ARAGONITE            5   0.0000E+00    -0.8288   8.300    0.00    1.00\n"
         "   2  600003 Total H(+)           7   1.0000E-03    -3.00009999.000 9999.00 9999.00\n",
         "Line 6 of the result file R is damaged: species 180002 ARAGONITE of type 5 is not "
         "among the lines of observation 1."},
        {"a solid become a complex",
         "   2       3 H(+)                 1   1.0000E-03    -3.0000   0.000 9999.00    1.00\n"
         "   2  180001 CALCITE              2   0.0000E+00    -0.6488   8.480    0.00    1.00\n"
         "   2  600003 Total H(+)           7   1.0000E-03    -3.00009999.000 9999.00 9999.00\n",
         "Line 6 of the result file R is damaged: species 180001 CALCITE has type 2 where "
         "observation 1 has 5."},
    };
    for (const BlockCase& c : cases) {
        // Names the case in the trace.
        SCOPED_TRACE(c.what);
        ScratchDirectory dir;
        const std::string path = dir.File("1dex.3");
        // The count line "    3" sets three lines per observation, matching the blocks.
        WriteWholeFile(path, std::string("    3\n") + first + c.secondObservation);
        EngineResultFile file;
        std::string error;
        // The first block is read before the case's second one, so that first block is the one
        // compared against.
        ASSERT_TRUE(file.OpenResultFile(path, error)) << error;
        ASSERT_EQ(file.ReadBlock(error), EngineResultFile::Block::kRead) << error;
        const EngineResultFile::Block second = file.ReadBlock(error);
        // An empty reason means the second block must be read and the file must then end.
        if (c.why[0] == '\0') {
            EXPECT_EQ(second, EngineResultFile::Block::kRead) << error;
            EXPECT_EQ(file.ReadBlock(error), EngineResultFile::Block::kEnd) << error;
            continue;
        }
        EXPECT_EQ(second, EngineResultFile::Block::kDamaged);
        std::string expected = c.why;
        // The placeholder " R " is replaced with the real path, keeping the blanks around it.
        expected.replace(expected.find(" R "), 3, " " + path + " ");
        EXPECT_EQ(error, expected);
    }
}

// Three observations of three lines, the third edited in one place: the reader, which reads a
// line of a later block by its likeness to the same line before, reads and refuses it as the
// line read alone is.
struct LaterLineCase {
    // Names the case in the trace.
    const char* what;
    int line;        // of the third block, 0-based
    int at;          // first character replaced
    int replaced;    // characters replaced
    std::string by;  // may hold line ends and zero bytes
    bool read;
};

// Builds one observation of three lines with its number written into column 3, the last character
// of each line's 4-wide observation field. Lines are kResultLineLength characters plus a line end,
// so p steps from line to line; the number must be a single digit.
std::string ThreeLines(char observation) {
    std::string block =
        "   O       3 H(+)                 1   1.0000E-03    -3.0000   0.000 9999.00    1.00\n"
        "   O  180001 CALCITE              5   2.5000E-05    -4.6021   8.480   12.50    1.00\n"
        "   O  600003 Total H(+)           7   1.0000E-03    -3.00009999.000 9999.00 9999.00\n";
    for (std::size_t p = 3; p < block.size(); p += kResultLineLength + 1) block[p] = observation;
    return block;
}

// Blocks 1 and 2 are unchanged and must read as the reference reads them. The third is compared
// with the reference given block 2 as the one before it, or refused with the reference's line and
// reason.
TEST(ResultFileChecks, LaterBlocksAreReadAsEachLineAlone) {
    const LaterLineCase cases[] = {
        {"a concentration with a power past the exact ones", 1, 36, 12, "  1.2345E-30", true},
        {"a concentration with three digits of power", 1, 36, 12, " 1.0000E-100", true},
        {"a negative concentration", 0, 36, 12, " -2.5000E-03", true},
        {"a log C with one more integer digit", 1, 48, 11, "   -14.6021", true},
        {"a log C in the exponent form", 0, 48, 11, " -3.0000E+0", true},
        {"a percentage as the missing mark alone", 1, 67, 8, "    9999", true},
        {"a negative zero", 1, 59, 8, "  -0.000", true},
        {"a coefficient with blanks after it", 1, 75, 8, " 1.00   ", true},
        {"a line ending in a carriage return and a line end", 2, 83, 1, "\r\n", true},
        {"a solid dissolved", 1, 34, 1, "4", true},
        {"a species renamed", 1, 13, 20, "CALCITE II          ", true},
        {"the last letter of a name changed", 0, 32, 1, "X", true},
        {"an observation with a plus", 0, 0, 4, "  +3", true},
        {"a letter in a log K", 0, 59, 8, "   0.0x0", false},
        {"a concentration not a number", 1, 36, 12, "         nan", false},
        {"a log C with two signs", 1, 48, 11, "   --4.6021", false},
        {"a blank inside a log C", 1, 48, 11, "   -4 .6021", false},
        {"a blank inside a power", 1, 36, 12, "  2.5000E -5", false},
        {"a concentration past the largest double", 1, 36, 12, " 1.0E+999999", false},
        {"a carriage return in the last field", 1, 82, 1, "\r", false},
        {"a line end inside the name", 1, 16, 1, "\n", false},
        {"a zero byte in the name", 1, 16, 1, std::string(1, '\0'), false},
        {"a tab in the name", 0, 17, 1, "\t", false},
        {"an escape at the end of the name", 1, 32, 1, "\x1b", false},
        {"a delete in the name", 2, 20, 1, "\x7f", false},
        {"a name in UTF-8", 1, 13, 20, "CALCIT\xc3\x89            ", true},
        {"a line one character short", 2, 82, 1, "", false},
        {"an observation of another number", 2, 0, 4, "   4", false},
    };
    for (const LaterLineCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::string third = ThreeLines('3');
        // The edit starts at line * (kResultLineLength + 1) + at within the block and may change
        // its length, as the short line and the inserted line ends do.
        third.replace(static_cast<std::size_t>(c.line) * (kResultLineLength + 1) +
                          static_cast<std::size_t>(c.at),
                      static_cast<std::size_t>(c.replaced), c.by);
        const std::string text = "    3\n" + ThreeLines('1') + ThreeLines('2') + third;
        ScratchDirectory dir;
        const std::string path = dir.File("1dex.3");
        WriteWholeFile(path, text);
        // ReadReference reads the text line by line without the reader; its blocks, damaged line
        // and reason are what the reader must match.
        const ReferenceRead reference = ReadReference(text);
        ASSERT_TRUE(reference.comparable);
        EngineResultFile file;
        std::string error;
        ASSERT_TRUE(file.OpenResultFile(path, error)) << error;
        // The first block is compared with no block before it and the second with the first,
        // because the reader reads later lines by their likeness to the line before.
        for (std::size_t b = 0; b < 2; ++b) {
            ASSERT_EQ(file.ReadBlock(error), EngineResultFile::Block::kRead) << error;
            ExpectBlockAsReference(file, reference.blocks[b],
                                   b == 0 ? std::vector<ReferenceLine>() : reference.blocks[0]);
        }
        const EngineResultFile::Block last = file.ReadBlock(error);
        if (c.read) {
            ASSERT_EQ(last, EngineResultFile::Block::kRead) << error;
            ASSERT_EQ(reference.blocks.size(), 3u);
            ExpectBlockAsReference(file, reference.blocks[2], reference.blocks[1]);
            EXPECT_EQ(file.ReadBlock(error), EngineResultFile::Block::kEnd) << error;
            continue;
        }
        ASSERT_EQ(last, EngineResultFile::Block::kDamaged);
        // When the reference names a damaged line, the reader must give the same line and reason.
        if (reference.damagedLine > 0) {
            EXPECT_EQ(error, "Line " + std::to_string(reference.damagedLine) +
                                 " of the result file " + path + " is damaged: " + reference.why +
                                 ".");
        } else {
            EXPECT_EQ(error, "Line 10 of the result file " + path +
                                 " belongs to observation 4 where observation 3 is expected: the "
                                 "line count does not fit the file.");
        }
    }
}

// The count line takes 1 to 405 lines per observation: the component's own line, 400 species,
// the three lines of its totals and the H+ activity of the file of H(+).
TEST(ResultFileChecks, TheCountLineTakesOneTo405Lines) {
    // Each count line is the whole file; only whether it opens is judged.
    struct Case {
        const char* count;
        bool opens;
    };
    // The bounds and the values just past them: 0 and 406 are refused, 1 and 405 open.
    const Case cases[] = {{"    0", false}, {"    1", true}, {"  405", true}, {"  406", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        ScratchDirectory dir;
        const std::string path = dir.File("1dex.3");
        WriteWholeFile(path, std::string(c.count) + "\n");
        EngineResultFile file;
        std::string error;
        EXPECT_EQ(file.OpenResultFile(path, error), c.opens) << error;
        if (!c.opens) {
            // A refusal must state the allowed range.
            EXPECT_NE(error.find("1 to 405"), std::string::npos) << error;
        }
    }
}

// The file of text read block by block as its lines read alone are, up to its end or to the
// line they refuse, which the reader refuses with the same message.
void ExpectReadAsEachLineAlone(const std::string& text) {
    // Writes the text, reads it block by block and compares each block with the reference's
    // reading of the same block.
    ScratchDirectory dir;
    const std::string path = dir.File("1dex.3");
    WriteWholeFile(path, text);
    const ReferenceRead reference = ReadReference(text);
    ASSERT_TRUE(reference.comparable);
    EngineResultFile file;
    std::string error;
    ASSERT_TRUE(file.OpenResultFile(path, error)) << error;
    for (std::size_t b = 0; b < reference.blocks.size(); ++b) {
        SCOPED_TRACE("block " + std::to_string(b));
        // A reference block with fewer lines than an observation is the cut-off or damaged tail,
        // so the loop stops and the reader's verdict on it is checked after the loop.
        if (static_cast<int>(reference.blocks[b].size()) < file.LinesPerObservation()) break;
        ASSERT_EQ(file.ReadBlock(error), EngineResultFile::Block::kRead) << error;
        ExpectBlockAsReference(file, reference.blocks[b],
                               b == 0 ? std::vector<ReferenceLine>() : reference.blocks[b - 1]);
        // Stops at the first failing block, so one wrong block does not cascade into a failure for
        // every block after it.
        if (::testing::Test::HasFailure()) return;
    }
    // With no damaged line in the reference, the file must end cleanly right after its last full
    // block.
    if (reference.damagedLine == 0) {
        EXPECT_EQ(file.ReadBlock(error), EngineResultFile::Block::kEnd) << error;
        return;
    }
    // Otherwise the next read must be refused with the reference's line and reason, word for word.
    EXPECT_EQ(file.ReadBlock(error), EngineResultFile::Block::kDamaged);
    EXPECT_EQ(error, "Line " + std::to_string(reference.damagedLine) + " of the result file " +
                         path + " is damaged: " + reference.why + ".");
}

// One field of the first line through four observations: the reader, which reads a value from
// what it found of the same line before while the text around its digits stays, reads and
// refuses each block as the lines read alone are, whatever the field turns into.
TEST(ResultFileChecks, ValuesChangingFromBlockToBlockAreReadAsEachLineAlone) {
    // Each case gives one text per observation, here five, for the field starting at column at of
    // the first line. Several texts cover the concentration and log C together, from column 36
    // through 58.
    const struct {
        const char* what;
        int at;
        std::vector<std::string> texts;  // of the field, observation by observation
    } cases[] = {
        {"a concentration through exact and wide powers and a change of sign",
         36,
         {"  1.2345E-30", "  1.2346E-30", "  1.2346E-05", "  1.2347E-05", " -1.2347E-05"}},
        {"a concentration in another form",
         36,
         {"  1.2345E-05", "  1.2346E-05", "  1.2347e-05", "  1.2348e-05", "  1.2348E-05"}},
        {"a concentration with three digits of power",
         36,
         {"  1.0000E-05", " 1.0000E-100", " 1.0001E-100", " 1.0001E-101", " 1.0002E-101"}},
        {"a concentration's digit damaged",
         36,
         {"  1.2345E-05", "  1.2346E-05", "  1.2347E-05", "  1.23:7E-05", "  1.2348E-05"}},
        {"a concentration's power damaged",
         36,
         {"  1.2345E-05", "  1.2346E-05", "  1.2347E-05", "  1.2347E*05", "  1.2348E-05"}},
        {"a log C through its leading digits",
         48,
         {"   -12.3456", "   -12.3457", "   -10.0000", "    -9.9999", "   -10.0001"}},
        {"a log C's first digit alone changing",
         48,
         {"   -12.3456", "   -12.3457", "   -22.3457", "   -22.3458", "   -32.3458"}},
        {"a log C with a sign just before its point",
         48,
         {"     -.1234", "     -.1235", "     5.1235", "     -.1236", "     -.1237"}},
        {"a log C's digit damaged",
         48,
         {"   -12.3456", "   -12.3457", "   -12.3458", "   -12.34x8", "   -12.3459"}},
        {"a log C's point moved",
         48,
         {"   -12.3456", "   -12.3457", "   -12.3458", "   -123.458", "   -12.3459"}},
        {"a concentration past the exact powers that stays while log C changes",
         36,
         {"  1.2345E-30   -29.9085", "  1.2345E-30   -29.9084", "  1.2346E-30   -29.9084",
          "  1.2346E-30   -29.9083", "  1.2347E-05   -29.9082"}},
        {"a log C with a sign just before its point that stays while the concentration changes",
         36,
         {"  1.2345E-05     -.1234", "  1.2346E-05     -.1234", "  1.2346E-05     -.1235",
          "  1.2347E-05     -.1235", "  1.2347E-30     -.1235"}},
        {"both values' digits damaged at once",
         36,
         {"  1.2345E-05   -12.3456", "  1.2346E-05   -12.3457", "  1.23:6E-05   -12.34x7",
          "  1.2347E-05   -12.3458", "  1.2348E-05   -12.3459"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = "    3\n";
        for (std::size_t b = 0; b < c.texts.size(); ++b) {
            std::string block = ThreeLines(static_cast<char>('1' + b));
            // The replacement keeps the field's width, so only the first line of the block
            // changes, and the block still has three lines of the same length.
            block.replace(static_cast<std::size_t>(c.at), c.texts[b].size(), c.texts[b]);
            text += block;
        }
        ExpectReadAsEachLineAlone(text);
    }
}

// A rewind after some blocks, one of them with a solid dissolved and lines out of their places,
// and after the file's end: the blocks read again are read as their lines read alone are, the
// first with every field named, whatever the copies of the lines before held.
TEST(ResultFileChecks, BlocksReadAgainAfterARewindAreReadAsEachLineAlone) {
    // Five blocks. Each writes its index into a digit of the first line's concentration and log C,
    // so each block differs from the one before.
    std::string text = "    3\n";
    for (int b = 0; b < 5; ++b) {
        std::string block = ThreeLines(static_cast<char>('1' + b));
        // Columns 41 and 56 of the first line are digits of the concentration and of log C.
        block[41] = block[56] = static_cast<char>('0' + b);  // a concentration's and log C's digit
        if (b == 2) {
            // In the third block the second line's type at column 34 goes from 5 to 4, a solid
            // dissolved. The rotation then moves the first line to the end, so the lines stand out
            // of their places.
            block.replace(kResultLineLength + 1 + 34, 1, "4");
            std::rotate(block.begin(), block.begin() + kResultLineLength + 1, block.end());
        }
        text += block;
    }
    ScratchDirectory dir;
    const std::string path = dir.File("1dex.3");
    WriteWholeFile(path, text);
    const ReferenceRead reference = ReadReference(text);
    ASSERT_TRUE(reference.comparable);
    ASSERT_EQ(reference.blocks.size(), 5u);
    EngineResultFile file;
    std::string error;
    ASSERT_TRUE(file.OpenResultFile(path, error)) << error;
    // Rewinds after 4 blocks, after 1 and after all 5 plus the end. Each pass starts from the
    // data's beginning because the previous pass ends with a rewind.
    for (const std::size_t blocksBefore : {4u, 1u, 5u}) {
        SCOPED_TRACE("after " + std::to_string(blocksBefore) + " blocks");
        for (std::size_t b = 0; b < blocksBefore; ++b)
            ASSERT_EQ(file.ReadBlock(error), EngineResultFile::Block::kRead) << error;
        // After all five blocks the end is read too, so the rewind is tested from the end-of-file
        // state as well.
        if (blocksBefore == reference.blocks.size()) {
            ASSERT_EQ(file.ReadBlock(error), EngineResultFile::Block::kEnd) << error;
        }
        ASSERT_TRUE(file.RewindToData());
        // Every block after the rewind must read as the reference does, the first with no block
        // before it, whatever the reader kept from the earlier reads.
        for (std::size_t b = 0; b < reference.blocks.size(); ++b) {
            SCOPED_TRACE("block " + std::to_string(b));
            ASSERT_EQ(file.ReadBlock(error), EngineResultFile::Block::kRead) << error;
            ExpectBlockAsReference(file, reference.blocks[b],
                                   b == 0 ? std::vector<ReferenceLine>() : reference.blocks[b - 1]);
        }
        EXPECT_EQ(file.ReadBlock(error), EngineResultFile::Block::kEnd) << error;
        // Leaves the file at the data's start for the next pass.
        ASSERT_TRUE(file.RewindToData());
    }
}

// A file many times the reader's buffer whose blocks come at random with line ends alone or with
// carriage returns before them, so that the buffer is refilled in the middle of blocks: every
// block is read as its lines read alone are, names and all.
TEST(ResultFileChecks, BlocksAcrossTheBuffersRefillsAreReadAsEachLineAlone) {
    // Six fixed seeds, so the mix of line ends, and thus where the buffer refills fall, differs
    // from seed to seed yet stays the same from run to run.
    for (const unsigned seed : {83u, 84u, 85u, 86u, 87u, 88u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::minstd_rand random(seed);
        std::string text = "    3\n";
        // 9999 observations, each written with its own 4-wide number, make the file many times the
        // buffer.
        for (int observation = 1; observation <= 9999; ++observation) {
            std::string block = ThreeLines('1');
            char number[8];
            std::snprintf(number, sizeof number, "%4d", observation);
            for (std::size_t p = 0; p < block.size(); p += kResultLineLength + 1) {
                block.replace(p, 4, number);
                // The last digit of the observation number goes into the concentration and log C
                // of every line, so neighbouring blocks always differ in those values.
                const char digit = static_cast<char>('0' + observation % 10);
                block[p + 41] = digit;  // a digit of the concentration
                block[p + 56] = digit;  // and of log C
            }
            // Half the blocks on average get a carriage return before each line end, shifting
            // every later offset by three bytes per such block.
            if (random() % 2 == 0) {
                // Walks backwards from the block's end, so each insertion before a line end at p -
                // 1 leaves the earlier line ends where the loop expects them.
                for (std::size_t p = block.size(); p > 0; p -= kResultLineLength + 1)
                    block.insert(p - 1, "\r");
            }
            text += block;
        }
        ExpectReadAsEachLineAlone(text);
        // Stops at the first failing seed; the trace names it.
        if (HasFailure()) return;
    }
}

}  // namespace
}  // namespace calctest
