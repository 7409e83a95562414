#include "app/DefaultConfiguration.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/UserConfiguration.h"
#include "platform/Registry.h"
#include "tests/platform/ScratchDirectory.h"

using tavrix_test::ReadWholeFile;
using tavrix_test::ScopedEnv;
using tavrix_test::ScratchDirectory;

namespace {

class DefaultConfigurationTest : public ::testing::Test {
  protected:
    DefaultConfigurationTest() {
        dir_.Write("seed/tvx1.dat", "images v1");
        dir_.Write("seed/comp.dat", "components from the seed");
        dir_.Write("application/help/index.html", "<html></html>");
    }
    DefaultConfigurationPlan Plan() const {
        ScopedEnv app("TAVRIX_APPLICATION_DIR", dir_ / "application");
        ScopedEnv seed("TAVRIX_STORAGE_SEED_DIR", dir_ / "seed");
        return MakeDefaultPlan("/nowhere/bin/tavrix-config");
    }

    ScratchDirectory dir_;
    ScopedEnv config_{"XDG_CONFIG_HOME", dir_ / "config"};
    ScopedEnv data_{"XDG_DATA_HOME", dir_ / "data"};
};

TEST_F(DefaultConfigurationTest, FirstRunWritesAWorkingConfiguration) {
    DefaultConfigurationPlan plan = Plan();
    EXPECT_EQ(plan.applicationPath, dir_ / "application/");
    EXPECT_EQ(plan.storagePath, dir_ / "data/tavrix/storage/");
    std::vector<std::string> actions, errors;
    ASSERT_TRUE(WriteDefaultConfiguration(plan, true, actions, errors)) << errors.front();
    UserDirectories dirs;
    ASSERT_EQ(CheckUserConfiguration(dirs), 0);
    EXPECT_EQ(dirs.storagePath, plan.storagePath);
    EXPECT_EQ(ReadWholeFile(plan.storagePath + "comp.dat"), "components from the seed");
}

TEST_F(DefaultConfigurationTest, IfMissingKeepsTheUsersValuesAndComponents) {
    DefaultConfigurationPlan plan = Plan();
    std::vector<std::string> actions, errors;
    ASSERT_TRUE(WriteDefaultConfiguration(plan, true, actions, errors));
    std::string ownOutput = dir_ / "mine/";
    std::filesystem::create_directories(ownOutput);
    ASSERT_TRUE(SaveUserPaths(ownOutput, plan.inputPath));
    dir_.Write("data/tavrix/storage/comp.dat", "the user's own components");

    actions.clear();
    ASSERT_TRUE(WriteDefaultConfiguration(plan, true, actions, errors));
    EXPECT_TRUE(actions.empty()) << actions.front();
    UserDirectories dirs;
    ASSERT_EQ(CheckUserConfiguration(dirs), 0);
    EXPECT_EQ(dirs.outputPath, ownOutput);
    EXPECT_EQ(ReadWholeFile(plan.storagePath + "comp.dat"), "the user's own components");
}

TEST_F(DefaultConfigurationTest, RefreshesAnOlderImageStorage) {
    DefaultConfigurationPlan plan = Plan();
    std::vector<std::string> actions, errors;
    ASSERT_TRUE(WriteDefaultConfiguration(plan, true, actions, errors));
    std::filesystem::last_write_time(
        plan.storagePath + "tvx1.dat",
        std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    dir_.Write("seed/tvx1.dat", "images v2");
    ASSERT_TRUE(WriteDefaultConfiguration(plan, true, actions, errors));
    EXPECT_EQ(ReadWholeFile(plan.storagePath + "tvx1.dat"), "images v2");
}

TEST_F(DefaultConfigurationTest, ReportsAMissingSeed) {
    DefaultConfigurationPlan plan = Plan();
    plan.storageSeed = dir_ / "no-seed";
    std::vector<std::string> actions, errors;
    EXPECT_FALSE(WriteDefaultConfiguration(plan, true, actions, errors));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("tvx1.dat"), std::string::npos);
}

}  // namespace
