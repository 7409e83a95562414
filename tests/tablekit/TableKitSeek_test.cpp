#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tablekit/TableKit.h"
#include "tests/tablekit/TableKitTestSupport.h"

namespace {

using tablekit_test::idKey;
using tablekit_test::obsIdKey;
using tablekit_test::obsKey;
using tavrix_test::ScratchDirectory;

const FIELD4INFO kSpeciesFields[] = {
    {"Obs", 'N', 11, 0, r4null}, {"SpeciesID", 'N', 11, 0, r4null}, {"Name", 'C', 20, 0, r4null},
    {"Type", 'N', 3, 0, r4null}, {"Conc", 'B', 8, 0, r4null},       {nullptr, 0, 0, 0, 0},
};

const TAG4INFO kSpeciesTags[] = {
    {"OBS_TAG", "str(Obs,7,0)+str(SpeciesID,11,0)", nullptr, 0, 0},
    {"VAL_TAG", "str(SpeciesID,11,0)+str(Obs,7,0)", nullptr, 0, 0},
    {"TYPE_TAG", "str(Obs,7,0)+str(Type,7,0)+str(SpeciesID,11,0)", nullptr, 0, 0},
    {nullptr, nullptr, nullptr, 0, 0},
};

struct Row {
    int obs;
    long id;
    int type;
};

// Records as the result import writes them: by observation, then type and id.
const Row kRows[] = {
    {1, 3, 1}, {1, 900003, 1}, {1, 23, 2}, {1, 600023, 6},
    {2, 3, 1}, {2, 900003, 1}, {2, 23, 2}, {3, 23, 2},
};
constexpr long kRowCount = 8;
constexpr long kEnd = kRowCount + 1;

// A species table of the rows above; reopened from disk when `reopen`, otherwise the handle
// that appended them (its keys still waiting to be sorted).
class SeekFixture : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        code4init(&c4_);
        const std::string path = dir_.File("species.dbf");
        data_ = d4create(&c4_, path.c_str(), kSpeciesFields, kSpeciesTags);
        ASSERT_NE(data_, nullptr);
        d4appendStart(data_, 0);
        for (const Row& r : kRows) {
            d4append(data_);
            d4blank(data_);
            f4assignInt(d4fieldJ(data_, 1), r.obs);
            f4assignLong(d4fieldJ(data_, 2), r.id);
            f4assign(d4fieldJ(data_, 3), "x");
            f4assignInt(d4fieldJ(data_, 4), r.type);
            f4assignNull(d4fieldJ(data_, 5));
        }
        if (GetParam()) {
            ASSERT_EQ(d4close(data_), r4success);
            data_ = d4open(&c4_, path.c_str());
            ASSERT_NE(data_, nullptr);
        }
    }

    void select(const char* tag) {
        TAG4* t = d4tag(data_, tag);
        ASSERT_NE(t, nullptr) << tag;
        d4tagSelect(data_, t);
    }

    ScratchDirectory dir_;
    CODE4 c4_;
    DATA4* data_ = nullptr;
};

TEST_P(SeekFixture, SkipWalksEachOrder) {
    struct Walk {
        const char* tag;
        std::vector<long> order;
    };
    const Walk walks[] = {
        {nullptr, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"OBS_TAG", {1, 3, 4, 2, 5, 7, 6, 8}},
        {"VAL_TAG", {1, 5, 3, 7, 8, 4, 2, 6}},
        {"TYPE_TAG", {1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const Walk& w : walks) {
        SCOPED_TRACE(w.tag != nullptr ? w.tag : "record order");
        d4tagSelect(data_, w.tag != nullptr ? d4tag(data_, w.tag) : nullptr);
        std::vector<long> seen;
        for (int rc = d4top(data_); rc == r4success; rc = d4skip(data_, 1)) {
            seen.push_back(d4recNo(data_));
            ASSERT_LE(seen.size(), static_cast<std::size_t>(kRowCount));
        }
        EXPECT_EQ(seen, w.order);
        EXPECT_EQ(d4recNo(data_), kEnd);
    }
}

TEST_P(SeekFixture, SkipBackwardAndPastEitherEnd) {
    select("OBS_TAG");
    struct Step {
        long by;
        int rc;
        long recNo;
    };
    const Step steps[] = {
        {1, r4success, 3},  {-1, r4success, 1}, {-1, r4bof, 1},    {100, r4eof, kEnd},
        {-1, r4success, 8}, {-3, r4success, 5}, {2, r4success, 6}, {0, r4success, 6},
    };
    ASSERT_EQ(d4top(data_), r4success);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.by);
        EXPECT_EQ(d4skip(data_, s.by), s.rc);
        EXPECT_EQ(d4recNo(data_), s.recNo);
    }
}

// One sequence of calls; each step starts where the one before left the table.
TEST_P(SeekFixture, SeekAndSeekNextFollowTheTagPosition) {
    enum Call { kSeek, kNext, kGo, kTopInRecordOrder };
    struct Step {
        const char* tag;
        Call call;
        std::string key;
        long go;
        int rc;
        long recNo;
    };
    const Step steps[] = {
        {"OBS_TAG", kSeek, obsKey(1), 0, r4success, 1},
        {"OBS_TAG", kNext, obsKey(1), 0, r4success, 3},
        {"OBS_TAG", kNext, obsKey(1), 0, r4success, 4},
        {"OBS_TAG", kNext, obsKey(1), 0, r4success, 2},
        {"OBS_TAG", kNext, obsKey(1), 0, r4after, 5},
        {"OBS_TAG", kSeek, obsIdKey(2, 900003), 0, r4success, 6},
        // A new, larger key is found further on.
        {"OBS_TAG", kNext, obsIdKey(3, 23), 0, r4success, 8},
        {"OBS_TAG", kNext, obsIdKey(3, 23), 0, r4eof, kEnd},
        // At the end nothing is current: the search starts again from the top.
        {"OBS_TAG", kNext, obsKey(2), 0, r4success, 5},
        // A prefix below every key and one above every key.
        {"OBS_TAG", kSeek, obsKey(0), 0, r4after, 1},
        {"OBS_TAG", kSeek, obsKey(4), 0, r4eof, kEnd},
        {"OBS_TAG", kSeek, obsIdKey(1, 100), 0, r4after, 4},
        // A smaller key after a larger one needs d4seek, which starts from the top.
        {"OBS_TAG", kSeek, obsIdKey(1, 600023), 0, r4success, 4},
        {"OBS_TAG", kSeek, obsIdKey(1, 3), 0, r4success, 1},
        // The tag follows d4go.
        {"OBS_TAG", kGo, "", 7, r4success, 7},
        {"OBS_TAG", kNext, obsKey(2), 0, r4success, 6},
        {"OBS_TAG", kGo, "", 3, r4success, 3},
        {"OBS_TAG", kNext, obsIdKey(1, 23), 0, r4after, 4},
        {"OBS_TAG", kGo, "", 99, r4entry, 4},
        {"OBS_TAG", kSeek, "", 0, r4success, 1},
        // A record reached in record order does not position the tag: the search starts afresh.
        {"OBS_TAG", kTopInRecordOrder, "", 0, r4success, 1},
        {"OBS_TAG", kNext, obsKey(1), 0, r4success, 1},
        {"OBS_TAG", kNext, obsKey(1), 0, r4success, 3},
        {"VAL_TAG", kSeek, idKey(23), 0, r4success, 3},
        {"VAL_TAG", kNext, idKey(23), 0, r4success, 7},
        {"VAL_TAG", kNext, idKey(23), 0, r4success, 8},
        {"VAL_TAG", kNext, idKey(23), 0, r4after, 4},
        {"VAL_TAG", kSeek, idKey(5), 0, r4after, 3},
        {"TYPE_TAG", kSeek, obsKey(1) + obsKey(1), 0, r4success, 1},
        {"TYPE_TAG", kNext, obsKey(1) + obsKey(1), 0, r4success, 2},
        {"TYPE_TAG", kNext, obsKey(1) + obsKey(1), 0, r4after, 3},
        // A text longer than the key compares on the key's length.
        {"TYPE_TAG", kSeek, obsKey(3) + obsKey(2) + idKey(23) + "zz", 0, r4success, 8},
    };
    int index = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE("step " + std::to_string(index++) + " " + s.tag + " '" + s.key + "'");
        select(s.tag);
        int rc = 0;
        switch (s.call) {
            case kSeek:
                rc = d4seek(data_, s.key.c_str());
                break;
            case kNext:
                rc = d4seekNext(data_, s.key.c_str());
                break;
            case kGo:
                rc = d4go(data_, s.go);
                break;
            case kTopInRecordOrder:
                d4tagSelect(data_, nullptr);
                rc = d4top(data_);
                select(s.tag);
                break;
        }
        EXPECT_EQ(rc, s.rc);
        EXPECT_EQ(d4recNo(data_), s.recNo);
    }
}

TEST_P(SeekFixture, SeekWithoutSelectedTagFailsWithStatus) {
    tablekit_test::ErrorCapture errors;
    d4tagSelect(data_, nullptr);
    EXPECT_LT(d4seek(data_, obsKey(1).c_str()), 0);
    EXPECT_LT(d4seekNext(data_, obsKey(1).c_str()), 0);
    EXPECT_EQ(errors.errors().size(), 2u);
    EXPECT_EQ(d4tag(data_, "NO_TAG"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(FreshAndReopened, SeekFixture, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Reopened" : "WhileAppending";
                         });

TEST(TableKitIndex, TableCreatedWithoutTagsGetsNoIndexAndRemovesAStaleOne) {
    ScratchDirectory dir;
    CODE4 c4;
    code4init(&c4);
    DATA4* data = d4create(&c4, dir.File("t.dbf").c_str(), kSpeciesFields, kSpeciesTags);
    ASSERT_NE(data, nullptr);
    d4appendStart(data, 0);
    d4append(data);
    ASSERT_EQ(d4close(data), r4success);
    ASSERT_TRUE(std::filesystem::exists(dir.File("t.cdx")));
    data = d4create(&c4, dir.File("t.dbf").c_str(), kSpeciesFields, nullptr);
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(d4close(data), r4success);
    EXPECT_FALSE(std::filesystem::exists(dir.File("t.cdx")));
    data = d4open(&c4, dir.File("t.dbf").c_str());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(d4recCount(data), 0);
    EXPECT_EQ(d4top(data), r4eof);
}

TEST(TableKitIndex, IndexCreatedLaterCoversExistingRecords) {
    ScratchDirectory dir;
    CODE4 c4;
    code4init(&c4);
    DATA4* data = d4create(&c4, dir.File("t.dbf").c_str(), kSpeciesFields, nullptr);
    ASSERT_NE(data, nullptr);
    d4appendStart(data, 0);
    for (long id : {50L, 10L, 30L}) {
        d4append(data);
        d4blank(data);
        f4assignLong(d4fieldJ(data, 2), id);
    }
    ASSERT_NE(i4create(data, nullptr, kSpeciesTags), nullptr);
    ASSERT_EQ(d4close(data), r4success);
    data = d4open(&c4, dir.File("t.dbf").c_str());
    ASSERT_NE(data, nullptr);
    d4tagSelect(data, d4tag(data, "VAL_TAG"));
    std::vector<long> order;
    for (int rc = d4top(data); rc == r4success; rc = d4skip(data, 1))
        order.push_back(d4recNo(data));
    EXPECT_EQ(order, (std::vector<long>{2, 3, 1}));
}

TEST(TableKitIndex, ManyRecordsSpanSeveralIndexLevels) {
    ScratchDirectory dir;
    CODE4 c4;
    code4init(&c4);
    DATA4* data = d4create(&c4, dir.File("big.dbf").c_str(), kSpeciesFields, kSpeciesTags);
    ASSERT_NE(data, nullptr);
    constexpr int kCount = 20000;
    d4appendStart(data, 0);
    for (int i = 0; i < kCount; ++i) {
        d4append(data);
        d4blank(data);
        f4assignInt(d4fieldJ(data, 1), i / 10 + 1);
        f4assignLong(d4fieldJ(data, 2), (i * 7919L) % 100003);
        f4assignInt(d4fieldJ(data, 4), i % 6 + 1);
    }
    ASSERT_EQ(d4close(data), r4success);
    data = d4open(&c4, dir.File("big.dbf").c_str());
    ASSERT_NE(data, nullptr);
    d4tagSelect(data, d4tag(data, "VAL_TAG"));
    long previous = -1, count = 0;
    for (int rc = d4top(data); rc == r4success; rc = d4skip(data, 1), ++count) {
        const long id = f4long(d4fieldJ(data, 2));
        ASSERT_LE(previous, id);
        previous = id;
    }
    EXPECT_EQ(count, kCount);
    // Record 1235 holds id 1234 * 7919 mod 100003.
    EXPECT_EQ(d4seek(data, idKey(1234L * 7919 % 100003).c_str()), r4success);
    EXPECT_EQ(d4recNo(data), 1235);
}

}  // namespace
