#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tablekit/TableKit.h"
#include "tests/data/ThermTables.h"
#include "tests/support/ScratchDirectory.h"
#include "tools/thermbuild/SpeciesSource.h"
#include "tools/thermbuild/ThermDatabaseWriter.h"

namespace {

namespace fs = std::filesystem;
using tavrix_test::ScratchDirectory;
using thermbuild::SpeciesEntry;

constexpr int kFieldCount = 17;

struct TableCloser {
    void operator()(DATA4* data) const { d4close(data); }
};
using TableHandle = std::unique_ptr<DATA4, TableCloser>;

double field(DATA4* table, int number) {
    return f4double(d4fieldJ(table, static_cast<short>(number)));
}

std::string trimmedName(DATA4* table) {
    std::string name = f4str(d4fieldJ(table, 9));
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return name;
}

std::string keyPiece(double id, const char* format) {
    char text[16];
    std::snprintf(text, sizeof text, format, id);
    return text;
}

// The tag key of the current record: the six component ids "%7.0lf", then the species id.
std::string currentKey(DATA4* table) {
    std::string key;
    for (int i = 1; i <= 6; ++i) key += keyPiece(field(table, i), "%7.0lf");
    return key + keyPiece(field(table, 7), "%11.0lf");
}

// Builds the database of the repository's species table once, in a directory of its own.
class ThermDatabase : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        dir_ = new ScratchDirectory;
        source_ = new thermbuild::SpeciesSource(
            thermbuild::readSpeciesSource(thermtest::thermTableFolder() + "/species.txt"));
        if (source_->error.empty())
            built_ = thermbuild::writeThermDatabase(source_->entries, dir_->File("therm.dbf"),
                                                    buildError_);
    }
    static void TearDownTestSuite() {
        delete source_;
        delete dir_;
    }
    void SetUp() override {
        ASSERT_EQ(source_->error, "");
        ASSERT_TRUE(built_) << buildError_;
        ASSERT_EQ(code4init(&c4_), 0);
        table_.reset(d4open(&c4_, dir_->File("therm.dbf").c_str()));
        ASSERT_NE(table_, nullptr) << c4_.errorText;
    }
    void TearDown() override {
        table_.reset();
        code4initUndo(&c4_);
    }

    static const std::vector<SpeciesEntry>& entries() { return source_->entries; }

    // Species ids whose components are all in the selection, taken from the text table.
    static std::set<unsigned> expectedSelection(const std::set<int>& selected) {
        std::set<unsigned> ids;
        for (const SpeciesEntry& entry : entries()) {
            bool all = true;
            for (int id : entry.componentIds) all = all && (id == 0 || selected.count(id));
            if (all) ids.insert(entry.id);
        }
        return ids;
    }

    CODE4 c4_;
    TableHandle table_;

  private:
    static ScratchDirectory* dir_;
    static thermbuild::SpeciesSource* source_;
    static bool built_;
    static std::string buildError_;
};

ScratchDirectory* ThermDatabase::dir_ = nullptr;
thermbuild::SpeciesSource* ThermDatabase::source_ = nullptr;
bool ThermDatabase::built_ = false;
std::string ThermDatabase::buildError_;

TEST_F(ThermDatabase, ReopensWithEverySpeciesOfTheTextTable) {
    DATA4* table = table_.get();
    ASSERT_EQ(d4numFields(table), kFieldCount);
    ASSERT_EQ(d4recCount(table), static_cast<long>(entries().size()));
    std::map<unsigned, const SpeciesEntry*> byId;
    for (const SpeciesEntry& entry : entries()) byId[entry.id] = &entry;

    std::set<unsigned> seen;
    for (int rc = d4top(table); rc == r4success; rc = d4skip(table, 1)) {
        unsigned id = static_cast<unsigned>(field(table, 7));
        SCOPED_TRACE("species " + std::to_string(id));
        ASSERT_TRUE(byId.count(id));
        const SpeciesEntry& entry = *byId[id];
        EXPECT_TRUE(seen.insert(id).second);
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(field(table, 1 + i), entry.componentIds[i]);
            EXPECT_EQ(field(table, 11 + i), entry.coefficients[i]);
        }
        EXPECT_EQ(field(table, 8), entry.type);
        EXPECT_EQ(trimmedName(table), entry.name);
        EXPECT_EQ(field(table, 10), entry.logK);
        EXPECT_EQ(field(table, 17), entry.deltaH);
    }
    EXPECT_EQ(seen.size(), entries().size());
}

TEST_F(ThermDatabase, TagOrdersByComponentIdsAndRecordsAreStoredInThatOrder) {
    DATA4* table = table_.get();
    TAG4* tag = d4tag(table, "I6_TAG");
    ASSERT_NE(tag, nullptr);
    d4tagSelect(table, tag);
    std::string previousKey;
    long previousRecord = 0, count = 0;
    for (int rc = d4top(table); rc == r4success; rc = d4skip(table, 1)) {
        std::string key = currentKey(table);
        SCOPED_TRACE(key);
        EXPECT_LT(previousKey, key);
        // Component ids ascend within a record; the unused places are 0 and come last.
        for (int i = 1; i < 6; ++i) {
            double here = field(table, i), next = field(table, i + 1);
            EXPECT_TRUE(next == 0 || (here != 0 && here < next));
        }
        // The scan compares record numbers, so the records follow the tag order.
        EXPECT_GT(d4recNo(table), previousRecord);
        previousKey = key;
        previousRecord = d4recNo(table);
        ++count;
    }
    EXPECT_EQ(count, d4recCount(table));
}

TEST_F(ThermDatabase, PrefixSeekFindsTheRecordsOfLeadingComponents) {
    struct Case {
        std::vector<int> leading;
        std::set<unsigned> mustInclude;
    };
    // H2O alone leads OH(-); H(+) then CO3 lead HCO3(-); H(+) then PO4(3-) lead HPO4(2-) and H3PO4.
    const Case cases[] = {
        {{2, 3}, {3800}},
        {{3, 23}, {31800}},
        {{3, 54}, {41100, 41200}},
    };
    DATA4* table = table_.get();
    d4tagSelect(table, d4tag(table, "I6_TAG"));
    for (const Case& c : cases) {
        std::string prefix;
        for (int id : c.leading) prefix += keyPiece(id, "%7.0lf");
        SCOPED_TRACE("'" + prefix + "'");
        std::set<unsigned> expected;
        for (const SpeciesEntry& entry : entries()) {
            bool match = true;
            for (size_t i = 0; i < c.leading.size(); ++i)
                match = match && entry.componentIds[i] == c.leading[i];
            if (match) expected.insert(entry.id);
        }
        std::set<unsigned> found;
        for (int rc = d4seek(table, prefix.c_str()); rc == r4success;
             rc = d4seekNext(table, prefix.c_str()))
            EXPECT_TRUE(found.insert(static_cast<unsigned>(field(table, 7))).second);
        EXPECT_EQ(found, expected);
        for (unsigned id : c.mustInclude) EXPECT_TRUE(found.count(id)) << id;
    }
}

TEST_F(ThermDatabase, WalkOverASelectionFindsExactlyTheSpeciesOfSelectedComponents) {
    struct Case {
        std::set<int> selected;
        std::set<unsigned> mustInclude;
        std::set<unsigned> mustExclude;
    };
    const int ca = 14, fe2 = 27, fe3 = 33;
    const Case cases[] = {
        // H2O and H(+): OH(-), nothing of carbonate.
        {{2, 3}, {3800}, {31800}},
        // With Ca(2+) and CO3: HCO3(-), CO2 (g) and calcite, but no O2 (g) without e(-).
        {{2, 3, ca, 23}, {3800, 31800, 390200, 208500}, {390000}},
        // With e(-) and both iron states: the iron couple and O2 (g).
        {{1, 2, 3, fe2, fe3}, {174700, 390000}, {31800}},
        // A lone component without H2O or H(+) forms nothing of its own.
        {{23}, {}, {31800}},
    };
    DATA4* table = table_.get();
    d4tagSelect(table, d4tag(table, "I6_TAG"));
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.selected));
        std::set<unsigned> found;
        // Every species sorts under its lowest component: walk the keys led by each selected id.
        for (int lead : c.selected) {
            std::string prefix = keyPiece(lead, "%7.0lf");
            for (int rc = d4seek(table, prefix.c_str()); rc == r4success;
                 rc = d4seekNext(table, prefix.c_str())) {
                bool all = true;
                for (int i = 1; i <= 6; ++i) {
                    int id = static_cast<int>(field(table, i));
                    all = all && (id == 0 || c.selected.count(id));
                }
                if (all) found.insert(static_cast<unsigned>(field(table, 7)));
            }
        }
        EXPECT_EQ(found, expectedSelection(c.selected));
        for (unsigned id : c.mustInclude) EXPECT_TRUE(found.count(id)) << id;
        for (unsigned id : c.mustExclude) EXPECT_FALSE(found.count(id)) << id;
    }
}

TEST(ThermDatabaseBuildStep, PutsTheDatabaseAndTheComponentListInPlace) {
    const char* application = std::getenv("TAVRIX_APPLICATION_DIR");
    const char* seed = std::getenv("TAVRIX_STORAGE_SEED_DIR");
    ASSERT_NE(application, nullptr);
    ASSERT_NE(seed, nullptr);
    EXPECT_TRUE(fs::exists(fs::path(application) / "therm.cdx"));
    EXPECT_TRUE(fs::exists(fs::path(seed) / "comp.dat"));
    EXPECT_EQ(fs::file_size(fs::path(seed) / "comp.dat"),
              fs::file_size(fs::path(TAVRIX_SOURCE_DIR) / "data" / "comp.dat"));

    CODE4 c4;
    ASSERT_EQ(code4init(&c4), 0);
    {
        TableHandle table(d4open(&c4, (fs::path(application) / "therm.dbf").c_str()));
        ASSERT_NE(table, nullptr);
        thermbuild::SpeciesSource source =
            thermbuild::readSpeciesSource(thermtest::thermTableFolder() + "/species.txt");
        EXPECT_EQ(d4recCount(table.get()), static_cast<long>(source.entries.size()));
        EXPECT_NE(d4tag(table.get(), "I6_TAG"), nullptr);
    }
    code4initUndo(&c4);
}

}  // namespace
