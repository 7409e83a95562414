// A table written in one pass by the builder against the same table written through the kit's
// calls: the same bytes in the table and in its index, whatever way the index is built; and a
// failed write leaves nothing behind.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tablekit/TableBuilder.h"
#include "tablekit/TableKit.h"
#include "tests/tablekit/TableKitTestSupport.h"

namespace {

using tablekit::TableBuilder;
using tablekit_test::ErrorCapture;
using tablekit_test::FileSizeLimit;
using tablekit_test::firstDifference;
using tablekit_test::readBytes;
using tavrix_test::ScratchDirectory;

constexpr std::size_t kDateOffset = 1;
constexpr std::size_t kDateBytes = 3;

// A result-shaped table: whole numbers, a name, doubles and a number with decimals, all nullable
// but the name; and a whole number wider than a double's exact digits.
const FIELD4INFO kFields[] = {
    {"Obs", 'N', 11, 0, r4null},  {"SpeciesID", 'N', 11, 0, r4null}, {"Name", 'C', 20, 0, 0},
    {"Type", 'N', 3, 0, r4null},  {"Conc", 'B', 8, 0, r4null},       {"LogC", 'B', 8, 0, r4null},
    {"Stoch", 'N', 7, 2, r4null}, {"Count", 'N', 18, 0, r4null},     {nullptr, 0, 0, 0, 0}};
enum Field { kObs = 1, kId, kName, kType, kConc, kLogC, kStoch, kCount };

const TAG4INFO kResultTags[] = {
    {"OBS_TAG", "str(Obs,7,0)+str(SpeciesID,11,0)", nullptr, 0, 0},
    {"VAL_TAG", "str(SpeciesID,11,0)+str(Obs,7,0)", nullptr, 0, 0},
    {"TYPE_TAG", "str(Obs,7,0)+str(Type,7,0)+str(SpeciesID,11,0)", nullptr, 0, 0},
    {nullptr, nullptr, nullptr, 0, 0}};
const TAG4INFO kPartCountTags[] = {
    {"ID_TAG", "str(SpeciesID,11,0)", nullptr, 0, 0},
    {"FOUR_TAG", "str(Type,2,0)+str(Obs,5,0)+str(SpeciesID,9,0)+str(Type,3,0)", nullptr, 0, 0},
    {nullptr, nullptr, nullptr, 0, 0}};
const TAG4INFO kObsTag[] = {{"OBS_TAG", "str(Obs,7,0)", nullptr, 0, 0},
                            {nullptr, nullptr, nullptr, 0, 0}};
const TAG4INFO kNameTags[] = {{"NAME_TAG", "Name+str(Obs,7,0)", nullptr, 0, 0},
                              {"OBS_TAG", "str(Obs,7,0)", nullptr, 0, 0},
                              {nullptr, nullptr, nullptr, 0, 0}};

// One value given to a field of the record being written.
struct Set {
    enum Kind { kWhole, kNumber, kText, kNull } kind;
    int field;
    std::int64_t whole = 0;
    double number = 0.0;
    std::string text;
};

// One record: blank, or a copy of the record `back` records before it, then its values.
struct Record {
    int back = 0;
    std::vector<Set> sets;
};

Set Whole(int field, std::int64_t v) {
    return {Set::kWhole, field, v, 0.0, {}};
}
Set Number(int field, double v) {
    return {Set::kNumber, field, 0, v, {}};
}
Set Text(int field, std::string v) {
    return {Set::kText, field, 0, 0.0, std::move(v)};
}
Set Null(int field) {
    return {Set::kNull, field, 0, 0.0, {}};
}

// Blocks of `lines` records an observation, as an import writes them: a line's record starts as
// the one of the block before and only its observation and its changed values are set again.
std::vector<Record> Blocks(int observations, int lines,
                           const std::function<void(int, int, Record&)>& more) {
    std::vector<Record> records;
    for (int obs = 1; obs <= observations; ++obs) {
        for (int i = 0; i < lines; ++i) {
            Record r;
            r.back = obs > 1 ? lines : 0;
            r.sets.push_back(Whole(kObs, obs));
            if (obs == 1) {
                r.sets.push_back(Whole(kId, 1000 + 37 * ((i * 7) % lines)));
                r.sets.push_back(Text(kName, "species " + std::to_string(i)));
                r.sets.push_back(Whole(kType, i % 6));
            }
            if (obs == 1 || i % 3 == obs % 3) {
                r.sets.push_back(i % 5 == 0 ? Null(kConc) : Number(kConc, 1e-3 * obs * (i + 1)));
                r.sets.push_back(Number(kLogC, -0.5 * i - 1e-4 * obs));
                r.sets.push_back(i % 4 == 1 ? Null(kStoch) : Number(kStoch, 0.25 * i));
            }
            if (more) more(obs, i, r);
            records.push_back(std::move(r));
        }
    }
    return records;
}

int KeepBack(const std::vector<Record>& records) {
    int most = 0;
    for (const Record& r : records) most = std::max(most, r.back);
    return most;
}

// The table through the kit's calls: its records appended, then its tags built over them.
void WriteThroughTheKit(const std::string& path, const TAG4INFO* tags,
                        const std::vector<Record>& records, const FIELD4INFO* fields = kFields) {
    CODE4 c4;
    code4init(&c4);
    DATA4* data = d4create(&c4, path.c_str(), fields, nullptr);
    ASSERT_NE(data, nullptr) << c4.errorText;
    ASSERT_EQ(d4appendStart(data, 0), r4success);
    const std::size_t width = static_cast<std::size_t>(d4recWidth(data));
    std::vector<std::vector<char>> written;
    for (const Record& r : records) {
        ASSERT_EQ(d4append(data), r4success) << c4.errorText;
        if (r.back > 0) std::memcpy(d4record(data), written[written.size() - r.back].data(), width);
        for (const Set& s : r.sets) {
            FIELD4* f = d4fieldJ(data, static_cast<short>(s.field));
            switch (s.kind) {
                case Set::kWhole:
                    f4assignLong(f, static_cast<long>(s.whole));
                    break;
                case Set::kNumber:
                    f4assignDouble(f, s.number);
                    break;
                case Set::kText:
                    f4assign(f, s.text.c_str());
                    break;
                case Set::kNull:
                    f4assignNull(f);
                    break;
            }
        }
        written.emplace_back(d4record(data), d4record(data) + width);
    }
    if (tags != nullptr) {
        ASSERT_NE(i4create(data, nullptr, tags), nullptr) << c4.errorText;
    }
    ASSERT_EQ(d4close(data), r4success) << c4.errorText;
}

// One value given to the builder's current record.
void Apply(TableBuilder& table, const Set& s) {
    const tablekit::BuiltField& f = table.Field(s.field);
    switch (s.kind) {
        case Set::kWhole:
            table.SetWhole(f, s.whole);
            break;
        case Set::kNumber:
            table.SetNumber(f, s.number);
            break;
        case Set::kText:
            table.SetText(f, s.text.c_str());
            break;
        case Set::kNull:
            table.SetNull(f);
            break;
    }
}

// The same through the builder; false with its message when a call fails.
bool Build(TableBuilder& table, const std::string& path, const TAG4INFO* tags,
           const std::vector<Record>& records, const FIELD4INFO* fields = kFields) {
    if (!table.Create(path, fields, tags, KeepBack(records))) return false;
    for (const Record& r : records) {
        if ((r.back > 0 ? table.AppendCopy(r.back) : table.Append()) == nullptr) return false;
        for (const Set& s : r.sets) Apply(table, s);
    }
    return table.Finish();
}

std::vector<char> TableBytes(const std::string& path) {
    std::vector<char> bytes = readBytes(path);
    // The day of the last update, in case the two were written either side of midnight.
    for (std::size_t i = 0; i < kDateBytes && kDateOffset + i < bytes.size(); ++i)
        bytes[kDateOffset + i] = 0;
    return bytes;
}

// The table built against the one the kit's calls wrote, byte for byte but for the day of the
// update, and so their indexes where there are tags.
void ExpectTheKitsBytes(const ScratchDirectory& dir, const TAG4INFO* tags) {
    const std::vector<char> kit = TableBytes(dir.File("kit.dbf"));
    const std::vector<char> built = TableBytes(dir.File("built.dbf"));
    EXPECT_TRUE(kit == built) << "table: " << firstDifference(kit, built);
    if (tags != nullptr) {
        const std::vector<char> kitIndex = readBytes(dir.File("kit.cdx"));
        const std::vector<char> builtIndex = readBytes(dir.File("built.cdx"));
        EXPECT_TRUE(kitIndex == builtIndex) << "index: " << firstDifference(kitIndex, builtIndex);
    }
}

TEST(TableBuilder, WritesTheBytesTheKitsCallsWrite) {
    const struct {
        const char* what;
        const TAG4INFO* tags;
        std::vector<Record> records;
    } cases[] = {
        {"an empty table", kResultTags, {}},
        {"one record", kResultTags, Blocks(1, 1, nullptr)},
        {"a block of lines", kResultTags, Blocks(1, 40, nullptr)},
        {"blocks over many index nodes", kResultTags, Blocks(120, 37, nullptr)},
        {"more records than one write takes", kResultTags, Blocks(700, 120, nullptr)},
        {"no index", nullptr, Blocks(30, 11, nullptr)},
        {"every key the same", kResultTags,
         Blocks(60, 30,
                [](int, int, Record& r) {
                    r.sets.push_back(Whole(kObs, 4));
                    r.sets.push_back(Whole(kId, 77));
                })},
        {"null and blank key fields", kResultTags,
         Blocks(50, 25,
                [](int obs, int i, Record& r) {
                    if (obs % 7 == 0 && i % 2 == 0) r.sets.push_back(Null(kObs));
                    if (obs == 1 && i % 9 == 4) r.sets.push_back(Null(kId));
                    if (obs == 1 && i % 9 == 5) r.sets.push_back(Null(kType));
                })},
        {"a key field never set", kResultTags,
         Blocks(20, 15,
                [](int obs, int, Record& r) {
                    if (obs == 1) r.sets.erase(r.sets.begin() + 3);  // the type
                })},
        {"keys descending in record order", kResultTags,
         Blocks(80, 20,
                [](int obs, int i, Record& r) {
                    r.sets.push_back(Whole(kObs, 1000 - obs));
                    r.sets.push_back(Whole(kId, 5000 - 3 * i - obs));
                })},
        {"a whole number wider than its key part", kResultTags,
         Blocks(10, 10,
                [](int obs, int i, Record& r) {
                    if (obs == 3 && i == 2) r.sets.push_back(Whole(kObs, 123456789));
                })},
        {"whole numbers one apart past a double's exact digits", kResultTags,
         Blocks(2, 6,
                [](int obs, int i, Record& r) {
                    r.sets.push_back(Whole(kCount, (std::int64_t{1} << 53) - 3 + 6 * obs + i));
                })},
        {"a negative whole number in a key", kResultTags,
         Blocks(10, 10,
                [](int obs, int i, Record& r) {
                    if (obs == 4 && i == 1) r.sets.push_back(Whole(kId, -12));
                })},
        {"a fraction in a key field", kResultTags,
         Blocks(10, 10,
                [](int obs, int i, Record& r) {
                    if (obs == 2 && i == 6) r.sets.push_back(Number(kType, 2.5));
                })},
        {"observations whose lines come in other orders", kResultTags,
         Blocks(45, 18,
                [](int obs, int i, Record& r) {
                    if (obs == 20 || obs == 33)
                        r.sets.push_back(Whole(kId, 1000 + 37 * (((i + obs) * 7) % 18)));
                })},
        {"a species twice in each observation", kResultTags,
         Blocks(30, 14,
                [](int obs, int i, Record& r) {
                    if (obs == 1) r.sets.push_back(Whole(kId, 500 - 3 * (i % 5)));
                })},
        {"an observation whose species differ", kResultTags,
         Blocks(40, 12,
                [](int obs, int i, Record& r) {
                    if (obs == 25 && i == 4) r.sets.push_back(Whole(kId, 3));
                })},
        {"an observation with fewer lines", kResultTags,
         [] {
             std::vector<Record> records = Blocks(30, 16, nullptr);
             records.resize(records.size() - 5);
             return records;
         }()},
        {"an observation number falling back", kResultTags,
         Blocks(30, 16,
                [](int obs, int, Record& r) {
                    if (obs == 12) r.sets.push_back(Whole(kObs, 3));
                })},
        {"a key with a character field", kNameTags, Blocks(40, 30, nullptr)},
        {"keys of one part and of four", kPartCountTags, Blocks(60, 37, nullptr)},
        {"keys of four parts, the last ones null", kPartCountTags,
         Blocks(40, 20,
                [](int obs, int i, Record& r) {
                    if (i % 5 == 0) r.sets.push_back(Null(kType));
                    if (i % 10 == 0 && obs % 3 == 0) r.sets.push_back(Null(kId));
                    if (obs % 4 == 0 && i % 3 == 0) r.sets.push_back(Null(kObs));
                })},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDirectory dir;
        ASSERT_NO_FATAL_FAILURE(WriteThroughTheKit(dir.File("kit.dbf"), c.tags, c.records));
        TableBuilder table;
        ASSERT_TRUE(Build(table, dir.File("built.dbf"), c.tags, c.records)) << table.Error();
        ExpectTheKitsBytes(dir, c.tags);
        EXPECT_EQ(std::filesystem::exists(dir.File("built.cdx")), c.tags != nullptr);
        // The kit opens it, index checked, with every record.
        CODE4 c4;
        code4init(&c4);
        DATA4* data = d4open(&c4, dir.File("built.dbf").c_str());
        ASSERT_NE(data, nullptr) << c4.errorText;
        EXPECT_EQ(d4recCount(data), static_cast<long>(c.records.size()));
        EXPECT_EQ(d4close(data), r4success);
    }
}

// The values of a record of a block but its observation, set in place; a plain double where the
// field is one.
void SetInPlace(TableBuilder& table, char* record, const Record& r, const Record& first) {
    EXPECT_EQ(r.back, first.back);
    EXPECT_EQ(r.sets.front().whole, first.sets.front().whole);
    for (std::size_t k = 1; k < r.sets.size(); ++k) {
        const Set& s = r.sets[k];
        const tablekit::BuiltField& f = table.Field(s.field);
        tablekit::PlainDouble plain;
        const bool isPlain = TableBuilder::AsPlainDouble(f, plain);
        if (s.kind == Set::kNumber && isPlain)
            TableBuilder::SetPlainDouble(record, plain, s.number, false);
        else if (s.kind == Set::kNull && isPlain)
            TableBuilder::SetPlainDouble(record, plain, 0.0, true);
        else if (s.kind == Set::kNumber)
            table.SetNumberAt(record, f, s.number);
        else if (s.kind == Set::kNull)
            table.SetNullAt(record, f);
        else
            ADD_FAILURE() << "a whole number or a text set in a block";
    }
}

// The same records through the builder, each block of `lines` after the first appended as
// copies of the block before in pieces of at most `piece` records: their observation (the first
// value of each, the same in all) set in all at once, their other values set in place, a plain
// double where the field is one. False with the builder's message when a call fails.
bool BuildInBlocks(TableBuilder& table, const std::string& path, const TAG4INFO* tags,
                   const std::vector<Record>& records, int lines, int piece,
                   const FIELD4INFO* fields = kFields) {
    if (!table.Create(path, fields, tags, lines)) return false;
    const std::size_t count = records.size();
    for (std::size_t block = 0; block < count; block += static_cast<std::size_t>(lines)) {
        const std::size_t blockEnd = std::min(count, block + static_cast<std::size_t>(lines));
        if (records[block].back == 0) {
            for (std::size_t r = block; r < blockEnd; ++r) {
                if (table.Append() == nullptr) return false;
                for (const Set& s : records[r].sets) Apply(table, s);
            }
            continue;
        }
        for (std::size_t first = block; first < blockEnd;
             first += static_cast<std::size_t>(piece)) {
            const int n =
                static_cast<int>(std::min(blockEnd - first, static_cast<std::size_t>(piece)));
            char* const copies = table.AppendCopies(n, records[first].back);
            if (copies == nullptr) return false;
            table.SetWholeInLast(table.Field(kObs), records[first].sets.front().whole, n);
            for (int i = 0; i < n; ++i)
                SetInPlace(table, copies + static_cast<std::size_t>(i) * table.RecordWidth(),
                           records[first + static_cast<std::size_t>(i)], records[first]);
        }
    }
    return table.Finish();
}

// Nothing of a table is left that could be taken for a finished one: no table, no index, no
// temporary file.
void ExpectNothingLeft(const ScratchDirectory& dir) {
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        ADD_FAILURE() << "left behind: " << entry.path();
}

TEST(TableBuilder, AFailedWriteLeavesNoTableAndNamesTheFile) {
    const struct {
        const char* what;
        int observations;
        rlim_t limit;
        const char* named;
    } cases[] = {
        // The table fits, its index does not.
        {"the index", 1, 6000, "built.cdx"},
        // The records do not fit: the table's write fails before the index is begun.
        {"the table", 400, 64 * 1024, "built.dbf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDirectory dir;
        ErrorCapture errors;
        {
            TableBuilder table;
            {
                FileSizeLimit limit(c.limit);
                ASSERT_TRUE(limit.ok());
                EXPECT_FALSE(Build(table, dir.File("built.dbf"), kResultTags,
                                   Blocks(c.observations, 30, nullptr)));
            }
            EXPECT_NE(table.Error().find(c.named), std::string::npos) << table.Error();
            EXPECT_NE(table.Error().find("File too large"), std::string::npos) << table.Error();
            EXPECT_FALSE(table.Finish());
        }
        ASSERT_FALSE(errors.errors().empty());
        EXPECT_NE(errors.errors()[0].message.find(c.named), std::string::npos);
        ExpectNothingLeft(dir);
    }
}

TEST(TableBuilder, RefusesWhatTheTableCannotHold) {
    ScratchDirectory dir;
    ErrorCapture errors;
    const FIELD4INFO fields[] = {{"Obs", 'N', 11, 0, 0}, {nullptr, 0, 0, 0, 0}};
    {
        TableBuilder table;
        ASSERT_TRUE(table.Create(dir.File("t.dbf"), fields, nullptr, 1));
        ASSERT_NE(table.Append(), nullptr);
        EXPECT_EQ(table.AppendCopy(2), nullptr) << "two records back of the first";
        EXPECT_NE(table.Error().find("t.dbf"), std::string::npos) << table.Error();
        EXPECT_FALSE(table.Finish());
    }
    {
        TableBuilder table;
        ASSERT_TRUE(table.Create(dir.File("t.dbf"), fields, nullptr, 1));
        ASSERT_NE(table.Append(), nullptr);
        table.SetNull(table.Field(1));
        EXPECT_NE(table.Error().find("cannot hold null"), std::string::npos) << table.Error();
        EXPECT_FALSE(table.Finish());
    }
    {
        const TAG4INFO tags[] = {{"BAD", "str(Nothing,7,0)", nullptr, 0, 0},
                                 {nullptr, nullptr, nullptr, 0, 0}};
        TableBuilder table;
        EXPECT_FALSE(table.Create(dir.File("t.dbf"), fields, tags));
        EXPECT_NE(table.Error().find("t.dbf"), std::string::npos) << table.Error();
    }
    ExpectNothingLeft(dir);
}

TEST(TableBuilder, BlocksOfCopiesWriteTheBytesOfTheirRecordsOneByOne) {
    const struct {
        const char* what;
        const TAG4INFO* tags;
        int lines;
        int piece;
        std::vector<Record> records;
    } cases[] = {
        {"blocks over many index nodes", kResultTags, 37, 37, Blocks(120, 37, nullptr)},
        {"more records than one write takes", kResultTags, 120, 120, Blocks(700, 120, nullptr)},
        {"blocks appended in pieces", kResultTags, 30, 7, Blocks(90, 30, nullptr)},
        {"pieces across writes", kResultTags, 120, 50, Blocks(700, 120, nullptr)},
        {"no index", nullptr, 11, 11, Blocks(30, 11, nullptr)},
        {"key fields set in place", kResultTags, 20, 20,
         Blocks(40, 20,
                [](int obs, int i, Record& r) {
                    if (obs > 1 && obs % 6 == 0 && i == 3) r.sets.push_back(Number(kType, 4));
                    if (obs > 1 && obs % 7 == 0 && i == 5) r.sets.push_back(Null(kId));
                })},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDirectory dir;
        ASSERT_NO_FATAL_FAILURE(WriteThroughTheKit(dir.File("kit.dbf"), c.tags, c.records));
        TableBuilder table;
        ASSERT_TRUE(
            BuildInBlocks(table, dir.File("built.dbf"), c.tags, c.records, c.lines, c.piece))
            << table.Error();
        ExpectTheKitsBytes(dir, c.tags);
    }
}

// The result-shaped fields and after them `pads` character fields of `padWidth`, never set: a
// record of some KB up to nearly the widest a table takes.
struct WideFields {
    std::vector<std::string> names;
    std::vector<FIELD4INFO> rows;
    WideFields(int pads, unsigned short padWidth) {
        for (int i = 0; i < pads; ++i) names.push_back("Pad" + std::to_string(i));
        for (const FIELD4INFO* f = kFields; f->name != nullptr; ++f) rows.push_back(*f);
        for (const std::string& name : names) rows.push_back({name.c_str(), 'C', padWidth, 0, 0});
        rows.push_back({});
    }
};

// Two whole numbers in 7 bytes, no null flags: records of 8 bytes, whose ends meet every
// multiple of 64 KB of the file.
const FIELD4INFO kNarrowFields[] = {
    {"Obs", 'N', 3, 0, 0}, {"Line", 'N', 4, 0, 0}, {nullptr, 0, 0, 0, 0}};

// Blocks of `lines` records of kNarrowFields, each after the first a copy of the one before with
// only its observation set again.
std::vector<Record> NarrowBlocks(int observations, int lines) {
    std::vector<Record> records;
    for (int obs = 1; obs <= observations; ++obs)
        for (int i = 0; i < lines; ++i) {
            Record r;
            r.back = obs > 1 ? lines : 0;
            r.sets.push_back(Whole(kObs, obs));
            if (obs == 1) r.sets.push_back(Whole(2, (i * 37) % 9973));
            records.push_back(std::move(r));
        }
    return records;
}

// Records wider than a piece of the file written at once, and blocks copied from further back
// than a write reaches: the records kept past a write, cut short or whole, are those the copies
// take.
TEST(TableBuilder, WideRecordsAndLongBlocksWriteTheKitsBytes) {
    const WideFields wide(12, 250);     // records of 3 KB
    const WideFields widest(200, 254);  // of 50 KB, near the most a record takes
    const struct {
        const char* what;
        const FIELD4INFO* fields;
        const TAG4INFO* tags;
        int lines;
        int piece;  // 0: record by record, as AppendCopy
        std::vector<Record> records;
    } cases[] = {
        {"wide records one by one", wide.rows.data(), kResultTags, 120, 0,
         Blocks(12, 120, nullptr)},
        {"wide records in whole blocks", wide.rows.data(), kResultTags, 120, 120,
         Blocks(12, 120, nullptr)},
        {"wide records in pieces", wide.rows.data(), nullptr, 120, 50, Blocks(12, 120, nullptr)},
        {"wide records in short blocks", wide.rows.data(), nullptr, 7, 7, Blocks(90, 7, nullptr)},
        {"the widest records one by one", widest.rows.data(), nullptr, 4, 0,
         Blocks(10, 4, nullptr)},
        {"the widest records in blocks", widest.rows.data(), kResultTags, 4, 4,
         Blocks(10, 4, nullptr)},
        {"the widest records a block of one", widest.rows.data(), nullptr, 1, 1,
         Blocks(8, 1, nullptr)},
        {"narrow records in blocks longer than a write", kNarrowFields, nullptr, 20000, 20000,
         NarrowBlocks(9, 20000)},
        {"narrow records in blocks of 64 KB", kNarrowFields, nullptr, 8192, 8192,
         NarrowBlocks(12, 8192)},
        {"narrow records in pieces", kNarrowFields, nullptr, 20000, 6000, NarrowBlocks(6, 20000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDirectory dir;
        ASSERT_NO_FATAL_FAILURE(
            WriteThroughTheKit(dir.File("kit.dbf"), c.tags, c.records, c.fields));
        TableBuilder table;
        const bool built = c.piece == 0
                               ? Build(table, dir.File("built.dbf"), c.tags, c.records, c.fields)
                               : BuildInBlocks(table, dir.File("built.dbf"), c.tags, c.records,
                                               c.lines, c.piece, c.fields);
        ASSERT_TRUE(built) << table.Error();
        ExpectTheKitsBytes(dir, c.tags);
    }
}

// Only a double that can hold null is written as a plain double.
TEST(TableBuilder, TakesAPlainDoubleOnlyForADoubleThatCanHoldNull) {
    ScratchDirectory dir;
    const FIELD4INFO fields[] = {{"Obs", 'N', 11, 0, r4null},
                                 {"Conc", 'B', 8, 0, r4null},
                                 {"Fixed", 'B', 8, 0, 0},
                                 {nullptr, 0, 0, 0, 0}};
    TableBuilder table;
    ASSERT_TRUE(table.Create(dir.File("t.dbf"), fields, kObsTag)) << table.Error();
    tablekit::PlainDouble plain;
    EXPECT_FALSE(TableBuilder::AsPlainDouble(table.Field(1), plain)) << "a whole number";
    EXPECT_TRUE(TableBuilder::AsPlainDouble(table.Field(2), plain));
    EXPECT_EQ(plain.offset, table.Field(2).offset);
    EXPECT_FALSE(TableBuilder::AsPlainDouble(table.Field(3), plain)) << "cannot hold null";
}

TEST(TableBuilder, RefusesABlockItCannotCopy) {
    ScratchDirectory dir;
    ErrorCapture errors;
    const FIELD4INFO fields[] = {{"Obs", 'N', 11, 0, r4null}, {nullptr, 0, 0, 0, 0}};
    const struct {
        const char* what;
        int appended;
        int n;
        int back;
        const char* says;
    } copies[] = {
        {"more copies than records back", 3, 3, 2, "2 records back"},
        {"further back than kept", 3, 1, 3, "3 records back"},
        {"further back than the first record", 1, 2, 2, "2 records back"},
        {"no copies", 3, 0, 2, "2 records back"},
    };
    for (const auto& c : copies) {
        SCOPED_TRACE(c.what);
        TableBuilder table;
        ASSERT_TRUE(table.Create(dir.File("t.dbf"), fields, nullptr, 2));
        for (int r = 0; r < c.appended; ++r) ASSERT_NE(table.Append(), nullptr);
        EXPECT_EQ(table.AppendCopies(c.n, c.back), nullptr);
        EXPECT_NE(table.Error().find(c.says), std::string::npos) << table.Error();
        EXPECT_NE(table.Error().find("t.dbf"), std::string::npos) << table.Error();
        EXPECT_FALSE(table.Finish());
    }
    {
        SCOPED_TRACE("setting more records than the last block");
        TableBuilder table;
        ASSERT_TRUE(table.Create(dir.File("t.dbf"), fields, nullptr, 2));
        for (int r = 0; r < 2; ++r) ASSERT_NE(table.Append(), nullptr);
        ASSERT_NE(table.AppendCopies(2, 2), nullptr);
        table.SetWholeInLast(table.Field(1), 7, 2);
        EXPECT_TRUE(table.Error().empty()) << table.Error();
        table.SetWholeInLast(table.Field(1), 7, 5);
        EXPECT_NE(table.Error().find("no longer at hand"), std::string::npos) << table.Error();
        EXPECT_FALSE(table.Finish());
    }
    {
        // Records go out in blocks that may end within a record: whatever of a record is in the
        // file already cannot change any more, the records after it still can.
        SCOPED_TRACE("setting records of which the file has bytes");
        TableBuilder table;
        const std::string path = dir.File("t.dbf");
        ASSERT_TRUE(table.Create(path, fields, nullptr, 2));
        const auto header = static_cast<long>(std::filesystem::file_size(path)) - 1;
        long appended = 0;
        for (; appended < 100000 &&
               std::filesystem::file_size(path) < static_cast<std::uintmax_t>(header) + 100000;
             ++appended)
            ASSERT_NE(table.Append(), nullptr);
        ASSERT_NE(table.AppendCopies(2, 2), nullptr);
        appended += 2;
        const long width = static_cast<long>(table.RecordWidth());
        const long inFile = static_cast<long>(std::filesystem::file_size(path)) - header;
        const int free = static_cast<int>(appended - (inFile + width - 1) / width);
        ASSERT_GT(free, 2);
        table.SetWholeInLast(table.Field(1), 7, free);
        EXPECT_TRUE(table.Error().empty()) << table.Error();
        table.SetWholeInLast(table.Field(1), 8, free + 1);
        EXPECT_NE(table.Error().find("no longer at hand"), std::string::npos) << table.Error();
        EXPECT_FALSE(table.Finish());
    }
    ExpectNothingLeft(dir);
}

}  // namespace
