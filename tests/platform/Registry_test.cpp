#include "platform/Registry.h"

#include <gtest/gtest.h>

#include "tests/platform/ScratchDirectory.h"

using platform::RegistryKey;
using platform::RegistryRoot;
using tavrix_test::ReadWholeFile;
using tavrix_test::ScopedEnv;
using tavrix_test::ScratchDirectory;

namespace {

constexpr const char* kKey = "SOFTWARE\\TAVRIX+";

class RegistryTest : public ::testing::Test {
  protected:
    ScratchDirectory dir_;
    ScopedEnv config_{"XDG_CONFIG_HOME", dir_.str()};
};

TEST_F(RegistryTest, ConfigurationFolderFollowsXdgThenHome) {
    EXPECT_EQ(platform::ConfigurationFolder(), dir_ / "tavrix");
    {
        ScopedEnv noXdg("XDG_CONFIG_HOME", "");
        ScopedEnv home("HOME", dir_ / "home");
        EXPECT_EQ(platform::ConfigurationFolder(), dir_ / "home/.config/tavrix");
    }
    EXPECT_NE(platform::RegistryFilePath(RegistryRoot::LocalMachine),
              platform::RegistryFilePath(RegistryRoot::CurrentUser));
}

TEST_F(RegistryTest, OpenFailsWithoutFileOrKey) {
    EXPECT_FALSE(RegistryKey::Open(RegistryRoot::CurrentUser, kKey));
    dir_.Write("tavrix/current-user.reg", "[SOFTWARE\\OTHER]\nOutput Path=/x/\n");
    EXPECT_FALSE(RegistryKey::Open(RegistryRoot::CurrentUser, kKey));
    EXPECT_TRUE(RegistryKey::Open(RegistryRoot::CurrentUser, "software\\other"));
}

TEST_F(RegistryTest, ValuesSurviveRewriteAndKeepOtherKeys) {
    dir_.Write("tavrix/current-user.reg",
               "; written by hand\r\n[Other Key]\r\nColour=blue\r\n[SOFTWARE\\TAVRIX+]\r\n"
               "Output Path=/data/out/\r\n");
    std::optional<RegistryKey> key = RegistryKey::Create(RegistryRoot::CurrentUser, kKey);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->QueryValue("output path").value_or("?"), "/data/out/");
    ASSERT_TRUE(key->SetValue("Input Path", "/data/in with blanks=and equals/"));
    ASSERT_TRUE(key->SetValue("OUTPUT PATH", "/data/new/"));

    std::optional<RegistryKey> other = RegistryKey::Open(RegistryRoot::CurrentUser, "Other Key");
    ASSERT_TRUE(other);
    EXPECT_EQ(other->QueryValue("Colour").value_or("?"), "blue");
    std::optional<RegistryKey> again = RegistryKey::Open(RegistryRoot::CurrentUser, kKey);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->QueryValue("Output Path").value_or("?"), "/data/new/");
    EXPECT_EQ(again->QueryValue("Input Path").value_or("?"), "/data/in with blanks=and equals/");
    EXPECT_EQ(again->QueryValueSize("Input Path").value_or(0), 33u);
    EXPECT_FALSE(again->QueryValue("Storage Path"));
    EXPECT_EQ(ReadWholeFile(platform::RegistryFilePath(RegistryRoot::CurrentUser)).find('\r'),
              std::string::npos);
}

TEST_F(RegistryTest, RootsAreSeparateFiles) {
    ASSERT_TRUE(
        RegistryKey::Create(RegistryRoot::LocalMachine, kKey)->SetValue("Application Path", "/a/"));
    EXPECT_FALSE(RegistryKey::Open(RegistryRoot::CurrentUser, kKey));
    EXPECT_TRUE(RegistryKey::Open(RegistryRoot::LocalMachine, kKey));
}

TEST_F(RegistryTest, RefusesLineEndsAndLeavesStoreIntact) {
    std::optional<RegistryKey> key = RegistryKey::Create(RegistryRoot::CurrentUser, kKey);
    ASSERT_TRUE(key);
    ASSERT_TRUE(key->SetValue("Output Path", "/kept/"));
    EXPECT_FALSE(key->SetValue("Output Path", "/a/\n[Injected]"));
    EXPECT_FALSE(key->SetValue("Bad\nName", "x"));
    EXPECT_FALSE(key->SetValue("A=B", "x"));
    EXPECT_EQ(key->QueryValue("Output Path").value_or("?"), "/kept/");
    EXPECT_FALSE(RegistryKey::Open(RegistryRoot::CurrentUser, "Injected"));
}

TEST_F(RegistryTest, CreateFailsWhenTheFolderCannotBeMade) {
    dir_.Write("blocker", "a file where the folder should be");
    ScopedEnv blocked("XDG_CONFIG_HOME", dir_ / "blocker");
    EXPECT_FALSE(RegistryKey::Create(RegistryRoot::CurrentUser, kKey));
}

}  // namespace
