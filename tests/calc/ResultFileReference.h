#pragma once

// A result file read the plain way, each line alone through ParseResultLine, to hold the block
// reader (which takes unchanged fields from the block before and reads the engine's forms by
// whole words) to the same lines, values and refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "calc/EngineResultFile.h"
#include "calc/ResultNumberFields.h"

namespace calctest {

/// One line as the reference read it, its name copied.
struct ReferenceLine {
    int observation = 0;
    std::int64_t speciesId = 0;
    int type = 0;
    std::string name;
    double values[kResultValueCount] = {};
};

/// The file's blocks, each in the block reader's sorted order, up to the first line that
/// ParseResultLine refuses.
struct ReferenceRead {
    bool comparable = false;  ///< false: a count line the opener refuses, or a line so long
                              ///< that the reader splits it
    std::vector<std::vector<ReferenceLine>> blocks;
    long damagedLine = 0;  ///< the file's line number of that refused line, 0 when none is
    std::string why;       ///< ParseResultLine's reason
};

inline ReferenceRead ReadReference(const std::string& text) {
    ReferenceRead read;
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() > 255) return read;
        lines.push_back(line);
        at = end + 1;
    }
    int count = 0;
    if (lines.empty() || !ReadResultWhole(lines[0], count) || count < 1 ||
        count > kMaxLinesPerObservation)
        return read;
    read.comparable = true;
    for (std::size_t k = 1; k < lines.size(); ++k) {
        EngineResultLine parsed;
        std::string why;
        if (!ParseResultLine(lines[k], parsed, why)) {
            read.damagedLine = static_cast<long>(k) + 1;
            read.why = why;
            break;
        }
        if ((k - 1) % static_cast<std::size_t>(count) == 0) read.blocks.emplace_back();
        ReferenceLine line{
            parsed.observation, parsed.speciesId, parsed.type, std::string(parsed.name), {}};
        std::memcpy(line.values, parsed.values, sizeof line.values);
        read.blocks.back().push_back(line);
    }
    for (auto& block : read.blocks)
        std::sort(block.begin(), block.end(), [](const ReferenceLine& a, const ReferenceLine& b) {
            return a.type != b.type ? a.type < b.type : a.speciesId < b.speciesId;
        });
    return read;
}

inline bool SameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

/// The block just read against the reference's block of that observation, line by line and
/// bit for bit; and every field ChangedFieldsAt does not name holds what the block before
/// (before, in sorted order; empty for the first block) held.
inline void ExpectBlockAsReference(const EngineResultFile& file,
                                   const std::vector<ReferenceLine>& reference,
                                   const std::vector<ReferenceLine>& before) {
    ASSERT_EQ(static_cast<int>(reference.size()), file.LinesPerObservation());
    for (int i = 0; i < file.LinesPerObservation(); ++i) {
        SCOPED_TRACE("sorted line " + std::to_string(i));
        const ReferenceLine& expected = reference[static_cast<std::size_t>(i)];
        const EngineResultLine& line = file.LineAt(i);
        EXPECT_EQ(line.observation, expected.observation);
        EXPECT_EQ(line.speciesId, expected.speciesId);
        EXPECT_EQ(line.type, expected.type);
        EXPECT_EQ(std::string(line.name), expected.name);
        for (int v = 0; v < kResultValueCount; ++v) {
            EXPECT_TRUE(SameBits(line.values[v], expected.values[v]))
                << "value " << v + 1 << ": " << line.values[v] << " for " << expected.values[v];
        }
        const unsigned changed = file.ChangedFieldsAt(i);
        if (before.empty()) {
            EXPECT_EQ(changed, EngineResultFile::kEveryFieldChanged);
            continue;
        }
        const ReferenceLine& previous = before[static_cast<std::size_t>(i)];
        if ((changed & EngineResultFile::kIdentityChanged) == 0) {
            EXPECT_EQ(expected.speciesId, previous.speciesId);
            EXPECT_EQ(expected.type, previous.type);
            EXPECT_EQ(expected.name, previous.name);
        }
        for (int v = 0; v < kResultValueCount; ++v) {
            if ((changed & EngineResultFile::kValueChanged(v + 1)) == 0) {
                EXPECT_TRUE(SameBits(expected.values[v], previous.values[v]))
                    << "value " << v + 1 << " is not named as changed";
            }
        }
    }
}

/// The line number a block reader's message names ("Line <n> of ..."), 0 when it names none.
inline long MessageLine(const std::string& error) {
    if (error.rfind("Line ", 0) != 0) return 0;
    return std::stol(error.substr(5));
}

}  // namespace calctest
