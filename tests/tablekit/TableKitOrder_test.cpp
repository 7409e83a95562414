// The order of a tag over many records: keys that differ in few places, in many, in characters
// of numbers and in others, with keys repeated, after bulk appends and after changed records,
// always the order of the keys' bytes with equal keys in record order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "tablekit/TableKit.h"
#include "tests/tablekit/TableKitTestSupport.h"

namespace {

using tavrix_test::ScratchDirectory;

constexpr int kKeyLength = 24;

// The record numbers in the order of their keys' bytes, equal keys by record number.
std::vector<long> ExpectedOrder(const std::vector<std::string>& keys) {
    std::vector<long> order(keys.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<long>(i) + 1;
    std::stable_sort(order.begin(), order.end(), [&](long a, long b) {
        return keys[static_cast<std::size_t>(a - 1)] < keys[static_cast<std::size_t>(b - 1)];
    });
    return order;
}

std::vector<long> TagOrder(DATA4* data) {
    std::vector<long> order;
    d4tagSelect(data, d4tag(data, "K"));
    for (int rc = d4top(data); rc == r4success; rc = d4skip(data, 1))
        order.push_back(d4recNo(data));
    return order;
}

struct OrderCase {
    const char* what;
    const char* alphabet;  // characters of the varying places
    int varying;           // how many places vary (the rest stay blank)
    int runLength;         // > 0: keys lead with a number that grows every runLength records
    bool repeating;        // each run takes the keys of the run before, in the same order
};

TEST(TableKitOrder, TagsFollowTheBytesOfTheirKeys) {
    const OrderCase cases[] = {
        {"few places, any characters", "aZ 7~", 6, 0, false},
        {"twelve places of number characters", " -.*0123456789", 12, 0, false},
        {"twelve places with letters among them", " 09az", 12, 0, false},
        {"every place", " -0123456789", kKeyLength, 0, false},
        {"in order of their leading number, short runs", "0123456789", 6, 40, false},
        {"in order of their leading number, long runs", "0123456789", 6, 700, false},
        {"runs repeating the run before, some shifted", "0123456789", 6, 40, true},
        {"long runs repeating the run before, some shifted", "0123456789", 6, 600, true},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::mt19937 random(7);
        const std::string alphabet = c.alphabet;
        std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
        // A small pool, so that many keys repeat.
        std::vector<std::string> pool;
        for (int i = 0; i < 40; ++i) {
            std::string key(kKeyLength, ' ');
            for (int p = 0; p < c.varying; ++p)
                key[static_cast<std::size_t>(p * kKeyLength / c.varying)] = alphabet[pick(random)];
            pool.push_back(key);
        }
        std::uniform_int_distribution<std::size_t> fromPool(0, pool.size() - 1);
        ScratchDirectory dir;
        CODE4 c4;
        code4init(&c4);
        const FIELD4INFO fields[] = {{"Key", 'C', kKeyLength, 0, 0}, {nullptr, 0, 0, 0, 0}};
        const TAG4INFO tags[] = {{"K", "Key", nullptr, 0, 0}, {nullptr, nullptr, nullptr, 0, 0}};
        DATA4* data = d4create(&c4, dir.File("t.dbf").c_str(), fields, nullptr);
        ASSERT_NE(data, nullptr);
        std::vector<std::string> keys;
        d4appendStart(data, 0);
        for (int r = 0; r < 3000; ++r) {
            const int run = c.runLength > 0 ? r / c.runLength : 0;
            const std::size_t shift = run % 7 == 3 ? 1 : 0;
            keys.push_back(
                c.repeating
                    ? pool[(static_cast<std::size_t>(r % c.runLength) * 7 + shift) % pool.size()]
                    : pool[fromPool(random)]);
            if (c.runLength > 0) {
                char lead[8];
                std::snprintf(lead, sizeof lead, "%4d", r / c.runLength);
                std::memcpy(keys.back().data(), lead, 4);
            }
            d4append(data);
            f4assign(d4fieldJ(data, 1), keys.back().c_str());
        }
        ASSERT_NE(i4create(data, nullptr, tags), nullptr);
        EXPECT_EQ(TagOrder(data), ExpectedOrder(keys));
        // More appended, some changed: merged into the order already made.
        for (int r = 0; r < 500; ++r) {
            keys.push_back(pool[fromPool(random)]);
            d4append(data);
            f4assign(d4fieldJ(data, 1), keys.back().c_str());
        }
        for (long r = 1; r <= 3500; r += 97) {
            keys[static_cast<std::size_t>(r - 1)] = pool[fromPool(random)];
            d4go(data, r);
            f4assign(d4fieldJ(data, 1), keys[static_cast<std::size_t>(r - 1)].c_str());
        }
        EXPECT_EQ(TagOrder(data), ExpectedOrder(keys));
        ASSERT_EQ(d4close(data), r4success);
        data = d4open(&c4, dir.File("t.dbf").c_str());
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(TagOrder(data), ExpectedOrder(keys)) << "as read back from the index";
        d4close(data);
    }
}

}  // namespace
