#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ProblemFileTestSupport.h"
#include "model/MessageTable.h"
#include "model/ProblemFile.h"
#include "model/ProblemFileFormat.h"
#include "model/ProblemReset.h"

namespace {

using namespace problem_test;

// Line numbers of the golden version-3 problem file.
constexpr int kVersionLine = 0;
constexpr int kMultiRunLine = 1;
constexpr int kOptionsLine = 2;
constexpr int kFirstComponentLine = 3;
constexpr int kAqueousTypeLine = 9;
constexpr int kCalciumCarbonateLine = 10;
constexpr int kHydroxideLine = 11;
constexpr int kFixedTypeLine = 14;
constexpr int kDissolvedSolidTypeLine = 17;

std::vector<std::string> GoldenLines() {
    std::vector<std::string> lines;
    std::stringstream in(ReadWholeFile(TestData("golden_v3.tvf")));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string Join(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

void Replace(std::string& line, const std::string& from, const std::string& to) {
    std::size_t at = line.find(from);
    ASSERT_NE(at, std::string::npos) << "'" << from << "' in '" << line << "'";
    line.replace(at, from.size(), to);
}

class ProblemFileDamaged : public ::testing::Test {
  protected:
    void SetUp() override { FreshRecords(dir_); }

    // Loads text as File > Open would, with the problem path already set to the file.
    ProblemLoadResult Load(const std::string& text) {
        const std::string path = dir_.File("damaged.tvf");
        WriteWholeFile(path, text);
        ResetProblem(gRunConfiguration, SelectionReset::WaterAndProton);
        std::strcpy(gRunConfiguration.problemPath, path.c_str());
        return LoadProblemFile(gRunConfiguration, path.c_str());
    }

    ScratchDirectory dir_;
};

// The empty problem a failed read leaves: defaults, no problem path, no MultiRun, no species,
// zero totals, and the components the opening left selected, in consistent columns.
void ExpectEmptyProblem() {
    const RunConfiguration defaults;
    EXPECT_STREQ(gRunConfiguration.problemPath, "");
    EXPECT_EQ(gRunConfiguration.temperature, defaults.temperature);
    EXPECT_EQ(gRunConfiguration.surfaceModel, defaults.surfaceModel);
    EXPECT_EQ(gRunConfiguration.maxIterations, defaults.maxIterations);
    EXPECT_EQ(gMultiRunSettings.kind, kSingleRun);
    EXPECT_EQ(gMultiRunSettings.variableCount, 0);
    EXPECT_STREQ(gMultiRunSettings.fieldDataFile, "");
    EXPECT_EQ(gSpeciesTable.lastIndex, -1);
    for (int t = kFirstSpeciesType; t <= kLastSpeciesType; ++t)
        EXPECT_EQ(gSpeciesTable.counts[t], 0);
    for (double total : gComponentTable.totals) EXPECT_EQ(total, 0.0);
    ASSERT_EQ(gComponentTable.selectedCount, 2);
    EXPECT_EQ(gComponentTable.position[kWaterId], 1);
    EXPECT_EQ(gComponentTable.position[kProtonId], 2);
}

// What every successful read must leave, whatever the file held.
void ExpectConsistentProblem() {
    const ComponentTable& c = gComponentTable;
    ASSERT_LE(c.selectedCount, kMaxProblemComponents);
    for (int col = 0; col < c.selectedCount; ++col) {
        const int id = c.componentIds[col];
        ASSERT_TRUE(id >= 1 && id <= kComponentCount);
        EXPECT_EQ(c.position[id], col + 1);
        EXPECT_EQ(c.selected[id], 1);
        if (col > 0) {
            EXPECT_LT(c.componentIds[col - 1], id);
        }
    }
    const SpeciesTable& s = gSpeciesTable;
    ASSERT_LT(s.lastIndex, kMaxSpecies);
    int sum = 0;
    for (int t = kSpeciesAqueous; t <= kSpeciesNotConsidered; ++t) sum += s.counts[t];
    EXPECT_EQ(sum, s.lastIndex + 1);
    for (int row = 0; row <= s.lastIndex; ++row) {
        const SpeciesRecord& r = *s.records[row];
        EXPECT_TRUE(r.type >= kSpeciesAqueous && r.type <= kSpeciesNotConsidered);
        if (row > 0) {
            EXPECT_LE(s.records[row - 1]->type, r.type);
        }
        EXPECT_EQ(r.name[kSpeciesNameLength], '\0');
        EXPECT_TRUE(r.logKVariable >= 0 && r.logKVariable <= 3);
    }
    EXPECT_TRUE(gMultiRunSettings.kind >= 0 && gMultiRunSettings.kind <= 3);
}

TEST_F(ProblemFileDamaged, GoldenFileReadsWhole) {
    ASSERT_TRUE(Load(Join(GoldenLines())).ok);
    EXPECT_EQ(gSpeciesTable.lastIndex, 5);
    ExpectConsistentProblem();
}

struct DamageCase {
    const char* name;
    std::function<void(std::vector<std::string>&)> damage;
};

const DamageCase kDamages[] = {
    {"version 4", [](auto& l) { l[kVersionLine] = "4"; }},
    {"version 0", [](auto& l) { l[kVersionLine] = "0"; }},
    {"version not a number", [](auto& l) { l[kVersionLine] = "three"; }},
    {"text after the version", [](auto& l) { l[kVersionLine] = "3 3"; }},
    {"MultiRun kind 4", [](auto& l) { Replace(l[kMultiRunLine], " 1 2 ab", " 4 2 ab"); }},
    {"four MultiRun variables", [](auto& l) { Replace(l[kMultiRunLine], " 1 2 ab", " 1 4 ab"); }},
    {"negative number of points", [](auto& l) { Replace(l[kMultiRunLine], "   11 ", "  -11 "); }},
    {"range start not finite",
     [](auto& l) { Replace(l[kMultiRunLine], "   0.0001", "      nan"); }},
    {"path token of 500 characters",
     [](auto& l) { Replace(l[kMultiRunLine], "ab^cdefg.xxx", std::string(500, 'p')); }},
    {"temperature infinite", [](auto& l) { Replace(l[kOptionsLine], "0 15.0", "0  inf"); }},
    {"temperature-corrections switch 2",
     [](auto& l) { Replace(l[kOptionsLine], "15.0 1 0", "15.0 2 0"); }},
    {"surface model 5", [](auto& l) { Replace(l[kOptionsLine], "15.0 1 0 0", "15.0 1 5 0"); }},
    {"ionic-strength mode 2",
     [](auto& l) { Replace(l[kOptionsLine], "0.00E+00 1   ", "0.00E+00 2   "); }},
    {"electroneutrality switch 3", [](auto& l) { l[kOptionsLine].back() = '3'; }},
    {"options line cut short", [](auto& l) { l[kOptionsLine].resize(60); }},
    {"component id 201",
     [](auto& l) { Replace(l[kFirstComponentLine + 2], "     14 ", "    201 "); }},
    {"component id 0",
     [](auto& l) { Replace(l[kFirstComponentLine + 2], "     14 ", "      0 "); }},
    {"component listed twice",
     [](auto& l) { l[kFirstComponentLine + 3] = l[kFirstComponentLine + 2]; }},
    {"component variable 4",
     [](auto& l) { Replace(l[kFirstComponentLine + 3], " -4.70  1 ", " -4.70  4 "); }},
    {"component name of 13 characters",
     [](auto& l) { Replace(l[kFirstComponentLine + 3], "CO3        ", "CO3456789ABCD"); }},
    {"26 components",
     [](auto& l) {
         std::vector<std::string> extra;
         for (int id = 50; id < 71; ++id) {
             char line[80];
             std::snprintf(line, sizeof line, "%7d -5.00  0 1.000E-03 X%-11d 0     0.00     0.00",
                           id, id);
             extra.push_back(line);
         }
         l.insert(l.begin() + kFirstComponentLine + 5, extra.begin(), extra.end());
     }},
    {"species type 7", [](auto& l) { l[kAqueousTypeLine] = "      7"; }},
    {"species type 1", [](auto& l) { l[kAqueousTypeLine] = "      1"; }},
    {"species types out of order", [](auto& l) { l[kDissolvedSolidTypeLine] = "      2"; }},
    {"type line holding more", [](auto& l) { l[kFixedTypeLine] = "      3 4"; }},
    {"coefficient of component 201",
     [](auto& l) { Replace(l[kHydroxideLine], "   3 -1.00", " 201 -1.00"); }},
    {"edit state 4", [](auto& l) { l[kHydroxideLine].back() = '4'; }},
    {"species id beyond 32 bits",
     [](auto& l) { Replace(l[kHydroxideLine], "   3301 ", "4294967296 "); }},
    {"log K not a number", [](auto& l) { Replace(l[kHydroxideLine], " -13.998", "  -abcde"); }},
    {"log K variable 9", [](auto& l) { Replace(l[kHydroxideLine], "(-1) 0", "(-1) 9"); }},
    {"species line cut inside its name", [](auto& l) { l[kHydroxideLine].resize(15); }},
    {"a fourth range needed",
     [](auto& l) {
         Replace(l[kHydroxideLine], "(-1) 0", "(-1) 3");
         Replace(l[kHydroxideLine], " 0   13.345", " 3   13.345");
     }},
    {"group end missing", [](auto& l) { l.erase(l.begin() + kFixedTypeLine - 1); }},
    {"text after the end", [](auto& l) { l.push_back("garbage"); }},
    {"closing empty lines missing", [](auto& l) { l.resize(l.size() - 2); }},
};

TEST_F(ProblemFileDamaged, OutOfRangeFieldsLeaveTheEmptyProblem) {
    for (const DamageCase& c : kDamages) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines = GoldenLines();
        c.damage(lines);
        ProblemLoadResult result = Load(Join(lines));
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.message, MSG_PROBLEM_FILE_UNREADABLE);
        ExpectEmptyProblem();
    }
}

TEST_F(ProblemFileDamaged, TruncationAtEveryLineFails) {
    const std::vector<std::string> lines = GoldenLines();
    for (std::size_t kept = 0; kept < lines.size(); ++kept) {
        SCOPED_TRACE("first " + std::to_string(kept) + " lines");
        std::vector<std::string> head(lines.begin(), lines.begin() + kept);
        ProblemLoadResult result = Load(Join(head));
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.message, MSG_PROBLEM_FILE_UNREADABLE);
        ExpectEmptyProblem();
    }
}

TEST(ProblemFileText, TruncationAtEveryByteFails) {
    const std::string text = Join(GoldenLines());
    ProblemImage image;
    ASSERT_TRUE(ParseProblemImage(text, image).ok);
    for (std::size_t size = 0; size < text.size(); ++size)
        ASSERT_FALSE(ParseProblemImage(text.substr(0, size), image).ok) << size << " bytes";
}

std::string ManySpecies(int count) {
    std::vector<std::string> golden = GoldenLines();
    std::vector<std::string> lines(golden.begin(), golden.begin() + kAqueousTypeLine + 1);
    Replace(lines[kMultiRunLine], " 1 2 ab", " 0 0 ab");
    Replace(lines[kFirstComponentLine + 3], " -4.70  1 ", " -4.70  0 ");
    for (int i = 0; i < count; ++i) {
        std::string line = golden[kHydroxideLine];
        char id[16];
        std::snprintf(id, sizeof id, "%7d ", 10000 + i);
        line.replace(0, 8, id);
        lines.push_back(line);
    }
    lines.insert(lines.end(), {"", "", ""});
    return Join(lines);
}

TEST_F(ProblemFileDamaged, The401stSpeciesIsRefused) {
    ASSERT_TRUE(Load(ManySpecies(kMaxSpecies)).ok);
    EXPECT_EQ(gSpeciesTable.lastIndex, kMaxSpecies - 1);
    EXPECT_EQ(gSpeciesTable.idCounter, 10000u + kMaxSpecies - 1);

    ProblemLoadResult result = Load(ManySpecies(kMaxSpecies + 1));
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, MSG_TOO_MANY_SPECIES);
    ExpectEmptyProblem();
}

TEST_F(ProblemFileDamaged, ReadProblemFileAnswersTheMessage) {
    WriteWholeFile(dir_.File("bad.tvf"), "3\nnot a problem file\n");
    WriteWholeFile(dir_.File("many.tvf"), ManySpecies(kMaxSpecies + 1));
    ResetProblem(gRunConfiguration, SelectionReset::WaterAndProton);
    std::vector<std::string> messages;
    for (const std::string& path : {dir_.File("bad.tvf"), dir_.File("missing.tvf"),
                                    dir_.File("many.tvf"), TestData("golden_v3.tvf")}) {
        const std::string message = ReadProblemFile(gRunConfiguration, path.c_str());
        if (!message.empty()) messages.push_back(message);
    }
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0], gMessageTable[MSG_PROBLEM_FILE_UNREADABLE]);
    EXPECT_EQ(messages[1], gMessageTable[MSG_PROBLEM_FILE_UNREADABLE]);
    EXPECT_EQ(messages[2], gMessageTable[MSG_TOO_MANY_SPECIES]);
}

// Seeded random damage: every outcome is either a consistent problem or the empty one.
TEST_F(ProblemFileDamaged, RandomDamageNeverBreaksTheRecords) {
    const std::vector<std::string> golden = GoldenLines();
    const std::string pool = "0123456789 -+.eE~%\t\r\nx";
    std::mt19937 random(20261215);
    int read = 0;
    for (int round = 0; round < 400; ++round) {
        std::vector<std::string> lines = golden;
        const int edits = 1 + static_cast<int>(random() % 3);
        for (int e = 0; e < edits; ++e) {
            std::string& line = lines[random() % lines.size()];
            switch (random() % 4) {
                case 0:
                    if (!line.empty()) line[random() % line.size()] = pool[random() % pool.size()];
                    break;
                case 1:
                    if (!line.empty()) line.erase(random() % line.size(), 1);
                    break;
                case 2:
                    line.insert(random() % (line.size() + 1), 1, pool[random() % pool.size()]);
                    break;
                default:
                    lines.insert(lines.begin() + random() % lines.size(), line);
                    break;
            }
        }
        SCOPED_TRACE("round " + std::to_string(round));
        ProblemLoadResult result = Load(Join(lines));
        if (result.ok) {
            ++read;
            ExpectConsistentProblem();
        } else {
            ExpectEmptyProblem();
        }
    }
    EXPECT_GT(read, 0);
}

}  // namespace
