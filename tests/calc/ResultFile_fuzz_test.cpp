// The engine's result files under seeded mutated bytes: every file is refused with a message
// naming it, or read whole into blocks of its count of finite lines, each observation holding the
// lines of the first; and the block reader reads and refuses as each line read alone does.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "base/Utf8Text.h"
#include "calc/EngineResultFile.h"
#include "tests/calc/ResultFileReference.h"
#include "tests/support/FuzzHarness.h"
#include "tests/support/ScratchDirectory.h"
#include "tests/support/WholeFile.h"

namespace {

using tavrix_test::Fuzz;
using tavrix_test::FuzzDefaultInputs;
using tavrix_test::FuzzVerdict;
using tavrix_test::ReadWholeFile;
using tavrix_test::WriteWholeFile;

// Joins a name to the test-data folder fixed at build time as TAVRIX_TESTDATA_DIR and returns that
// file's whole bytes as a seed.
std::string Testdata(const std::string& name) {
    return ReadWholeFile(std::string(TAVRIX_TESTDATA_DIR) + "/" + name);
}

// Collects KeyAt of each line in the block just read; a set drops repeats, so its size falls below
// LinesPerObservation exactly when two lines of the block share a key.
std::set<std::int64_t> Keys(const EngineResultFile& block) {
    std::set<std::int64_t> keys;
    for (int i = 0; i < block.LinesPerObservation(); ++i) keys.insert(block.KeyAt(i));
    return keys;
}

TEST(ResultFileFuzz, DamagedResultFilesAreRefusedOrReadWhole) {
    const std::vector<std::string> seeds = {
        Testdata("single/1dex.3"),
        Testdata("titration/1dex.17"),
        Testdata("field-data/1dex.3"),
        Testdata("surface/1dex.3"),
        Testdata("two-way/1dex.14"),
        Testdata("faults/result-non-finite/result-nan-inf.1dex.14"),
        Testdata("faults/result-duplicate-line/titration-duplicate-line.1dex.3"),
        Testdata("faults/result-not-utf8/name-ending-in-0x80.1dex.3"),
    };
    // Every mutated input goes to the same scratch file named 1dex.3, so each message can be
    // checked for that one path.
    tavrix_test::ScratchDirectory dir;
    const std::string path = dir.File("1dex.3");
    const auto report = Fuzz("result file", seeds, [&](const std::string& input) {
        WriteWholeFile(path, input);
        // The reference reads the input bytes in memory, each line alone, independently of the
        // block reader that reads the written file.
        const calctest::ReferenceRead reference = calctest::ReadReference(input);
        EngineResultFile file;
        std::string error;
        if (!file.OpenResultFile(path, error)) {
            EXPECT_NE(error.find(path), std::string::npos) << error;
            return FuzzVerdict::Refused;
        }
        std::set<std::int64_t> first;
        int observations = 0;
        for (;;) {
            const EngineResultFile::Block read = file.ReadBlock(error);
            if (read == EngineResultFile::Block::kEnd) break;
            if (read == EngineResultFile::Block::kDamaged) {
                EXPECT_NE(error.find(path), std::string::npos) << error;
                // A line refused alone is refused there, or the file at a line before it.
                const long line = calctest::MessageLine(error);
                // The reference binds only when it found a refused line: the block reader may
                // refuse at that line or earlier, never later, and at that very line its message
                // must carry ParseResultLine's reason word for word.
                if (reference.comparable && reference.damagedLine > 0) {
                    EXPECT_GT(line, 0) << error;
                    EXPECT_LE(line, reference.damagedLine) << error;
                    if (line == reference.damagedLine) {
                        EXPECT_EQ(error, "Line " + std::to_string(line) + " of the result file " +
                                             path + " is damaged: " + reference.why + ".");
                    }
                }
                return FuzzVerdict::Refused;
            }
            ++observations;
            if (reference.comparable) {
                const long lastLine =
                    1 + static_cast<long>(observations) * file.LinesPerObservation();
                EXPECT_TRUE(reference.damagedLine == 0 || reference.damagedLine > lastLine)
                    << "line " << reference.damagedLine << ", refused alone, was read";
                const auto b = static_cast<std::size_t>(observations - 1);
                // The reference's blocks stop at its first refused line, so a block read past them
                // means the block reader took a line the reference refused.
                if (b < reference.blocks.size()) {
                    // The reference block before this one is passed so unchanged fields can be
                    // checked against it; the first block gets an empty one and must name every
                    // field as changed.
                    calctest::ExpectBlockAsReference(
                        file, reference.blocks[b],
                        b == 0 ? std::vector<calctest::ReferenceLine>() : reference.blocks[b - 1]);
                } else {
                    ADD_FAILURE() << "a block past those read alone";
                }
            }
            for (int i = 0; i < file.LinesPerObservation(); ++i) {
                // The observation field must equal the 1-based count of blocks read so far.
                EXPECT_EQ(file.ObservationAt(i), observations);
                EXPECT_EQ(file.NameAt(i).size(), 20u);
                // A name reaches the tables as text: UTF-8, no control byte.
                EXPECT_TRUE(base::IsValidUtf8(file.NameAt(i))) << file.NameAt(i);
                for (const char c : file.NameAt(i))
                    EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 || c == 0x7F);
                // Values are numbered 1 to 5 here, and each must be finite; neither NaN nor
                // infinity may pass.
                for (int v = 1; v <= 5; ++v) EXPECT_TRUE(std::isfinite(file.ValueAt(i, v)));
                // Sorted: type first, ids ascending within a type.
                if (i > 0) {
                    EXPECT_LE(file.TypeAt(i - 1), file.TypeAt(i));
                    if (file.TypeAt(i - 1) == file.TypeAt(i)) {
                        EXPECT_LT(file.SpeciesIdAt(i - 1), file.SpeciesIdAt(i));
                    }
                }
            }
            const std::set<std::int64_t> keys = Keys(file);
            EXPECT_EQ(static_cast<int>(keys.size()), file.LinesPerObservation())
                << "no line twice in an observation";
            // The first block's keys become the set every later observation must match exactly.
            if (observations == 1) first = keys;
            EXPECT_EQ(keys, first);
            // Stops reading this input at its first failure, so one bad file does not flood the
            // output.
            if (::testing::Test::HasFailure()) break;
        }
        // A file that opens but holds no block counts as refused.
        return observations > 0 ? FuzzVerdict::Taken : FuzzVerdict::Refused;
    });
    // Both verdicts must have occurred, so the seeds and mutations reach both the refusing and the
    // reading paths.
    EXPECT_GE(report.executed, FuzzDefaultInputs());
    EXPECT_GT(report.taken, 0u);
    EXPECT_GT(report.refused, 0u);
}

}  // namespace
