#include "widgets/ShowMessage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/UI_ERROR_SYSTEM.h"
#include "model/MessageTable.h"

namespace {

// The kit's error reporter with its boxes answered by a script that notes every report.
class ShowMessageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_ = gErrorSystem;
        gErrorSystem = &errors_;
        UI_ERROR_SYSTEM::SetAnswerHook([this](const UI_ERROR_REPORT& report) {
            reports_.push_back(report);
            return ERA_OK;
        });
    }
    void TearDown() override {
        SetMessageSink({});
        UI_ERROR_SYSTEM::SetAnswerHook({});
        gErrorSystem = saved_;
    }

    UI_ERROR_SYSTEM errors_;
    UI_ERROR_SYSTEM* saved_ = nullptr;
    std::vector<UI_ERROR_REPORT> reports_;
};

TEST_F(ShowMessageTest, ShowsAOneButtonBoxOfTheErrorReporter) {
    ShowMessage("The table cannot be read.");
    ShowMessage("pH out of range", "Calculation Wizard");
    ASSERT_EQ(reports_.size(), 2u);
    EXPECT_EQ(reports_[0].flags, ERF_OK);
    EXPECT_EQ(reports_[0].text, "The table cannot be read.");
    EXPECT_EQ(reports_[0].caption, "Error") << "the reporter's own caption when none is given";
    EXPECT_EQ(reports_[1].flags, ERF_OK);
    EXPECT_EQ(reports_[1].caption, "Calculation Wizard");
}

TEST_F(ShowMessageTest, ASinkTakesTheMessagesUntilItIsCleared) {
    std::vector<std::string> taken;
    SetMessageSink([&taken](const std::string& text, const std::string& caption) {
        taken.push_back(caption + "|" + text);
    });
    ShowMessage("first");
    ShowMessage("second", "Preferences");
    EXPECT_EQ(taken, (std::vector<std::string>{"|first", "Preferences|second"}));
    EXPECT_TRUE(reports_.empty());

    SetMessageSink({});
    ShowMessage("third");
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_EQ(reports_[0].text, "third");
}

TEST_F(ShowMessageTest, ATableEntryShowsItsTextAndANumberOutsideShowsNothing) {
    ShowTableMessage(MSG_TOO_MANY_SPECIES);
    ShowTableMessage(-1);
    ShowTableMessage(1000);
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_EQ(reports_[0].text, "Size Error: The Number of Chemical Species Cannot Exceed 400\n");
}

TEST(ShowMessageWithoutReporter, WritesToStandardError) {
    UI_ERROR_SYSTEM* saved = gErrorSystem;
    gErrorSystem = nullptr;
    ::testing::internal::CaptureStderr();
    ShowMessage("no reporter yet");
    const std::string written = ::testing::internal::GetCapturedStderr();
    gErrorSystem = saved;
    EXPECT_EQ(written, "no reporter yet\n");
}

}  // namespace
