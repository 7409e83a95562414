// Hostile data objects and destinations of a copy: each refused with a clear message, nothing
// outside the chosen folders touched and nothing half-copied.
#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <map>

#include "model/Commands.h"
#include "model/TvdDescriptor.h"
#include "output/DirectoryBrowser.h"
#include "output/OutputManagerWindow.h"
#include "output/TvdCopyDialog.h"
#include "platform/FileSystem.h"
#include "tests/output/OutputFixture.h"
#include "tests/support/ChildProcess.h"

namespace output_test {
namespace {

using kit::TestDriver;
using tavrix_test::ReadWholeFile;
using tavrix_test::WriteWholeFile;

class HostileCopy : public OutputManagerTest {
  public:
    // The Lake Erie descriptor with its first table named as given, stored as Evil.TVD.
    void WriteEvilDescriptor(const std::string& tableName) {
        TvdDescriptor d;
        ASSERT_EQ(ReadTvdDescriptor(d, output_ + "/Lake Erie.TVD"), TvdStatus::kRead);
        d.tableNames[0] = tableName;
        WriteWholeFile(output_ + "/Evil.TVD", FormatTvdDescriptor(d));
    }

    // Every file under the root folder with its content, to prove nothing else changed.
    std::map<std::string, std::string> Snapshot() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(root_.path())) {
            if (entry.is_regular_file())
                files[entry.path().string()] = ReadWholeFile(entry.path().string());
        }
        return files;
    }

    OutputManagerWindow* Open() {
        auto* window = new OutputManagerWindow();
        frame_->Add(window);
        driver_.RunUntilIdle();
        return window;
    }
};

TEST_F(HostileCopy, RefusedWithAMessageAndNothingTouched) {
    const std::string victim = root_ / "victim.dbf";
    WriteWholeFile(victim, "not yours");
    const struct Case {
        const char* name;
        std::function<void(HostileCopy&)> setUp;
        const char* object;
        const char* message;  ///< the start of the message shown
    } cases[] = {
        {"a table outside its folder",
         [](HostileCopy& t) { t.WriteEvilDescriptor("../victim.dbf"); }, "Evil.TVD",
         "The descriptor "},
        {"a table named by an absolute path",
         [&](HostileCopy& t) { t.WriteEvilDescriptor(victim); }, "Evil.TVD", "The descriptor "},
        {"another object's tables at the destination",
         [](HostileCopy& t) { MakeObject(calctest::FixtureRuns()[0], "Lake Huron", t.other_); },
         "Lake Erie.TVD", "The destination already holds Lak01002.dbf"},
        {"the object at the destination under another case",
         [](HostileCopy& t) {
             fs::copy_file(t.output_ + "/Lake Erie.TVD", t.other_ + "/lake erie.tvd");
         },
         "Lake Erie.TVD", "Object: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.setUp(*this);
        OutputManagerWindow* window = Open();
        const auto& names = window->ObjectNames();
        const auto at = std::find(names.begin(), names.end(), c.object);
        ASSERT_NE(at, names.end());
        window->SelectDataObject(static_cast<int>(at - names.begin()));
        const std::map<std::string, std::string> before = Snapshot();

        driver_.ClearRecords();
        driver_.ScriptAnswers({ERA_OK});
        window->Event(UI_EVENT(CMD_COPY_OBJECT));
        driver_.RunUntilIdle();
        auto* dialog = dynamic_cast<TvdCopyDialog*>(TestDriver::Find("TVDCOPY"));
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(dialog->Browser()->ChooseFolder(dialog->Browser()->CurrentIndex() - 1));
        UI_WINDOW_OBJECT* other = nullptr;
        for (UI_WINDOW_OBJECT* item : dialog->Browser()->List()->Items())
            if (TestDriver::Text(item).find("Other") != std::string::npos) other = item;
        ASSERT_NE(other, nullptr);
        ASSERT_TRUE(TestDriver::Select(other));
        ASSERT_EQ(dialog->Browser()->Directory(), other_);
        ASSERT_TRUE(TestDriver::Click(TestDriver::FindByText(dialog, "OK")));
        driver_.RunUntilIdle();
        ASSERT_EQ(driver_.Reports().size(), 1u);
        EXPECT_EQ(driver_.Reports()[0].text.rfind(c.message, 0), 0u) << driver_.Reports()[0].text;
        EXPECT_EQ(TestDriver::Find("TVDCOPY"), nullptr);
        EXPECT_EQ(Snapshot(), before);
        EXPECT_EQ(ReadWholeFile(victim), "not yours");

        frame_->Subtract(window);
        delete window;
        fs::remove(output_ + "/Evil.TVD");
    }
}

TEST_F(HostileCopy, DescriptorNamingAFileOutsideIsNeitherShownNorDeleted) {
    const std::string victim = root_ / "victim.hdr";
    WriteWholeFile(victim, "not yours");
    TvdDescriptor d;
    ASSERT_EQ(ReadTvdDescriptor(d, output_ + "/Lake Erie.TVD"), TvdStatus::kRead);
    d.headerName = "../victim.hdr";
    WriteWholeFile(output_ + "/Evil.TVD", FormatTvdDescriptor(d));
    OutputManagerWindow* window = Open();
    ASSERT_EQ(window->ObjectNames().front(), "alpha.TVD");
    window->SelectDataObject(1);
    ASSERT_EQ(window->ObjectNames()[1], "Evil.TVD");
    EXPECT_EQ(window->Kind(), 1) << "a damaged descriptor offers only its header and log";

    driver_.ScriptAnswers({ERA_OK, ERA_OK, ERA_OK});
    window->Event(UI_EVENT(CMD_OK));
    window->Event(UI_EVENT(CMD_DELETE_OBJECT));
    driver_.RunUntilIdle();
    ASSERT_EQ(driver_.Reports().size(), 3u);
    EXPECT_EQ(driver_.Reports()[0].text.rfind("The descriptor ", 0), 0u);
    EXPECT_NE(driver_.Reports()[0].text.find("not a plain file name"), std::string::npos);
    EXPECT_NE(driver_.Reports()[2].text.find("Nothing was deleted."), std::string::npos);
    EXPECT_EQ(gTextWindows[0], nullptr);
    EXPECT_EQ(ReadWholeFile(victim), "not yours");
    EXPECT_TRUE(platform::FileExists(output_ + "/Evil.TVD"));
}

// The super-user writes into any folder whatever its mode, so the read-only destination is a
// read-only bind mount in a private mount namespace of a child process.
TEST_F(HostileCopy, ReadOnlyDestinationIsReportedAndLeftEmpty) {
    enum Answer { kAsExpected = 0, kCopied, kNoMessage, kLeftover };
    const tavrix_test::ChildAnswer answer = tavrix_test::RunInChild([&](std::string& text) {
        if (!tavrix_test::EnterPrivateMountNamespace(text, false))
            return tavrix_test::kChildCannotRun;
        if (::mount(other_.c_str(), other_.c_str(), nullptr, MS_BIND, nullptr) != 0)
            return tavrix_test::CannotRun(text, "no bind mount");
        if (::mount(nullptr, other_.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) !=
            0)
            return tavrix_test::CannotRun(text, "no read-only remount");
        const ObjectCopyOutcome outcome = CopyDataObject(output_, "Lake Erie.TVD", other_);
        text = outcome.message;
        if (outcome.copied) return static_cast<int>(kCopied);
        if (outcome.message.empty()) return static_cast<int>(kNoMessage);
        if (Files(other_) != std::vector<std::string>{"Stale.TVD"})
            return static_cast<int>(kLeftover);
        return static_cast<int>(kAsExpected);
    });
    if (answer.exitCode == tavrix_test::kChildCannotRun) GTEST_SKIP() << answer.text;
    EXPECT_EQ(answer.exitCode, kAsExpected) << answer.text;
    EXPECT_EQ(answer.text.rfind("The file ", 0), 0u) << answer.text;
    EXPECT_NE(answer.text.find("could not be copied"), std::string::npos) << answer.text;
    EXPECT_EQ(Files(other_), std::vector<std::string>{"Stale.TVD"});
}

}  // namespace
}  // namespace output_test
