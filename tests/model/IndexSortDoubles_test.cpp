#include "model/IndexSortDoubles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

TEST(IndexSortDoubles, GivesTheIndexesOfTheWorkedExamples) {
    struct Case {
        std::vector<double> keys;
        std::vector<int> index;
    };
    const Case cases[] = {
        {{3.0, 1.0, 2.0}, {2, 3, 1}},
        {{2.0, 2.0, 1.0, 2.0}, {3, 2, 4, 1}},
        {{5.0}, {1}},
        {{1.0, 2.0}, {1, 2}},
        {{2.0, 1.0}, {2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys.size());
        std::vector<int> index(c.keys.size(), -7);
        IndexSortDoubles(index.data(), c.keys.data(), static_cast<int>(c.keys.size()));
        EXPECT_EQ(index, c.index);
    }
}

TEST(IndexSortDoubles, NoKeysLeaveTheArrayUntouched) {
    int index[2] = {-7, -8};
    IndexSortDoubles(index, nullptr, 0);
    EXPECT_EQ(index[0], -7);
    EXPECT_EQ(index[1], -8);
}

TEST(IndexSortDoubles, SortsAPermutationOfManyKeysWithTies) {
    std::mt19937 random(42);
    std::uniform_int_distribution<int> pick(0, 50);
    std::vector<double> keys(1000);
    for (double& key : keys) key = pick(random) * 0.5;
    const std::vector<double> original = keys;
    std::vector<int> index(keys.size());
    IndexSortDoubles(index.data(), keys.data(), static_cast<int>(keys.size()));
    EXPECT_EQ(keys, original);
    std::vector<int> seen = index;
    std::sort(seen.begin(), seen.end());
    for (int k = 0; k < 1000; ++k) ASSERT_EQ(seen[static_cast<std::size_t>(k)], k + 1);
    for (int k = 1; k < 1000; ++k) {
        ASSERT_LE(keys[static_cast<std::size_t>(index[k - 1] - 1)],
                  keys[static_cast<std::size_t>(index[k] - 1)]);
    }
}

}  // namespace
