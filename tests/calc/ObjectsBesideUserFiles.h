#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "tests/calc/CalcFixtures.h"
#include "tests/calc/FolderListing.h"
#include "tests/support/ScratchDirectory.h"
#include "tests/support/WholeFile.h"

namespace calctest {

/// An Output Path holding the single run "Lake Erie" and the titration "titr" as the import made
/// them, with a user's notes.txt among them, and beside it a folder "outside" of a user's files
/// that nothing may touch (thesis.doc, keep.txt, dir/thesis.doc, dir/data.csv).
class ObjectsBesideUserFiles : public ::testing::Test {
  protected:
    using Tree = std::map<std::string, std::string>;

    void SetUp() override {
        std::filesystem::create_directories(outside_ + "/dir");
        const ImportOutcome outcome = ImportLakeErieAndTitr(out_);
        ASSERT_TRUE(outcome.ok()) << outcome.message;
        tavrix_test::WriteWholeFile(outside_ + "/thesis.doc", "four years of work\n");
        tavrix_test::WriteWholeFile(outside_ + "/keep.txt", "the user's own\n");
        tavrix_test::WriteWholeFile(outside_ + "/dir/thesis.doc", "the draft\n");
        tavrix_test::WriteWholeFile(outside_ + "/dir/data.csv", "1,2,3\n");
        tavrix_test::WriteWholeFile(out_ + "/notes.txt", "a user's notes beside the objects\n");
        lake_ = ObjectFiles("Lake Erie.TVD");
        titr_ = ObjectFiles("titr.TVD");
        ASSERT_FALSE(lake_.empty());
        ASSERT_FALSE(titr_.empty());
        canary_ = TreeOf(outside_);
    }

    /// The object's files by name with their modes and bytes; empty when it is not complete.
    virtual Tree ObjectFiles(const std::string& descriptor) const {
        return ObjectPart(out_, descriptor, TreeOf(out_));
    }

    void ExpectOutsideUntouched() const {
        EXPECT_EQ(TreeOf(outside_), canary_) << "a file outside the Output Path was touched";
    }

    tavrix_test::ScratchDirectory scratch_;
    std::string out_ = scratch_ / "out";
    std::string outside_ = scratch_ / "outside";
    Tree lake_;
    Tree titr_;
    Tree canary_;
};

}  // namespace calctest
