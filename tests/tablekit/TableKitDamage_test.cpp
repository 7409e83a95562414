/*
 * Damages a valid table and its index, in set ways and at random, and checks that the kit refuses
 * them with an error code, a message naming the file and a reported error, never a crash. Every
 * test starts from makeTable, which writes a fresh indexed table of kRecords records into a
 * scratch directory; cases then read its bytes, change them, write them back and open them with a
 * fresh CODE4. ErrorCapture gathers the errors the kit reports while it lives, so its place
 * decides which calls are counted. Missing files, bad create arguments, a read-only table and null
 * handles are checked with the same expectations.
 */
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "tablekit/TableKit.h"
#include "tests/support/ChildProcess.h"
#include "tests/tablekit/TableKitTestSupport.h"

namespace {

using tablekit_test::ErrorCapture;
using tablekit_test::readBytes;
using tablekit_test::writeBytes;
using tavrix_test::ScratchDirectory;

// Every field but Count can hold null; OBS_TAG joins two numbers and NAME_TAG keys on the
// character field alone.
const FIELD4INFO kFields[] = {
    {"Obs", 'N', 11, 0, r4null}, {"SpeciesID", 'N', 11, 0, r4null}, {"Name", 'C', 20, 0, r4null},
    {"Conc", 'B', 8, 0, r4null}, {"Count", 'I', 4, 0, 0},           {nullptr, 0, 0, 0, 0},
};
const TAG4INFO kTags[] = {
    {"OBS_TAG", "str(Obs,7,0)+str(SpeciesID,11,0)", nullptr, 0, 0},
    {"NAME_TAG", "Name", nullptr, 0, 0},
    {nullptr, nullptr, nullptr, 0, 0},
};
// Obs is i/4+1 in makeTable, so the 60 records give observations 1 to 15, four records each.
constexpr int kRecords = 60;
// Field descriptors follow these header bytes at 32-byte steps, which is why the cases index from
// here, e.g. the first descriptor's type byte at kHeaderBytes + 11.
constexpr std::size_t kHeaderBytes = 32;

// A valid table with an index; returns the table path.
std::string makeTable(const ScratchDirectory& dir, const std::string& name = "good.dbf") {
    // Writes SpeciesID 1000 down to 941, Name cycling name0 to name6, Conc null on every third
    // record and Count equal to the record's place; returns an empty path, with a non-fatal
    // failure, when the create fails.
    CODE4 c4;
    code4init(&c4);
    DATA4* data = d4create(&c4, dir.File(name).c_str(), kFields, kTags);
    EXPECT_NE(data, nullptr);
    if (data == nullptr) return "";
    d4appendStart(data, 0);
    for (int i = 0; i < kRecords; ++i) {
        d4append(data);
        // Blanked before its fields are set, so the record holds only what this loop assigns.
        d4blank(data);
        f4assignInt(d4fieldJ(data, 1), i / 4 + 1);
        f4assignLong(d4fieldJ(data, 2), 1000 - i);
        f4assign(d4fieldJ(data, 3), ("name" + std::to_string(i % 7)).c_str());
        if (i % 3 == 0)
            f4assignNull(d4fieldJ(data, 4));
        else
            f4assignDouble(d4fieldJ(data, 4), i * 0.5);
        f4assignInt(d4fieldJ(data, 5), i);
    }
    EXPECT_EQ(d4close(data), r4success);
    return dir.File(name);
}

std::string indexOf(const std::string& table) {
    // Replaces a four-character extension: "good.dbf" gives "good.cdx".
    return table.substr(0, table.size() - 4) + ".cdx";
}

void exercise(DATA4* data) {
    // Each key is one the records hold: "      3" is Obs 3 as str(Obs,7,0) starts an OBS_TAG key
    // (records 8 to 11), and "name4" is the Name of records 4, 11, 18 and so on.
    tablekit_test::walkTable(data, {"OBS_TAG", "NAME_TAG"}, {"      3", "name4"});
}

TEST(TableKitDamage, DamagedTablesFailToOpenWithStatusAndMessage) {
    struct Case {
        const char* what;
        std::function<void(std::vector<char>&)> damage;
        int code;
    };
    // Each case must fail with e4data, name the path, and report exactly one error whose message
    // is the CODE4's own text.
    const Case cases[] = {
        {"header cut short", [](std::vector<char>& b) { b.resize(20); }, e4data},
        {"header cut inside the field descriptions", [](std::vector<char>& b) { b.resize(70); },
         e4data},
        {"empty file", [](std::vector<char>& b) { b.clear(); }, e4data},
        {"record count too large",
         [](std::vector<char>& b) { b[4] = static_cast<char>(b[4] + 10); }, e4data},
        {"records cut off", [](std::vector<char>& b) { b.resize(b.size() - 200); }, e4data},
        {"record length wrong", [](std::vector<char>& b) { b[10] = static_cast<char>(b[10] + 1); },
         e4data},
        {"header length beyond the file",
         [](std::vector<char>& b) { b[9] = static_cast<char>(0x7F); }, e4data},
        {"unknown table kind", [](std::vector<char>& b) { b[0] = 0x7B; }, e4data},
        {"unknown field type", [](std::vector<char>& b) { b[kHeaderBytes + 11] = 'Q'; }, e4data},
        {"descriptor terminator lost",
         [](std::vector<char>& b) {
             // The first descriptor-start byte equal to 0x0D is overwritten, so the list of
             // descriptors loses its end marker.
             for (std::size_t i = kHeaderBytes; i < b.size(); i += 32)
                 if (b[i] == 0x0D) {
                     b[i] = 'X';
                     break;
                 }
         },
         e4data},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDirectory dir;
        const std::string path = makeTable(dir);
        std::vector<char> bytes = readBytes(path);
        c.damage(bytes);
        writeBytes(path, bytes);
        // Made after the damaged bytes are written, so only the open's errors are counted.
        ErrorCapture errors;
        CODE4 c4;
        code4init(&c4);
        EXPECT_EQ(d4open(&c4, path.c_str()), nullptr);
        EXPECT_EQ(c4.errorCode, c.code);
        EXPECT_NE(c4.errorText.find(path), std::string::npos) << c4.errorText;
        ASSERT_EQ(errors.errors().size(), 1u);
        EXPECT_EQ(errors.errors()[0].message, c4.errorText);
    }
}

TEST(TableKitDamage, DamagedIndexFailsToOpenWithStatusAndMessage) {
    struct Case {
        const char* what;
        std::function<void(std::vector<char>&)> damage;
        int code;
    };
    // A node is 512 bytes here, so cutting 512 drops the last whole node; an emptied buffer stands
    // for removing the file, which must give e4open in place of e4index.
    const Case cases[] = {
        {"index cut short", [](std::vector<char>& b) { b.resize(1000); }, e4index},
        {"index cut by one node", [](std::vector<char>& b) { b.resize(b.size() - 512); }, e4index},
        {"tag directory root out of the file", [](std::vector<char>& b) { b[3] = 0x40; }, e4index},
        {"tag root pointer misaligned", [](std::vector<char>& b) { b[1024] = 7; }, e4index},
        {"key length zeroed",
         [](std::vector<char>& b) {
             b[1024 + 12] = 0;
             b[1024 + 13] = 0;
         },
         e4index},
        // The tag directory is the last node; the node before it is the root of the last tag.
        {"tag names scrambled",
         [](std::vector<char>& b) {
             // Bytes from a fixed formula, not from a generator, so every run damages them alike.
             for (std::size_t i = b.size() - 100; i < b.size(); ++i)
                 b[i] = static_cast<char>(i * 37);
         },
         e4index},
        {"tag root scrambled",
         [](std::vector<char>& b) {
             // Stops 512 bytes short of the end, leaving the last node, the directory, whole, so
             // the damage lands on the node before it.
             for (std::size_t i = b.size() - 1000; i < b.size() - 512; ++i)
                 b[i] = static_cast<char>(i * 37);
         },
         e4index},
        {"index file missing", [](std::vector<char>& b) { b.clear(); }, e4open},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDirectory dir;
        const std::string path = makeTable(dir);
        std::vector<char> bytes = readBytes(indexOf(path));
        c.damage(bytes);
        // Only the index is rewritten or removed; the table's bytes stay as makeTable wrote them.
        if (bytes.empty())
            std::filesystem::remove(indexOf(path));
        else
            writeBytes(indexOf(path), bytes);
        ErrorCapture errors;
        CODE4 c4;
        code4init(&c4);
        EXPECT_EQ(d4open(&c4, path.c_str()), nullptr);
        EXPECT_EQ(c4.errorCode, c.code);
        EXPECT_NE(c4.errorText.find(".cdx"), std::string::npos) << c4.errorText;
        EXPECT_EQ(errors.errors().size(), 1u);
    }
}

TEST(TableKitDamage, IndexOfAnotherRecordCountIsRefused) {
    ScratchDirectory dir;
    const std::string path = makeTable(dir);
    // Kept while the table holds 60 records; after one append through the kit it is put back, so
    // the index and the table disagree on the count and the open must fail with e4index.
    const std::vector<char> index = readBytes(indexOf(path));
    CODE4 c4;
    code4init(&c4);
    DATA4* data = d4open(&c4, path.c_str());
    ASSERT_NE(data, nullptr);
    d4appendStart(data, 0);
    d4append(data);
    ASSERT_EQ(d4close(data), r4success);
    writeBytes(indexOf(path), index);
    ErrorCapture errors;
    EXPECT_EQ(d4open(&c4, path.c_str()), nullptr);
    EXPECT_EQ(c4.errorCode, e4index);
}

TEST(TableKitDamage, MissingFileFailsWithStatusAndMessage) {
    ScratchDirectory dir;
    ErrorCapture errors;
    CODE4 c4;
    code4init(&c4);
    // Four failures on one CODE4, each checked by its code: an absent file, a create in a
    // directory that does not exist, a numeric field 40 wide and a tag expression naming an absent
    // field; the test expects exactly four reported errors.
    EXPECT_EQ(d4open(&c4, dir.File("absent.dbf").c_str()), nullptr);
    EXPECT_EQ(c4.errorCode, e4open);
    EXPECT_NE(c4.errorText.find("absent.dbf"), std::string::npos);
    EXPECT_EQ(d4create(&c4, (dir.str() + "/no/such/dir/t.dbf").c_str(), kFields, nullptr), nullptr);
    EXPECT_EQ(c4.errorCode, e4create);
    const FIELD4INFO bad[] = {{"Wide", 'N', 40, 0, 0}, {nullptr, 0, 0, 0, 0}};
    EXPECT_EQ(d4create(&c4, dir.File("bad.dbf").c_str(), bad, nullptr), nullptr);
    EXPECT_EQ(c4.errorCode, e4field);
    const TAG4INFO badTag[] = {{"T", "str(Missing,7,0)", nullptr, 0, 0},
                               {nullptr, nullptr, nullptr, 0, 0}};
    EXPECT_EQ(d4create(&c4, dir.File("tag.dbf").c_str(), kFields, badTag), nullptr);
    EXPECT_EQ(c4.errorCode, e4expr);
    EXPECT_EQ(errors.errors().size(), 4u);
}

// Opens the table, seeks a key and tries an append; empty when the table read and refused the
// append with one error, else what went otherwise.
std::string ReadButRefuseAppend(const std::string& path) {
    ErrorCapture errors;
    CODE4 c4;
    code4init(&c4);
    DATA4* data = d4open(&c4, path.c_str());
    if (data == nullptr) return "the table did not open";
    std::string wrong;
    d4tagSelect(data, d4tag(data, "OBS_TAG"));
    // Obs 2 as str(Obs,7,0), the first part of OBS_TAG's key, found in records 4 to 7.
    if (d4seek(data, "      2") != r4success) wrong += "the seek failed; ";
    // The refused append must be the only reported error, since the seek and the close are
    // expected to succeed.
    if (d4append(data) != e4write) wrong += "the append was not refused; ";
    if (d4close(data) != r4success) wrong += "the close failed; ";
    if (errors.errors().size() != 1u)
        wrong += std::to_string(errors.errors().size()) + " errors in place of 1; ";
    return wrong;
}

// The table lies on a read-only mount, which holds the super-user too (in a child with a mount
// namespace of its own); where no namespace can be had, its modes hold a user who is no
// super-user.
TEST(TableKitDamage, ReadOnlyTableReadsButRefusesAppends) {
    ScratchDirectory dir;
    const std::string path = makeTable(dir);
    // Compared at the end: neither the child nor the fallback may change a byte of the table.
    const std::vector<char> before = readBytes(path);
    // The child answers 0 on a pass, 1 with the failures in its text, or kChildCannotRun when it
    // gets no mount namespace of its own.
    const tavrix_test::ChildAnswer answer = tavrix_test::RunInChild([&](std::string& text) {
        if (!tavrix_test::EnterPrivateMountNamespace(text, true))
            return tavrix_test::kChildCannotRun;
        const std::string folder = dir.str();
        // The folder is bound onto itself, then that bind is remounted read-only; done in the
        // child's own namespace, so the parent's view of the folder stays writable.
        if (::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
            ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) !=
                0)
            return tavrix_test::CannotRun(text, "no read-only mount");
        text = ReadButRefuseAppend(path);
        return text.empty() ? 0 : 1;
    });
    if (answer.exitCode == tavrix_test::kChildCannotRun) {
        // Without a namespace, write bits are removed; a process that still has write access
        // ignores modes, so the test is skipped.
        ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
        if (::access(path.c_str(), W_OK) == 0)
            GTEST_SKIP() << "a super-user without a mount namespace: " << answer.text;
        EXPECT_EQ(ReadButRefuseAppend(path), "");
    } else {
        EXPECT_EQ(answer.exitCode, 0) << answer.text;
    }
    EXPECT_EQ(readBytes(path), before);
}

TEST(TableKitDamage, NullHandlesGiveStatusesNotCrashes) {
    ErrorCapture errors;
    // Each call with a null handle must return e4parm or a neutral value (null, 0, empty string),
    // and the calls that return nothing must simply return.
    EXPECT_EQ(code4init(nullptr), e4parm);
    EXPECT_EQ(code4initUndo(nullptr), e4parm);
    EXPECT_EQ(code4closeAll(nullptr), e4parm);
    EXPECT_EQ(d4open(nullptr, "x.dbf"), nullptr);
    CODE4 c4;
    EXPECT_EQ(d4open(&c4, nullptr), nullptr);
    EXPECT_EQ(d4create(&c4, "x.dbf", nullptr, nullptr), nullptr);
    EXPECT_EQ(i4create(nullptr, nullptr, kTags), nullptr);
    EXPECT_EQ(d4close(nullptr), e4parm);
    EXPECT_EQ(d4tag(nullptr, "OBS_TAG"), nullptr);
    d4tagSelect(nullptr, nullptr);
    EXPECT_EQ(d4top(nullptr), e4parm);
    EXPECT_EQ(d4skip(nullptr, 1), e4parm);
    EXPECT_EQ(d4go(nullptr, 1), e4parm);
    EXPECT_EQ(d4seek(nullptr, "1"), e4parm);
    EXPECT_EQ(d4seekNext(nullptr, "1"), e4parm);
    EXPECT_EQ(d4appendStart(nullptr, 0), e4parm);
    EXPECT_EQ(d4append(nullptr), e4parm);
    d4blank(nullptr);
    EXPECT_EQ(d4numFields(nullptr), 0);
    EXPECT_EQ(d4recCount(nullptr), 0);
    EXPECT_EQ(d4recNo(nullptr), 0);
    EXPECT_EQ(d4record(nullptr), nullptr);
    EXPECT_EQ(d4recWidth(nullptr), 0u);
    EXPECT_EQ(d4fieldJ(nullptr, 1), nullptr);
    EXPECT_EQ(d4fieldInfo(nullptr), nullptr);
    EXPECT_STREQ(f4name(nullptr), "");
    EXPECT_EQ(f4double(nullptr), 0.0);
    EXPECT_EQ(f4int(nullptr), 0);
    EXPECT_EQ(f4long(nullptr), 0);
    EXPECT_STREQ(f4str(nullptr), "");
    char buffer[4] = "abc";
    EXPECT_EQ(f4ncpy(nullptr, buffer, sizeof buffer), 0u);
    // f4ncpy with a null field must still leave the buffer as an empty string.
    EXPECT_STREQ(buffer, "");
    f4assign(nullptr, "x");
    f4assignDouble(nullptr, 1);
    f4assignInt(nullptr, 1);
    f4assignLong(nullptr, 1);
    f4assignNull(nullptr);
    EXPECT_EQ(f4null(nullptr), 0);
    ScratchDirectory dir;
    code4init(&c4);
    DATA4* closed = d4create(&c4, dir.File("t.dbf").c_str(), kFields, nullptr);
    ASSERT_NE(closed, nullptr);
    // Closes every table of the CODE4, so the later d4close on the same pointer must be refused
    // with e4parm.
    EXPECT_EQ(code4closeAll(&c4), r4success);
    EXPECT_EQ(d4close(closed), e4parm);
    // Each refused call reports an error, and every reported code must be negative.
    EXPECT_GE(errors.errors().size(), 30u);
    for (const auto& e : errors.errors()) EXPECT_LT(e.code, 0);
}

// Random damage to a valid table or its index: every outcome must be an orderly open or an
// orderly refusal with a message.
TEST(TableKitDamage, RandomDamageNeverCrashes) {
    ScratchDirectory dir;
    const std::string good = makeTable(dir);
    const std::vector<char> table = readBytes(good);
    const std::vector<char> index = readBytes(indexOf(good));
    const std::string path = dir.File("fuzz.dbf");
    // A fixed seed makes the 300 rounds the same on every run.
    std::mt19937 random(20240131u);
    ErrorCapture errors;
    int opened = 0, refused = 0;
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::vector<char> t = table, x = index;
        // Every third round damages the table, the others the index; each round starts from copies
        // of the good bytes and rewrites both fuzz files.
        std::vector<char>& victim = (round % 3 == 0) ? t : x;
        // A quarter of rounds cut the file short, a quarter change 1 to 8 bytes within the first
        // 1600, the rest change bytes anywhere.
        const int kind = static_cast<int>(random() % 4);
        if (kind == 0) {
            // The length is 0 to the full size, so an empty file and an unchanged one are both
            // possible.
            victim.resize(random() % (victim.size() + 1));
        } else {
            const int flips = 1 + static_cast<int>(random() % 8);
            // Aim most flips at the headers, where the structure lives.
            const std::size_t span =
                kind == 1 ? std::min<std::size_t>(victim.size(), 1600) : victim.size();
            for (int i = 0; i < flips && span > 0; ++i)
                victim[random() % span] = static_cast<char>(random());
        }
        writeBytes(path, t);
        writeBytes(indexOf(path), x);
        CODE4 c4;
        code4init(&c4);
        DATA4* data = d4open(&c4, path.c_str());
        if (data == nullptr) {
            ++refused;
            // A refusal must carry a negative code and a message; nothing more is asked of it.
            EXPECT_LT(c4.errorCode, 0);
            EXPECT_FALSE(c4.errorText.empty());
            continue;
        }
        ++opened;
        exercise(data);
        d4appendStart(data, 0);
        // Writes only when the append succeeded and the table has fields; code4initUndo then
        // releases the CODE4 with the table still open.
        if (d4append(data) == r4success && d4numFields(data) > 0) f4assignInt(d4fieldJ(data, 1), 5);
        (void)code4initUndo(&c4);
    }
    // Both outcomes must occur, so the rounds cover opening damaged files as well as refusing
    // them.
    EXPECT_GT(opened, 0);
    EXPECT_GT(refused, 0);
}

}  // namespace
