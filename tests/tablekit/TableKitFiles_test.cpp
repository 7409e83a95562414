// The table kit's own file handling: descriptors after failed writes, damaged leaves of the
// index from the files that showed the faults.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "tablekit/TableKit.h"
#include "tests/tablekit/TableKitTestSupport.h"

namespace {

using tablekit_test::ErrorCapture;
using tablekit_test::FileSizeLimit;
using tavrix_test::ScratchDirectory;

const FIELD4INFO kFields[] = {
    {"Obs", 'N', 11, 0, 0}, {"Name", 'C', 40, 0, 0}, {nullptr, 0, 0, 0, 0}};
const TAG4INFO kTags[] = {{"NAME_TAG", "Name", nullptr, 0, 0}, {nullptr, nullptr, nullptr, 0, 0}};

int OpenDescriptors() {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        (void)entry;
        ++count;
    }
    return count;
}

TEST(TableKitFiles, FailedIndexWritesLeaveNoDescriptorOpen) {
    ScratchDirectory dir;
    CODE4 c4;
    code4init(&c4);
    DATA4* data = d4create(&c4, dir.File("big.dbf").c_str(), kFields, nullptr);
    ASSERT_NE(data, nullptr);
    d4appendStart(data, 0);
    for (int i = 0; i < 400; ++i) {
        ASSERT_EQ(d4append(data), r4success);
        d4blank(data);
        f4assignInt(d4fieldJ(data, 1), i);
        f4assign(d4fieldJ(data, 2),
                 ("a name long enough to fill nodes " + std::to_string(i)).c_str());
    }
    ASSERT_EQ(d4close(data), r4success);
    data = d4open(&c4, dir.File("big.dbf").c_str());
    ASSERT_NE(data, nullptr);

    ErrorCapture errors;
    const int before = OpenDescriptors();
    {
        FileSizeLimit limit(4096);
        ASSERT_TRUE(limit.ok());
        for (int attempt = 0; attempt < 10; ++attempt)
            EXPECT_EQ(i4create(data, nullptr, kTags), nullptr) << "attempt " << attempt;
    }
    EXPECT_EQ(OpenDescriptors(), before);
    ASSERT_EQ(errors.errors().size(), 10u);
    EXPECT_EQ(errors.errors()[0].code, e4write);
    EXPECT_NE(errors.errors()[0].message.find("File too large"), std::string::npos)
        << errors.errors()[0].message;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
    // Without the limit the same index is written.
    EXPECT_NE(i4create(data, nullptr, kTags), nullptr);
    EXPECT_EQ(d4close(data), r4success);
}

// A leaf whose packing bytes claim 32 bits of record number and 32 of duplicate count, 0 of
// trailing count, in 8 bytes: a damaged index, refused with its reason, never a shift of 64.
TEST(TableKitFiles, LeafWithPackingBeyondItsEntryIsDamage) {
    ScratchDirectory dir;
    const std::string fixture = std::string(TAVRIX_TESTDATA_DIR) + "/faults/index-leaf-shift/";
    std::filesystem::copy_file(fixture + "t.dbf", dir.File("t.dbf"));
    std::filesystem::copy_file(fixture + "t.cdx", dir.File("t.cdx"));
    ErrorCapture errors;
    CODE4 c4;
    code4init(&c4);
    EXPECT_EQ(d4open(&c4, dir.File("t.dbf").c_str()), nullptr);
    EXPECT_EQ(c4.errorCode, e4index);
    EXPECT_NE(c4.errorText.find("a leaf node has invalid packing"), std::string::npos)
        << c4.errorText;
}

// A FIFO in the place of a table or of its index is refused at once, never waited for.
TEST(TableKitFiles, FifosAreRefusedNotWaitedFor) {
    for (const char* fifoName : {"t.dbf", "t.cdx"}) {
        SCOPED_TRACE(fifoName);
        ScratchDirectory dir;
        const std::string tiny = std::string(TAVRIX_TESTDATA_DIR) + "/tiny.";
        if (std::string(fifoName) != "t.dbf")
            std::filesystem::copy_file(tiny + "dbf", dir.File("t.dbf"));
        if (std::string(fifoName) != "t.cdx")
            std::filesystem::copy_file(tiny + "cdx", dir.File("t.cdx"));
        ASSERT_EQ(::mkfifo(dir.File(fifoName).c_str(), 0600), 0);
        ErrorCapture errors;
        CODE4 c4;
        code4init(&c4);
        EXPECT_EQ(d4open(&c4, dir.File("t.dbf").c_str()), nullptr);
        EXPECT_LT(c4.errorCode, 0);
        EXPECT_FALSE(c4.errorText.empty());
    }
}

// A MultiRun table whose _NullFlags field is a byte longer than its one nullable field needs:
// the flags start where the fields end, every record reads as an independent reader sees it,
// and a changed record keeps the longer flags.
TEST(TableKitFiles, NullFlagsLongerThanNeededAreReadAndKept) {
    ScratchDirectory dir;
    const std::string fixture =
        std::string(TAVRIX_TESTDATA_DIR) + "/faults/table-null-flags-longer/nullflags-longer.dbf";
    const std::string path = dir.File("t.dbf");
    std::filesystem::copy_file(fixture, path);
    const auto size = std::filesystem::file_size(path);
    ErrorCapture errors;
    CODE4 c4;
    code4init(&c4);
    DATA4* data = d4open(&c4, path.c_str());
    ASSERT_NE(data, nullptr) << c4.errorText;
    EXPECT_EQ(d4recWidth(data), 11u);
    ASSERT_EQ(d4numFields(data), 1);
    ASSERT_EQ(d4recCount(data), 21);
    FIELD4* value = d4fieldJ(data, 1);
    for (long r = 1; r <= d4recCount(data); ++r) {
        ASSERT_EQ(d4go(data, r), r4success);
        EXPECT_EQ(f4null(value), 0) << "record " << r;
        EXPECT_NEAR(f4double(value), r == 1 ? 1e-18 : (r - 1) * 1e-4, 1e-12) << "record " << r;
    }
    ASSERT_EQ(d4go(data, 3), r4success);
    f4assignNull(value);
    d4appendStart(data, 0);
    ASSERT_EQ(d4append(data), r4success);
    d4blank(data);
    f4assignDouble(value, 0.5);
    ASSERT_EQ(d4close(data), r4success);

    data = d4open(&c4, path.c_str());
    ASSERT_NE(data, nullptr) << c4.errorText;
    EXPECT_EQ(d4recWidth(data), 11u);
    ASSERT_EQ(d4recCount(data), 22);
    d4go(data, 3);
    EXPECT_EQ(f4null(d4fieldJ(data, 1)), 1);
    d4go(data, 4);
    EXPECT_NEAR(f4double(d4fieldJ(data, 1)), 3e-4, 1e-12);
    d4go(data, 22);
    EXPECT_EQ(f4null(d4fieldJ(data, 1)), 0);
    EXPECT_EQ(f4double(d4fieldJ(data, 1)), 0.5);
    EXPECT_EQ(d4close(data), r4success);
    EXPECT_EQ(std::filesystem::file_size(path), size + 11);
    EXPECT_TRUE(errors.errors().empty());
}

// The same fault as first found, in a damaged variables table (its header announces an index
// that is not there): refused with its reason, or read whole without it, never a write past the
// record.
TEST(TableKitFiles, DamagedTableWithLongerNullFlagsIsRefusedOrReadWhole) {
    const std::string fixture = std::string(TAVRIX_TESTDATA_DIR) +
                                "/faults/table-null-flags-longer/crash-tables-to-worksheet.dbf";
    for (const bool withoutIndexFlag : {false, true}) {
        SCOPED_TRACE(withoutIndexFlag ? "index flag cleared" : "as found");
        ScratchDirectory dir;
        const std::string path = dir.File("t.dbf");
        std::vector<char> bytes = tablekit_test::readBytes(fixture);
        if (withoutIndexFlag) bytes[28] = 0;
        tablekit_test::writeBytes(path, bytes);
        ErrorCapture errors;
        CODE4 c4;
        code4init(&c4);
        DATA4* data = d4open(&c4, path.c_str());
        if (data == nullptr) {
            EXPECT_LT(c4.errorCode, 0);
            EXPECT_NE(c4.errorText.find(dir.File("t.")), std::string::npos) << c4.errorText;
            continue;
        }
        EXPECT_TRUE(withoutIndexFlag);
        tablekit_test::walkTable(data, {}, {});
        EXPECT_EQ(d4close(data), r4success);
    }
}

}  // namespace
