// The files around an import: what goes or comes while it runs, a full disk, and the component
// ids of the result files' names.
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "calc/ResultImport.h"
#include "model/ImportJournal.h"
#include "platform/FileSystem.h"
#include "tests/calc/CalcFixtures.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ScratchDirectory.h"
#include "tests/support/WholeFile.h"

namespace calctest {
namespace {

namespace fs = std::filesystem;
using tavrix_test::ReadWholeFile;
using tavrix_test::WriteWholeFile;

// The expected values pin down the parse: leading decimal digits up to the first other character,
// so "3x" gives 3 and "007" gives 7; an empty text, a leading letter or minus sign, and a value
// past the int range such as "99999999999" all give 0.
TEST(StrToInt, TakesTheLeadingDecimalDigits) {
    const struct {
        const char* text;
        int value;
    } cases[] = {{"23", 23}, {"3x", 3}, {"007", 7},        {"", 0},
                 {"x3", 0},  {"-3", 0}, {"99999999999", 0}};
    for (const auto& c : cases) EXPECT_EQ(StrToInt(c.text), c.value) << c.text;
}

TEST(ImportFiles, AFileThatGoesOrComesDuringTheImportLeavesNothingImported) {
    const struct Case {
        const char* what;
        std::function<void(const std::string& out)> meanwhile;
        ImportStatus status;
        const char* named;
    } cases[] = {
        {"the header removed", [](const std::string& out) { fs::remove(out + "/Lake Erie.hdr"); },
         ImportStatus::kMissingResults, "Lake Erie.hdr"},
        {"the log removed", [](const std::string& out) { fs::remove(out + "/Lake Erie.log"); },
         ImportStatus::kMissingResults, "Lake Erie.log"},
        {"a table's name taken by another program",
         [](const std::string& out) { WriteWholeFile(out + "/Lak01003.dbf", "foreign"); },
         ImportStatus::kNameTaken, "Lak01003.dbf"},
    };
    // Each case starts from a fresh copy of the first fixture run, so one case's failed import
    // cannot affect the next.
    const FixtureRun run = FixtureRuns()[0];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tavrix_test::ScratchDirectory dir;
        CopyFixture(run, dir.str());
        const std::string start = ReadWholeFile(dir / "Lake Erie.TVD");
        bool done = false;
        // After the first component's tables, before the next one's.
        const ImportOutcome outcome =
            ImportRunResults(FixtureRequest(run, dir.str()), [&](int percent) {
                // `done` makes the change happen once, at the first progress report above 1
                // percent; later reports leave the folder alone.
                if (percent > 1 && !done) c.meanwhile(dir.str());
                done = done || percent > 1;
            });
        // Each case must fail with its own status, and the message must name the file that went or
        // came.
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_NE(outcome.message.find(c.named), std::string::npos) << outcome.message;
        EXPECT_EQ(ReadWholeFile(dir / "Lake Erie.TVD"), start) << "the descriptor was completed";
        // Only the foreign file from the third case may match "Lak0*"; any other match is a table
        // the failed import left behind.
        for (const std::string& table : platform::FindFiles(dir.str(), "Lak0*"))
            EXPECT_EQ(table, "Lak01003.dbf") << "a table of the failed import stays";
        // A failed import must leave no journal, and the engine's "1dex.*" result files must still
        // be there.
        EXPECT_FALSE(platform::FileExists(dir / kImportJournalName));
        EXPECT_FALSE(platform::FindFiles(dir.str(), "1dex.*").empty());
    }
}

TEST(ImportFiles, AFullDiskIsSaidWithTheFileThatCannotBeWritten) {
    // The disk's last free pages: the first takes the import's record of its tables, the table
    // after them finds no room.
    const struct {
        int freePages;
        const char* named;
    } cases[] = {{1, "Lak01002.dbf"}, {2, "Lak02002.dbf"}};
    const FixtureRun run = FixtureRuns()[0];
    for (const auto& c : cases) {
        SCOPED_TRACE(c.freePages);
        tavrix_test::ScratchDirectory dir;
        const std::string out = dir / "out";
        fs::create_directory(out);
        // The child enters its own mount namespace so that the small tmpfs over out is never seen
        // by the parent or the host.
        const tavrix_test::ChildAnswer answer = tavrix_test::RunInChild([&](std::string& text) {
            if (!tavrix_test::EnterPrivateMountNamespace(text, true))
                return tavrix_test::kChildCannotRun;
            // A 256 KB tmpfs gives a full disk without filling a real one; when none can be
            // mounted, the test is skipped.
            if (::mount("tavrix-full", out.c_str(), "tmpfs", 0, "size=256k,nr_inodes=64") != 0)
                return tavrix_test::CannotRun(text, "no tmpfs can be mounted");
            CopyFixture(run, out);
            const std::string filler = out + "/filler";
            const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT, 0600);
            const std::string page(4096, 'x');
            // Writes whole pages until the tmpfs refuses one, so no free space is left.
            while (::write(fd, page.data(), page.size()) > 0) {
            }
            ::close(fd);
            // Shrinking the filler frees exactly freePages pages; for example, 2 pages frees 8192
            // bytes.
            fs::resize_file(filler, fs::file_size(filler) - 4096 * c.freePages);
            const ImportOutcome outcome = ImportRunResults(FixtureRequest(run, out));
            text = outcome.message;
            // Exit code 0 means the import failed on a table; the parent reads the message from
            // text.
            return outcome.status == ImportStatus::kTableFailed ? 0 : 1;
        });
        // A child that could not set up its disk skips the test instead of failing it.
        if (answer.exitCode == tavrix_test::kChildCannotRun) GTEST_SKIP() << answer.text;
        EXPECT_EQ(answer.exitCode, 0) << answer.text;
        EXPECT_NE(answer.text.find("disk is full"), std::string::npos) << answer.text;
        EXPECT_NE(answer.text.find(c.named), std::string::npos) << answer.text;
    }
}

}  // namespace
}  // namespace calctest
