#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tablekit/TableKit.h"
#include "tests/support/RequiredTool.h"
#include "tests/tablekit/TableKitTestSupport.h"

namespace {

using tablekit_test::ErrorCapture;
using tavrix_test::ScratchDirectory;

enum class Setter { kText, kDouble, kLong, kInt };

// One field of the round-trip table: how it is described and set in record 1, and what every
// reader must see again. Record 2 holds null in every nullable field.
struct Case {
    const char* givenName;
    char type;
    int len;
    int dec;
    bool nullable;
    Setter setter;
    const char* text;
    double number;
    const char* storedName;
    int storedLen;
    const char* expectStr;
    double expectDouble;
    const char* python;  // what python3-dbf shows for record 1
};

const Case kCases[] = {
    {"Name", 'C', 20, 0, true, Setter::kText, "Ca(2+)", 0, "Name", 20, "Ca(2+)              ", 0,
     "'Ca(2+)              '"},
    {"Short", 'C', 5, 0, true, Setter::kText, "abcdefgh", 0, "Short", 5, "abcde", 0, "'abcde'"},
    {"Obs", 'N', 11, 0, true, Setter::kLong, nullptr, 123456, "Obs", 11, "     123456", 123456,
     "123456"},
    {"Stoch", 'N', 7, 2, true, Setter::kDouble, nullptr, -12.25, "Stoch", 7, " -12.25", -12.25,
     "-12.25"},
    {"Type", 'N', 3, 0, true, Setter::kInt, nullptr, 6, "Type", 3, "  6", 6, "6"},
    {"NText", 'N', 8, 1, true, Setter::kText, " 2.5 ", 0, "NText", 8, "     2.5", 2.5, "2.5"},
    {"%Total", 'B', 8, 0, true, Setter::kDouble, nullptr, 0.1234567890123, "%Total", 8,
     "0.1234567890123", 0.1234567890123, "0.1234567890123"},
    // A binary double is 8 bytes whatever width is asked for.
    {"S:CaCO3(aq)xyz", 'B', 10, 0, true, Setter::kDouble, nullptr, -3.5e-9, "S:CaCO3(aq", 8,
     "-3.5e-09", -3.5e-9, "-3.5e-09"},
    {"Count", 'I', 4, 0, true, Setter::kInt, nullptr, -42, "Count", 4, "-42", -42, "-42"},
    {"Ratio", 'F', 10, 3, true, Setter::kDouble, nullptr, 3.14159, "Ratio", 10, "     3.142", 3.142,
     "3.142"},
    {"Flag", 'L', 1, 0, true, Setter::kText, "T", 0, "Flag", 1, "T", 1, "T"},
    {"When", 'D', 8, 0, true, Setter::kText, "20240131", 0, "When", 8, "20240131", 20240131,
     "20240131"},
    {"Plain", 'N', 5, 0, false, Setter::kLong, nullptr, -7, "Plain", 5, "   -7", -7, "-7"},
};

constexpr int kCaseCount = static_cast<int>(sizeof kCases / sizeof kCases[0]);

std::vector<FIELD4INFO> describeCases() {
    std::vector<FIELD4INFO> rows;
    for (const Case& c : kCases)
        rows.push_back({c.givenName, static_cast<short>(c.type), static_cast<unsigned short>(c.len),
                        static_cast<unsigned short>(c.dec),
                        static_cast<unsigned short>(c.nullable ? r4null : 0)});
    rows.push_back(FIELD4INFO());
    return rows;
}

void setCase(FIELD4* field, const Case& c) {
    switch (c.setter) {
        case Setter::kText:
            f4assign(field, c.text);
            break;
        case Setter::kDouble:
            f4assignDouble(field, c.number);
            break;
        case Setter::kLong:
            f4assignLong(field, static_cast<long>(c.number));
            break;
        case Setter::kInt:
            f4assignInt(field, static_cast<int>(c.number));
            break;
    }
}

const TAG4INFO kTags[] = {
    {"NAME_TAG", "Name", nullptr, 0, 0},
    {"OBS_TAG", "str(Obs,7,0)+str(Type,7,0)", nullptr, 0, 0},
    {"PLAIN_TAG", "Plain+Short", nullptr, 0, 0},
    {nullptr, nullptr, nullptr, 0, 0},
};

// Record 1: every case's value; record 2: null everywhere it may be; record 3: blank.
std::string writeCaseTable(const ScratchDirectory& dir) {
    const std::string path = dir.File("cases.dbf");
    CODE4 c4;
    code4init(&c4);
    std::vector<FIELD4INFO> rows = describeCases();
    DATA4* data = d4create(&c4, path.c_str(), rows.data(), kTags);
    EXPECT_NE(data, nullptr);
    if (data == nullptr) return path;
    EXPECT_EQ(d4appendStart(data, 0), r4success);
    EXPECT_EQ(d4append(data), r4success);
    d4blank(data);
    for (int i = 0; i < kCaseCount; ++i)
        setCase(d4fieldJ(data, static_cast<short>(i + 1)), kCases[i]);
    EXPECT_EQ(d4append(data), r4success);
    d4blank(data);
    for (int i = 0; i < kCaseCount; ++i) {
        setCase(d4fieldJ(data, static_cast<short>(i + 1)), kCases[i]);
        if (kCases[i].nullable) f4assignNull(d4fieldJ(data, static_cast<short>(i + 1)));
    }
    EXPECT_EQ(d4append(data), r4success);
    d4blank(data);
    EXPECT_EQ(d4close(data), r4success);
    return path;
}

TEST(TableKitRoundTrip, FieldsKeepValuesNullsAndNamesAfterReopen) {
    ScratchDirectory dir;
    ErrorCapture errors;
    const std::string path = writeCaseTable(dir);
    ASSERT_TRUE(errors.errors().empty()) << errors.errors().front().message;

    CODE4 c4;
    code4init(&c4);
    DATA4* data = d4open(&c4, path.c_str());
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(d4numFields(data), kCaseCount);
    ASSERT_EQ(d4recCount(data), 3);
    const FIELD4INFO* info = d4fieldInfo(data);
    ASSERT_EQ(d4go(data, 1), r4success);
    for (int i = 0; i < kCaseCount; ++i) {
        const Case& c = kCases[i];
        SCOPED_TRACE(c.givenName);
        FIELD4* field = d4fieldJ(data, static_cast<short>(i + 1));
        EXPECT_STREQ(f4name(field), c.storedName);
        EXPECT_STREQ(info[i].name, c.storedName);
        EXPECT_EQ(info[i].type, c.type);
        EXPECT_EQ(info[i].len, c.storedLen);
        EXPECT_EQ(info[i].nulls, c.nullable ? r4null : 0);
        EXPECT_EQ(f4null(field), 0);
        EXPECT_STREQ(f4str(field), c.expectStr);
        EXPECT_NEAR(f4double(field), c.expectDouble,
                    1e-12 * std::max(1.0, std::abs(c.expectDouble)));
    }
    EXPECT_EQ(info[kCaseCount].name, nullptr);

    ASSERT_EQ(d4go(data, 2), r4success);
    for (int i = 0; i < kCaseCount; ++i) {
        SCOPED_TRACE(kCases[i].givenName);
        FIELD4* field = d4fieldJ(data, static_cast<short>(i + 1));
        EXPECT_EQ(f4null(field), kCases[i].nullable ? 1 : 0);
        if (kCases[i].nullable) {
            EXPECT_EQ(f4double(field), 0.0);
        }
    }
    ASSERT_EQ(d4go(data, 3), r4success);
    for (int i = 0; i < kCaseCount; ++i)
        EXPECT_EQ(f4null(d4fieldJ(data, static_cast<short>(i + 1))), 0);
    EXPECT_EQ(d4close(data), r4success);
}

TEST(TableKitRoundTrip, EveryTagSeeksItsRecordsAfterReopen) {
    ScratchDirectory dir;
    const std::string path = writeCaseTable(dir);
    CODE4 c4;
    code4init(&c4);
    DATA4* data = d4open(&c4, path.c_str());
    ASSERT_NE(data, nullptr);
    struct Seek {
        const char* tag;
        std::string key;
        int rc;
        long recNo;
    };
    // Null keys are blank, so record 2 sorts first wherever its nulls form the key.
    const Seek seeks[] = {
        {"NAME_TAG", "Ca(2+)", r4success, 1},
        {"NAME_TAG", "Ca(3", r4eof, 4},
        {"NAME_TAG", "", r4success, 2},
        {"OBS_TAG", tablekit_test::obsKey(123456), r4success, 1},
        {"OBS_TAG", tablekit_test::obsKey(123456) + "      6", r4success, 1},
        {"OBS_TAG", tablekit_test::obsKey(123455), r4after, 1},
        {"obs_tag", "      ", r4success, 2},
        {"PLAIN_TAG", "   -7abcde", r4success, 1},
        {"PLAIN_TAG", "   -7 ", r4success, 2},
        {"PLAIN_TAG", "     ", r4success, 3},
    };
    for (const Seek& s : seeks) {
        SCOPED_TRACE(std::string(s.tag) + " '" + s.key + "'");
        TAG4* tag = d4tag(data, s.tag);
        ASSERT_NE(tag, nullptr);
        d4tagSelect(data, tag);
        EXPECT_EQ(d4seek(data, s.key.c_str()), s.rc);
        EXPECT_EQ(d4recNo(data), s.recNo);
    }
    EXPECT_EQ(d4close(data), r4success);
}

TEST(TableKitRoundTrip, ChangedRecordMovesInItsTagsAndIsWrittenAtClose) {
    ScratchDirectory dir;
    const std::string path = writeCaseTable(dir);
    {
        CODE4 c4;
        code4init(&c4);
        DATA4* data = d4open(&c4, path.c_str());
        ASSERT_NE(data, nullptr);
        d4tagSelect(data, d4tag(data, "NAME_TAG"));
        ASSERT_EQ(d4go(data, 1), r4success);
        f4assign(d4fieldJ(data, 1), "Zn(2+)");
        ASSERT_EQ(d4top(data), r4success);
        EXPECT_EQ(d4recNo(data), 2);
        EXPECT_EQ(d4seek(data, "Zn"), r4success);
        EXPECT_EQ(d4recNo(data), 1);
        f4assign(d4fieldJ(data, 1), "Al(3+)");
        EXPECT_EQ(code4initUndo(&c4), r4success);
    }
    CODE4 c4;
    code4init(&c4);
    DATA4* data = d4open(&c4, path.c_str());
    ASSERT_NE(data, nullptr);
    d4tagSelect(data, d4tag(data, "NAME_TAG"));
    EXPECT_EQ(d4seek(data, "Al(3+)"), r4success);
    EXPECT_EQ(d4recNo(data), 1);
    EXPECT_EQ(d4seek(data, "Zn"), r4eof);
    std::vector<long> order;
    for (int rc = d4top(data); rc == r4success; rc = d4skip(data, 1))
        order.push_back(d4recNo(data));
    EXPECT_EQ(order, (std::vector<long>{2, 3, 1}));
}

TEST(TableKitRoundTrip, RecordBufferCopiesBetweenTablesOfOneDescription) {
    ScratchDirectory dir;
    const std::string path = writeCaseTable(dir);
    CODE4 c4;
    code4init(&c4);
    DATA4* source = d4open(&c4, path.c_str());
    ASSERT_NE(source, nullptr);
    DATA4* target = d4create(&c4, dir.File("copy.dbf").c_str(), d4fieldInfo(source), nullptr);
    ASSERT_NE(target, nullptr);
    ASSERT_EQ(d4recWidth(target), d4recWidth(source));
    d4appendStart(target, 0);
    for (int rc = d4top(source); rc == r4success; rc = d4skip(source, 1)) {
        d4append(target);
        std::copy_n(d4record(source), d4recWidth(target), d4record(target));
    }
    EXPECT_EQ(d4close(target), r4success);
    target = d4open(&c4, dir.File("copy").c_str());
    ASSERT_NE(target, nullptr);
    ASSERT_EQ(d4recCount(target), 3);
    for (long r = 1; r <= 3; ++r) {
        d4go(source, r);
        d4go(target, r);
        for (short j = 1; j <= kCaseCount; ++j) {
            SCOPED_TRACE("record " + std::to_string(r) + " field " + std::to_string(j));
            EXPECT_EQ(f4null(d4fieldJ(target, j)), f4null(d4fieldJ(source, j)));
            EXPECT_STREQ(f4str(d4fieldJ(target, j)), f4str(d4fieldJ(source, j)));
        }
    }
}

TEST(TableKitRoundTrip, NullOnFieldThatCannotHoldNullIsRefused) {
    ScratchDirectory dir;
    ErrorCapture errors;
    const std::string path = writeCaseTable(dir);
    CODE4 c4;
    code4init(&c4);
    DATA4* data = d4open(&c4, path.c_str());
    ASSERT_NE(data, nullptr);
    d4go(data, 1);
    FIELD4* plain = d4fieldJ(data, kCaseCount);
    f4assignNull(plain);
    EXPECT_EQ(f4null(plain), 0);
    EXPECT_STREQ(f4str(plain), "   -7");
    ASSERT_EQ(errors.errors().size(), 1u);
    EXPECT_EQ(errors.errors()[0].code, e4parm);
    EXPECT_EQ(c4.errorCode, e4parm);
}

// python3-dbf, a reader written independently of this kit, must see the same values and nulls.
TEST(TableKitRoundTrip, IndependentReaderSeesSameValuesAndNulls) {
    const std::string python = TAVRIX_SYSTEM_PYTHON;
    ASSERT_TRUE(tavrix_test::HavePythonModule(python, "dbf"))
        << tavrix_test::NotInstalled("python3 with its dbf module", "python3-dbf");
    ScratchDirectory dir;
    const std::string path = writeCaseTable(dir);
    const std::string command =
        python + " " + TAVRIX_TESTDATA_DIR "/dump_table.py " + path + " 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    ASSERT_NE(pipe, nullptr);
    std::map<std::string, std::string> seen;
    std::string fieldsLine;
    char line[512];
    while (std::fgets(line, sizeof line, pipe.get()) != nullptr) {
        std::string text(line);
        if (!text.empty() && text.back() == '\n') text.pop_back();
        if (text.rfind("fields ", 0) == 0) {
            fieldsLine = text;
            continue;
        }
        const std::size_t first = text.find(' ');
        const std::size_t second = text.find(' ', first + 1);
        ASSERT_NE(second, std::string::npos) << text;
        seen[text.substr(0, second)] = text.substr(second + 1);
    }
    std::string expectedFields = "fields";
    for (const Case& c : kCases) {
        std::string lower = c.storedName;
        for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        expectedFields += " " + lower;
        SCOPED_TRACE(c.givenName);
        EXPECT_EQ(seen["1 " + lower], c.python);
        EXPECT_EQ(seen["2 " + lower], c.nullable ? "NULL" : c.python);
    }
    EXPECT_EQ(fieldsLine, expectedFields);
    EXPECT_EQ(seen.count("4 name"), 0u);
    EXPECT_EQ(seen.size(), 3u * kCaseCount);
}

}  // namespace

namespace {

// Species columns cut to 10 characters may share a name; the table keeps both, read by number.
TEST(TableKitRoundTrip, NamesSharedAfterCuttingAreKept) {
    ScratchDirectory dir;
    CODE4 c4;
    code4init(&c4);
    const FIELD4INFO rows[] = {{"S:CaCO3(aq)", 'B', 10, 0, r4null},
                               {"S:CaCO3(aq)x", 'B', 10, 0, r4null},
                               {nullptr, 0, 0, 0, 0}};
    DATA4* data = d4create(&c4, dir.File("v.dbf").c_str(), rows, nullptr);
    ASSERT_NE(data, nullptr);
    d4append(data);
    f4assignDouble(d4fieldJ(data, 1), 1.0);
    f4assignDouble(d4fieldJ(data, 2), 2.0);
    ASSERT_EQ(d4close(data), r4success);
    data = d4open(&c4, dir.File("v.dbf").c_str());
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(d4go(data, 1), r4success);
    EXPECT_STREQ(f4name(d4fieldJ(data, 1)), f4name(d4fieldJ(data, 2)));
    EXPECT_EQ(f4double(d4fieldJ(data, 1)), 1.0);
    EXPECT_EQ(f4double(d4fieldJ(data, 2)), 2.0);
}

}  // namespace
