// The index built from the key fields' whole numbers against the index the kit's writer makes of
// the same keys as text, sorted by comparison: the same bytes for tables whose observations repeat
// their lines and for tables that break that pattern in each way an import can; and the packed-key
// sort against a comparison sort.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "tablekit/CdxWriter.h"
#include "tablekit/DbfFile.h"
#include "tablekit/PackedKeySort.h"
#include "tablekit/TableKit.h"
#include "tablekit/TagDescription.h"
#include "tablekit/WholeNumberKeys.h"
#include "tests/tablekit/TableKitTestSupport.h"

namespace {

using tablekit::PackedKey;
using tablekit::WholeNumberKeys;
using tablekit_test::readBytes;
using tavrix_test::ScratchDirectory;

const FIELD4INFO kFields[] = {{"Obs", 'N', 11, 0, r4null},
                              {"SpeciesID", 'N', 11, 0, r4null},
                              {"Type", 'N', 3, 0, r4null},
                              {nullptr, 0, 0, 0, 0}};
constexpr int kFieldCount = 3;
enum Column { kObs, kId, kType };

const TAG4INFO kTags[] = {
    {"OBS_TAG", "str(Obs,7,0)+str(SpeciesID,11,0)", nullptr, 0, 0},
    {"VAL_TAG", "str(SpeciesID,11,0)+str(Obs,7,0)", nullptr, 0, 0},
    {"TYPE_TAG", "str(Obs,7,0)+str(Type,7,0)+str(SpeciesID,11,0)", nullptr, 0, 0},
    {nullptr, nullptr, nullptr, 0, 0}};

// A record's key fields; an empty one is null.
using Row = std::vector<std::optional<std::int64_t>>;

// The line i of an observation of `lines` lines.
Row LineRow(int obs, int lines, int i) {
    return {obs, 1000 + 37 * ((i * 7) % lines), i % 5 == 0 ? 2 : 3 + i % 2};
}

// Blocks of `lines` rows an observation, as an import writes them: each line the same species
// in the same place of every block, its type fixed; `change` alters a row.
std::vector<Row> Blocks(int observations, int lines,
                        const std::function<void(int, int, Row&)>& change = nullptr) {
    std::vector<Row> rows;
    for (int obs = 1; obs <= observations; ++obs)
        for (int i = 0; i < lines; ++i) {
            Row row = LineRow(obs, lines, i);
            if (change) change(obs, i, row);
            rows.push_back(row);
        }
    return rows;
}

// The key of a row as text: each part right-aligned in its width, blank when null.
std::string KeyText(const Row& row, const tablekit::TagDescription& tag) {
    std::string key;
    for (const tablekit::KeyExpression::Part& part : tag.key.parts()) {
        const std::optional<std::int64_t>& v = row[static_cast<std::size_t>(part.field)];
        char text[32];
        if (v)
            std::snprintf(text, sizeof text, "%*lld", part.width, static_cast<long long>(*v));
        else
            std::snprintf(text, sizeof text, "%*s", part.width, "");
        key += text;
    }
    return key;
}

// The index through the kit's writer: each tag's keys as text, sorted by comparison.
bool WriteFromTexts(const std::vector<Row>& rows, std::vector<tablekit::TagDescription> tags,
                    const std::string& path, std::string& error) {
    std::sort(tags.begin(), tags.end(),
              [](const auto& a, const auto& b) { return a.name < b.name; });
    tablekit::CdxWriter writer;
    for (const tablekit::TagDescription& tag : tags) {
        std::vector<std::pair<std::string, std::uint32_t>> keys;
        for (std::size_t r = 0; r < rows.size(); ++r)
            keys.emplace_back(KeyText(rows[r], tag), static_cast<std::uint32_t>(r + 1));
        std::sort(keys.begin(), keys.end());
        writer.BeginTag(tag.name, tag.expression, tag.key.length(),
                        static_cast<std::uint32_t>(rows.size()));
        for (const auto& [key, recNo] : keys)
            if (!writer.Add(key.data(), recNo)) {
                error = "out of order";
                return false;
            }
        writer.EndTag();
    }
    return writer.Write(path, error) == r4success;
}

// The layout and tags of the tables here.
void DescribeTables(tablekit::TableLayout& layout, std::vector<tablekit::TagDescription>& tags) {
    std::string error;
    ASSERT_TRUE(tablekit::TableLayout::fromInfo(kFields, layout, error)) << error;
    ASSERT_EQ(tablekit::describeTags(kTags, layout, "t.dbf", tags, error), r4success) << error;
}

void ExpectSameBytes(const std::string& path, const std::string& other) {
    const std::vector<char> a = readBytes(path);
    const std::vector<char> b = readBytes(other);
    ASSERT_EQ(a.size(), b.size());
    EXPECT_TRUE(a == b) << tablekit_test::firstDifference(a, b);
}

// One call to the keys, applied alike to the rows that show what they must index.
struct Call {
    enum Kind { kRow, kCopy, kCopies, kSetInLast, kSet, kSetNull } kind;
    Row row = {};  ///< kRow: a blank row, then these values set
    int field = 0;
    std::int64_t value = 0;
    std::size_t n = 0;     ///< kCopies, kSetInLast
    std::size_t back = 0;  ///< kCopy, kCopies
};

Call RowOf(Row row) {
    return {Call::kRow, std::move(row)};
}

void Apply(const Call& call, WholeNumberKeys& keys, std::vector<Row>& rows) {
    const auto set = [&](int field, const std::optional<std::int64_t>& v) {
        rows.back()[static_cast<std::size_t>(field)] = v;
        if (v)
            keys.Set(keys.ColumnOf(field), *v);
        else
            keys.SetNull(keys.ColumnOf(field));
    };
    switch (call.kind) {
        case Call::kRow:
            keys.AppendBlank();
            rows.push_back(Row(kFieldCount, 0));
            for (int f = 0; f < kFieldCount; ++f) set(f, call.row[static_cast<std::size_t>(f)]);
            break;
        case Call::kCopy:
            keys.AppendCopy(call.back);
            rows.push_back(rows[rows.size() - call.back]);
            break;
        case Call::kCopies:
            keys.AppendCopies(call.n, call.back);
            for (std::size_t k = 0; k < call.n; ++k) rows.push_back(rows[rows.size() - call.back]);
            break;
        case Call::kSetInLast:
            keys.SetInLast(keys.ColumnOf(call.field), call.value, call.n);
            for (std::size_t k = rows.size() - call.n; k < rows.size(); ++k)
                rows[k][static_cast<std::size_t>(call.field)] = call.value;
            break;
        case Call::kSet:
            set(call.field, call.value);
            break;
        case Call::kSetNull:
            set(call.field, std::nullopt);
            break;
    }
}

// The index the keys write after the calls against the one the kit's writer makes of the rows
// the calls give, their keys as text: the same bytes.
void ExpectTheIndexOfTheTexts(const std::vector<Call>& calls, const tablekit::TableLayout& layout,
                              const std::vector<tablekit::TagDescription>& tags) {
    WholeNumberKeys keys;
    ASSERT_TRUE(keys.Configure(tags, layout)) << "the tags are not of whole numbers";
    std::vector<Row> rows;
    for (const Call& call : calls) Apply(call, keys, rows);
    ASSERT_TRUE(keys.Usable(tags)) << "the keys cannot be made from the values";
    ScratchDirectory dir;
    std::string error;
    ASSERT_EQ(keys.Write(dir.File("values.cdx"), tags, error), r4success) << error;
    ASSERT_TRUE(WriteFromTexts(rows, tags, dir.File("texts.cdx"), error)) << error;
    ExpectSameBytes(dir.File("values.cdx"), dir.File("texts.cdx"));
}

TEST(WholeNumberKeys, WritesTheIndexOfTheKeysAsText) {
    const struct {
        const char* what;
        std::vector<Row> rows;
    } cases[] = {
        {"no records", {}},
        {"one observation", Blocks(1, 50)},
        {"observations repeating their lines over many leaves", Blocks(300, 23)},
        {"observations of four lines", Blocks(1500, 4)},
        {"a solid switching type mid-run, and one switching at every observation",
         Blocks(200, 20,
                [](int obs, int i, Row& row) {
                    if (i == 5 && obs >= 60 && obs < 130) row[kType] = 5;
                    if (i == 9 && obs % 2 == 0) row[kType] = 1;
                })},
        {"lines changing places for good, and for one observation",
         Blocks(200, 20,
                [](int obs, int i, Row& row) {
                    if (obs >= 50 && (i == 3 || i == 11))
                        row[kId] = *row[kId] + (i == 3 ? 1 : -1) * 37 * 8;
                    if (obs == 120 && i < 2) row[kId] = 1000 + 37 * (((1 - i) * 7) % 20);
                })},
        {"a species that a later observation lacks and one it has besides",
         Blocks(120, 15,
                [](int obs, int i, Row& row) {
                    if (obs >= 70 && i == 4) row[kId] = 7;
                    if (obs == 90 && i == 14) row[kId] = 999999;
                })},
        {"null key parts", Blocks(150, 18,
                                  [](int obs, int i, Row& row) {
                                      if (obs == 40 && i == 3) row[kId].reset();
                                      if (obs == 70) row[kObs].reset();
                                      if (obs >= 90 && i == 0) row[kType].reset();
                                      if (i == 17) row[kId].reset();
                                  })},
        {"a block of null observations whose lines repeat with their species null",
         Blocks(60, 10,
                [](int obs, int i, Row& row) {
                    if (obs == 20) row[kObs].reset();
                    if (i >= 8) row[kId].reset();
                })},
        {"every key part null in a block", Blocks(80, 12,
                                                  [](int obs, int, Row& row) {
                                                      if (obs == 33) row = {{}, {}, {}};
                                                  })},
        {"an observation number falling back", Blocks(120, 16,
                                                      [](int obs, int, Row& row) {
                                                          if (obs == 80) row[kObs] = 30;
                                                      })},
        {"an observation with a line fewer and one with a line more",
         [] {
             std::vector<Row> rows = Blocks(150, 16);
             rows.erase(rows.begin() + 16 * 60 + 7);
             rows.insert(rows.begin() + 16 * 100 + 3, Row{101, 5, 3});
             return rows;
         }()},
        {"a species twice in every observation",
         Blocks(100, 14, [](int, int i, Row& row) { row[kId] = 500 - 3 * (i % 5); })},
        {"every key the same", Blocks(60, 30,
                                      [](int, int, Row& row) {
                                          row = {4, 77, 3};
                                      })},
        {"observations descending",
         Blocks(90, 20, [](int obs, int, Row& row) { row[kObs] = 1000 - obs; })},
    };
    tablekit::TableLayout layout;
    std::vector<tablekit::TagDescription> tags;
    ASSERT_NO_FATAL_FAILURE(DescribeTables(layout, tags));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Call> calls;
        for (const Row& row : c.rows) calls.push_back(RowOf(row));
        ASSERT_NO_FATAL_FAILURE(ExpectTheIndexOfTheTexts(calls, layout, tags));
    }
}

Call Copy(std::size_t back) {
    return {Call::kCopy, {}, 0, 0, 0, back};
}
Call Copies(std::size_t n, std::size_t back) {
    return {Call::kCopies, {}, 0, 0, n, back};
}
Call SetInLast(int field, std::int64_t value, std::size_t n) {
    return {Call::kSetInLast, {}, field, value, n};
}
Call SetLast(int field, std::int64_t value) {
    return {Call::kSet, {}, field, value};
}
Call NullLast(int field) {
    return {Call::kSetNull, {}, field};
}

// Observations of `lines` lines as an import appends them: the first block's rows one by one,
// each block after it a copy of the block before with its observation set in all its rows;
// `more` adds calls after each block's (or in place of them, returning true).
std::vector<Call> CopiedBlocks(int observations, int lines,
                               const std::function<bool(int, std::vector<Call>&)>& more = nullptr) {
    std::vector<Call> calls;
    for (int obs = 1; obs <= observations; ++obs) {
        if (more && more(obs, calls)) continue;
        if (obs == 1) {
            for (int i = 0; i < lines; ++i) calls.push_back(RowOf(LineRow(obs, lines, i)));
        } else {
            const std::size_t n = static_cast<std::size_t>(lines);
            calls.push_back(Copies(n, n));
            calls.push_back(SetInLast(kObs, obs, n));
        }
    }
    return calls;
}

// A block of rows of its own: the lines of an observation, changed.
void StoredBlock(std::vector<Call>& calls, int obs, int lines,
                 const std::function<void(int, Row&)>& change) {
    for (int i = 0; i < lines; ++i) {
        Row row = LineRow(obs, lines, i);
        change(i, row);
        calls.push_back(RowOf(row));
    }
}

// The first block with species of a case's own, so that the rows of a case before, left in
// memory, cannot stand in for rows the keys fail to copy; true for that block.
bool OwnSpecies(int obs, int lines, std::int64_t offset, std::vector<Call>& calls) {
    if (obs != 1) return false;
    StoredBlock(calls, obs, lines, [offset](int, Row& row) { row[kId] = *row[kId] + offset; });
    return true;
}

using More = std::function<bool(int, std::vector<Call>&)>;

// Observations `at` written as blocks of their own, their lines changed.
More OwnBlocks(std::vector<int> at, int lines, std::function<void(int, int, Row&)> change) {
    return [=](int obs, std::vector<Call>& calls) {
        if (std::find(at.begin(), at.end(), obs) == at.end()) return false;
        StoredBlock(calls, obs, lines, [&](int i, Row& row) { change(obs, i, row); });
        return true;
    };
}

// Observation `at` written by these calls, in place of a copy of the block before.
More InPlaceOf(int at, std::vector<Call> instead) {
    return [=](int obs, std::vector<Call>& calls) {
        if (obs != at) return false;
        calls.insert(calls.end(), instead.begin(), instead.end());
        return true;
    };
}

TEST(WholeNumberKeys, IndexesCopiedBlocksAsTheirKeysAsText) {
    static constexpr int kLines = 17;
    constexpr std::size_t n = kLines;
    const struct {
        const char* what;
        std::vector<Call> calls;
    } cases[] = {
        {"copies of the first block over many leaves", CopiedBlocks(260, kLines)},
        {"observations of one line", CopiedBlocks(400, 1)},
        {"blocks whose lines changed places, copied after them",
         CopiedBlocks(120, kLines,
                      OwnBlocks({50, 90}, kLines,
                                [](int obs, int i, Row& row) {
                                    const int from = obs == 50 ? kLines - 1 - i : (i + 5) % kLines;
                                    row = LineRow(obs, kLines, from);
                                }))},
        {"a solid switching type in a block of its own, and back",
         CopiedBlocks(100, kLines,
                      OwnBlocks({30, 70}, kLines,
                                [](int obs, int i, Row& row) {
                                    if (obs == 30 && i == 6) row[kType] = 5;
                                }))},
        {"a key field set in a copied block's last record",
         CopiedBlocks(80, kLines,
                      [](int obs, std::vector<Call>& calls) {
                          if (obs == 31) calls.push_back(SetLast(kType, 9));
                          if (obs == 45) calls.push_back(SetLast(kId, 1));
                          return false;
                      })},
        {"a key field null in a copied block's last record",
         CopiedBlocks(80, kLines,
                      InPlaceOf(40, {Copies(n, n), SetInLast(kObs, 40, n), NullLast(kId)}))},
        {"a block's observation set in part of it",
         CopiedBlocks(80, kLines, InPlaceOf(33, {Copies(n, n), SetInLast(kObs, 33, n - 3)}))},
        {"a copied block's species set in all of it",
         CopiedBlocks(
             80, kLines,
             InPlaceOf(20, {Copies(n, n), SetInLast(kObs, 20, n), SetInLast(kId, 77, n)}))},
        {"the last block's type set in all of it, and not its observation",
         CopiedBlocks(80, kLines, InPlaceOf(80, {Copies(n, n), SetInLast(kType, 500, n)}))},
        {"an observation set over two blocks",
         CopiedBlocks(80, kLines, InPlaceOf(20, {Copies(n, n), SetInLast(kObs, 20, 2 * n)}))},
        {"an observation repeating the one before",
         CopiedBlocks(80, kLines, InPlaceOf(40, {Copies(n, n), SetInLast(kObs, 39, n)}))},
        {"an observation falling back",
         CopiedBlocks(80, kLines, InPlaceOf(40, {Copies(n, n), SetInLast(kObs, 12, n)}))},
        {"a copied block with no observation set",
         CopiedBlocks(80, kLines, InPlaceOf(40, {Copies(n, n)}))},
        {"a block copied in pieces",
         CopiedBlocks(80, kLines,
                      [](int obs, std::vector<Call>& calls) {
                          return OwnSpecies(obs, kLines, 600000, calls) ||
                                 InPlaceOf(40, {Copies(10, n), SetInLast(kObs, 40, 10),
                                                Copies(n - 10, n), SetInLast(kObs, 40, n - 10)})(
                                     obs, calls);
                      })},
        {"a shorter block copied after a copied block, and copies of both after it",
         CopiedBlocks(80, kLines,
                      [](int obs, std::vector<Call>& calls) {
                          return OwnSpecies(obs, kLines, 800000, calls) ||
                                 InPlaceOf(41, {Copies(5, 5), SetInLast(kObs, 41, 5)})(obs, calls);
                      })},
        {"a null part in the first block", CopiedBlocks(80, kLines,
                                                        OwnBlocks({1}, kLines,
                                                                  [](int, int i, Row& row) {
                                                                      if (i == kLines - 1)
                                                                          row[kId].reset();
                                                                      if (i == 3)
                                                                          row[kType].reset();
                                                                  }))},
        {"a species twice in the first block", CopiedBlocks(80, kLines,
                                                            OwnBlocks({1}, kLines,
                                                                      [](int, int i, Row& row) {
                                                                          if (i == 4)
                                                                              row[kId] = 1000;
                                                                      }))},
        {"a block of its own with a species the first lacks",
         CopiedBlocks(80, kLines,
                      OwnBlocks({50}, kLines,
                                [](int, int i, Row& row) {
                                    if (i == 4) row[kId] = 3;
                                }))},
        {"a block of its own with two observations",
         CopiedBlocks(80, kLines,
                      OwnBlocks({50}, kLines,
                                [](int, int i, Row& row) {
                                    if (i == 4) row[kObs] = 51;
                                }))},
        {"a block's records copied one by one from a copied block, a line changed",
         CopiedBlocks(80, 11,
                      [](int obs, std::vector<Call>& calls) {
                          if (OwnSpecies(obs, 11, 500000, calls)) return true;
                          if (obs != 40) return false;
                          for (int i = 0; i < 11; ++i) {
                              calls.push_back(Copy(11));
                              calls.push_back(SetLast(kObs, obs));
                              if (i == 3) calls.push_back(SetLast(kType, 5));
                          }
                          return true;
                      })},
        {"a record more between the blocks",
         CopiedBlocks(80, kLines,
                      [](int obs, std::vector<Call>& calls) {
                          if (OwnSpecies(obs, kLines, 700000, calls)) return true;
                          if (obs == 50) calls.push_back(RowOf({50, 5, 3}));
                          return false;
                      })},
    };
    tablekit::TableLayout layout;
    std::vector<tablekit::TagDescription> tags;
    ASSERT_NO_FATAL_FAILURE(DescribeTables(layout, tags));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(ExpectTheIndexOfTheTexts(c.calls, layout, tags));
    }
}

// Keys of 12 bits of block and 20 of line, in record order, for the sort.
std::vector<PackedKey> Keys(std::size_t count,
                            const std::function<std::uint64_t(std::size_t)>& value) {
    std::vector<PackedKey> keys;
    for (std::size_t r = 0; r < count; ++r)
        keys.push_back({value(r), static_cast<std::uint32_t>(r + 1)});
    return keys;
}

TEST(SortPackedKeys, OrdersAsAComparisonSort) {
    constexpr int kBits = 32;
    constexpr int kBlockBits = 12;
    constexpr std::size_t kLines = 37;
    const auto line = [](std::size_t r) { return (r % kLines * 7919) % 1000003; };
    const auto block = [](std::size_t r) { return r / kLines + 1; };
    std::mt19937_64 random(17);
    std::vector<std::uint64_t> noise(40000);
    for (std::uint64_t& v : noise) v = random() & 0xFFFFFFFFu;
    const struct {
        const char* what;
        std::vector<PackedKey> keys;
        std::vector<int> boundaries;
    } cases[] = {
        {"in order", Keys(5000, [](std::size_t r) { return r / 3; }), {}},
        {"blocks first, their lines in one order",
         Keys(kLines * 300, [&](std::size_t r) { return block(r) << 20 | line(r); }),
         {20}},
        {"blocks first, one block's lines in another order",
         Keys(kLines * 300,
              [&](std::size_t r) {
                  const std::size_t l = block(r) == 150 ? kLines - 1 - r % kLines : r % kLines;
                  return block(r) << 20 | (l * 7919) % 1000003;
              }),
         {20}},
        {"blocks first, a block of one line between two that repeat",
         Keys(kLines * 300 + 1,
              [&](std::size_t r) {
                  const std::size_t lone = kLines * 149;
                  if (r == lone) return std::uint64_t{150} << 20 | 999;
                  const std::size_t s = r < lone ? r : r - 1;
                  return (block(s) + (r > lone ? 1 : 0)) << 20 | (kLines - s % kLines);
              }),
         {20}},
        {"lines first, blocks last",
         Keys(kLines * 300, [&](std::size_t r) { return line(r) << kBlockBits | block(r); }),
         {kBlockBits}},
        {"lines first, blocks last, a line changing from one block on",
         Keys(kLines * 300,
              [&](std::size_t r) {
                  const std::uint64_t l = block(r) >= 200 && r % kLines == 4 ? 3 : line(r);
                  return l << kBlockBits | block(r);
              }),
         {kBlockBits}},
        {"lines first, blocks last, a line twice in a block",
         Keys(kLines * 300,
              [&](std::size_t r) {
                  const std::uint64_t l = block(r) == 77 && r % kLines == 5 ? line(r - 1) : line(r);
                  return l << kBlockBits | block(r);
              }),
         {kBlockBits}},
        {"lines first, a block number falling back",
         Keys(kLines * 300,
              [&](std::size_t r) {
                  return line(r) << kBlockBits | (block(r) == 90 ? 12 : block(r));
              }),
         {kBlockBits}},
        {"no order at all", Keys(noise.size(), [&](std::size_t r) { return noise[r]; }), {16}},
        {"many equal keys", Keys(20000, [&](std::size_t r) { return noise[r] & 0x3F; }), {3}},
    };
    std::size_t told = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<PackedKey> sorted = c.keys;
        tablekit::RepeatedRuns repeated;
        tablekit::sortPackedKeys(sorted, kBits, c.boundaries, &repeated);
        std::vector<PackedKey> expected = c.keys;
        std::sort(expected.begin(), expected.end(), [](const PackedKey& a, const PackedKey& b) {
            return a.value < b.value || (a.value == b.value && a.recNo < b.recNo);
        });
        ASSERT_EQ(sorted.size(), expected.size());
        std::size_t k = 0;
        while (k < sorted.size() && sorted[k].value == expected[k].value &&
               sorted[k].recNo == expected[k].recNo)
            ++k;
        EXPECT_EQ(k, sorted.size()) << "first difference at key " << k;
        // Each run told as repeating has the lowest bits of the run before, key for key, and
        // each of the two shares its keys' higher bits.
        const std::uint64_t rest = repeated.restBits >= 64
                                       ? ~std::uint64_t{0}
                                       : (std::uint64_t{1} << repeated.restBits) - 1;
        for (const tablekit::RepeatedRuns::Run& run : repeated.runs) {
            ASSERT_GE(run.first, run.length);
            ASSERT_LE(run.first + run.length, sorted.size());
            const PackedKey* keys = sorted.data() + run.first;
            const PackedKey* before = keys - run.length;
            for (std::size_t j = 0; j < run.length; ++j) {
                ASSERT_EQ(keys[j].value & rest, before[j].value & rest) << "run at " << run.first;
                ASSERT_EQ(keys[j].value & ~rest, keys[0].value & ~rest) << "run at " << run.first;
                ASSERT_EQ(before[j].value & ~rest, before[0].value & ~rest)
                    << "run at " << run.first;
            }
        }
        told += repeated.runs.size();
    }
    EXPECT_GT(told, 0u) << "no repeated run was told";
}

}  // namespace
