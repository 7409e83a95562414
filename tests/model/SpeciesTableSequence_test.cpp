#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "RecordsTestSupport.h"
#include "model/SpeciesTable.h"

namespace {

// A plain list of (id, type) that does what the table's operations are meant to do, row by row.
struct ModelRow {
    std::uint32_t id;
    int type;
};

int ModelGroupEnd(const std::vector<ModelRow>& rows, int type) {
    int end = 0;
    for (const ModelRow& row : rows) {
        if (row.type >= 2 && row.type <= type) ++end;
    }
    return end;
}

void ExpectTableMatches(const std::vector<ModelRow>& model) {
    const SpeciesTable& table = gSpeciesTable;
    ASSERT_EQ(table.lastIndex + 1, static_cast<int>(model.size()));
    ASSERT_LE(table.lastIndex + 1, kMaxSpecies);
    int counts[7] = {};
    int previousGroup = 0;
    const int groupRank[7] = {0, 6, 1, 2, 3, 4, 5};
    for (int row = 0; row <= table.lastIndex; ++row) {
        ASSERT_NE(table.records[row], nullptr) << "row " << row;
        const SpeciesRecord& record = *table.records[row];
        ASSERT_GE(record.type, 1);
        ASSERT_LE(record.type, 6);
        ASSERT_GE(groupRank[static_cast<int>(record.type)], previousGroup)
            << "type " << int(record.type) << " out of group order at row " << row;
        previousGroup = groupRank[static_cast<int>(record.type)];
        ++counts[static_cast<int>(record.type)];
        ASSERT_EQ(record.id, model[static_cast<std::size_t>(row)].id) << "row " << row;
        ASSERT_EQ(record.type, model[static_cast<std::size_t>(row)].type) << "row " << row;
    }
    for (int type = 1; type <= 6; ++type) {
        ASSERT_EQ(table.counts[type], counts[type]) << "count of type " << type;
    }
    int start = 0;
    for (int type : {2, 3, 4, 5, 6, 1}) {
        ASSERT_EQ(table.GroupStart(type), start) << "group start of type " << type;
        start += counts[type];
    }
}

TEST(SpeciesTableSequence, RandomEditsKeepGroupsContiguousAndCountsRight) {
    tavrix_test::ScratchDirectory dir;
    records_test::ResetRecords(dir.path());
    records_test::DefineComponent(3, "H(+)", 1);
    records_test::DefineComponent(33, "Fe(3+)", 3);
    records_test::SelectColumns({3, 33});
    gSpeciesTable.idCounter = 500000;

    std::mt19937 random(20261215);
    auto pick = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    std::vector<ModelRow> model;
    int refusedInserts = 0;
    for (int step = 0; step < 3000; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        const int live = static_cast<int>(model.size()) - gSpeciesTable.counts[1];
        const int action = live == 0 ? 0 : pick(0, 9);
        if (action <= 4) {
            const int type = pick(2, 6);
            const int start = gSpeciesTable.GroupStart(type);
            const int row = start + pick(0, gSpeciesTable.counts[type]);
            const bool room = model.size() < static_cast<std::size_t>(kMaxSpecies);
            const int result = gSpeciesTable.InsertSpecies(row, type, 0, -1);
            ASSERT_EQ(result, room ? 1 : 0);
            if (room) {
                model.insert(model.begin() + row, ModelRow{gSpeciesTable.idCounter, type});
            } else {
                ++refusedInserts;
            }
        } else {
            const int row = pick(0, live - 1);
            const int type = model[static_cast<std::size_t>(row)].type;
            ModelRow moved = model[static_cast<std::size_t>(row)];
            model.erase(model.begin() + row);
            if (action <= 6) {
                gSpeciesTable.DeleteSpecies(row, type);
                moved.type = 1;
                model.push_back(moved);
                ASSERT_EQ(gSpeciesTable.records[gSpeciesTable.lastIndex]->state, kSpeciesRemoved);
            } else {
                const int newType = pick(2, 6);
                gSpeciesTable.ChangeSpeciesType(row, type, newType);
                moved.type = newType;
                const int target = ModelGroupEnd(model, newType);
                model.insert(model.begin() + target, moved);
                ASSERT_EQ(gSpeciesTable.records[target]->state, kSpeciesMoved);
            }
        }
        ExpectTableMatches(model);
        if (HasFatalFailure()) return;
    }
    // The sequence must have run into the limit many times, deleted records filling it too.
    EXPECT_GT(refusedInserts, 100);
    EXPECT_GT(gSpeciesTable.counts[1], 0);
    gSpeciesTable.Clear();
}

}  // namespace
