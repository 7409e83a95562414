// What stands at the names of the kit's files: a table or an index is made new and never through
// a link, an existing one is opened only when it is a regular file, and its index replaced by a
// temporary nobody can claim first; a user's folder beside the tables stays byte for byte.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tablekit/IndexFileWrite.h"
#include "tablekit/TableBuilder.h"
#include "tablekit/TableKit.h"
#include "tests/support/PlantedEntries.h"
#include "tests/support/ScratchDirectory.h"
#include "tests/support/WholeFile.h"
#include "tests/tablekit/TableKitTestSupport.h"

namespace {

namespace fs = std::filesystem;
using tablekit_test::ErrorCapture;
using tavrix_test::ReadWholeFile;
using tavrix_test::WriteWholeFile;

const FIELD4INFO kFields[] = {{"Obs", 'N', 11, 0, 0},
                              {"SpeciesID", 'N', 11, 0, 0},
                              {"Conc", 'B', 8, 0, r4null},
                              {nullptr, 0, 0, 0, 0}};
const TAG4INFO kTags[] = {{"OBS_TAG", "str(Obs,7,0)+str(SpeciesID,11,0)", nullptr, 0, 0},
                          {"VAL_TAG", "str(SpeciesID,11,0)+str(Obs,7,0)", nullptr, 0, 0},
                          {nullptr, nullptr, nullptr, 0, 0}};
const FIELD4INFO kMultiRunFields[] = {{"H:Ca(2+)", 'B', 8, 0, r4null}, {nullptr, 0, 0, 0, 0}};

// What a folder holds, followed into its folders, links and other entries named as such.
std::map<std::string, std::string> TreeOf(const std::string& folder) {
    std::map<std::string, std::string> tree;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const fs::file_status status = fs::symlink_status(entry.path());
        const std::string name = fs::relative(entry.path(), folder).string();
        if (fs::is_symlink(status))
            tree[name] = "link to " + fs::read_symlink(entry.path()).string();
        else if (fs::is_regular_file(status))
            tree[name] = ReadWholeFile(entry.path().string());
        else
            tree[name] = fs::is_directory(status) ? "folder" : "other";
    }
    return tree;
}

// A scratch folder: out/ where the kit writes, and beside it a user's outside/thesis.doc.
class Planted : public ::testing::Test {
  protected:
    void SetUp() override {
        out_ = scratch_ / "out";
        outside_ = scratch_ / "outside";
        fs::create_directories(out_);
        fs::create_directories(outside_);
        WriteWholeFile(outside_ + "/thesis.doc", "Chapter 1\n\x01\x02 binary\n");
        canary_ = TreeOf(outside_);
    }
    void TearDown() override { tablekit::setIndexTemporaryHook(nullptr); }

    std::string Out(const std::string& name) const { return out_ + "/" + name; }
    bool OutsideUntouched() const { return TreeOf(outside_) == canary_; }

  public:
    using Kind = tavrix_test::PlantedKind;
    std::string Thesis() const { return outside_ + "/thesis.doc"; }
    std::string Made() const { return outside_ + "/made-by-the-kit"; }
    void Plant(const Kind& kind, const std::string& at) const { kind.plant(at, Thesis(), Made()); }

    // The kit said why it refused, naming the entry at at and what it is; the entry and the
    // user's folder are as they were.
    void ExpectRefusedAndLeft(const Kind& kind, const std::string& at, const ErrorCapture& errors) {
        ASSERT_FALSE(errors.errors().empty());
        const std::string& message = errors.errors().back().message;
        EXPECT_NE(message.find(at), std::string::npos) << message;
        EXPECT_NE(message.find(std::string(kind.words) + " stands in its place"), std::string::npos)
            << message;
        EXPECT_TRUE(kind.stillThere(at, Thesis(), Made()));
        EXPECT_TRUE(OutsideUntouched());
    }

    // A table of the result kind with two observations and its index, by the kit's calls.
    bool CreateByCalls(const std::string& name, bool indexed) {
        CODE4 c4;
        code4init(&c4);
        c4.errOff = 1;
        c4.accessMode = 1;
        DATA4* data =
            d4create(&c4, Out(name).c_str(), indexed ? kFields : kMultiRunFields, nullptr);
        if (data == nullptr) return false;
        bool indexMade = true;
        if (indexed) {
            d4appendStart(data, 0);
            for (int obs = 1; obs <= 2; ++obs) {
                d4append(data);
                d4blank(data);
                f4assignLong(d4fieldJ(data, 1), obs);
                f4assignLong(d4fieldJ(data, 2), 3);
            }
            indexMade = i4create(data, nullptr, kTags) != nullptr;
        }
        return d4close(data) == r4success && indexMade;
    }
    // The same table written in one pass, as the import writes it.
    bool CreateByBuilder(const std::string& name, bool indexed) {
        tablekit::TableBuilder table;
        if (!table.Create(Out(name), indexed ? kFields : kMultiRunFields,
                          indexed ? kTags : nullptr))
            return false;
        for (int obs = 1; obs <= 2; ++obs) {
            if (table.Append() == nullptr) return false;
            if (indexed) {
                table.SetWhole(table.Field(1), obs);
                table.SetWhole(table.Field(2), 3);
            }
        }
        return table.Finish();
    }

    // The table and its index, opened and walked: both whole.
    void ExpectSoundTable(const std::string& name) {
        CODE4 c4;
        code4init(&c4);
        c4.errOff = 1;
        DATA4* data = d4open(&c4, Out(name).c_str());
        ASSERT_NE(data, nullptr) << c4.errorText;
        EXPECT_EQ(d4recCount(data), 2);
        TAG4* tag = d4tag(data, "OBS_TAG");
        ASSERT_NE(tag, nullptr);
        d4tagSelect(data, tag);
        EXPECT_EQ(d4seek(data, "      2"), r4success);
        EXPECT_EQ(d4recNo(data), 2);
        d4close(data);
        const std::string index = Out(name.substr(0, name.size() - 4) + ".cdx");
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(index)));
        EXPECT_EQ(fs::hard_link_count(index), 1u);
    }

  protected:
    tavrix_test::ScratchDirectory scratch_;
    std::string out_, outside_;
    std::map<std::string, std::string> canary_;
};

// A replacing run's table names (a species table and the MultiRun table of an object "Lake"):
// whatever stands there that is not an own file is refused, named and left as it is.
TEST_F(Planted, ATableIsNeverCreatedThroughWhatStandsAtItsName) {
    const struct Way {
        const char* name;
        bool indexed;
        bool (Planted::*create)(const std::string&, bool);
    } ways[] = {
        {"Lak01002.dbf", true, &Planted::CreateByCalls},
        {"Lak01002.dbf", true, &Planted::CreateByBuilder},
        {"Lak0trtn.dbf", false, &Planted::CreateByCalls},
        {"Lak0trtn.dbf", false, &Planted::CreateByBuilder},
    };
    for (const Way& way : ways) {
        for (const Kind& kind : tavrix_test::PlantedKinds()) {
            SCOPED_TRACE(
                std::string(way.name) +
                (way.create == &Planted::CreateByCalls ? " by the calls, " : " by the builder, ") +
                kind.words);
            const std::string at = Out(way.name);
            Plant(kind, at);
            ErrorCapture errors;
            EXPECT_FALSE((this->*way.create)(way.name, way.indexed));
            ExpectRefusedAndLeft(kind, at, errors);
            fs::remove(at);
            EXPECT_TRUE(fs::is_empty(out_)) << "the create left a file";
        }
    }
}

// An old table of its own (and its index) is replaced as before.
TEST_F(Planted, AnOwnTableAndItsIndexAreReplaced) {
    ASSERT_TRUE(CreateByCalls("Lak01002.dbf", true));
    ASSERT_TRUE(CreateByBuilder("Lak01002.dbf", true));
    ExpectSoundTable("Lak01002.dbf");
    ASSERT_TRUE(CreateByCalls("Lak01002.dbf", true));
    ExpectSoundTable("Lak01002.dbf");
    EXPECT_EQ(TreeOf(out_).size(), 2u);
}

// An existing table or index is opened only when it is a regular file: a link, a FIFO or a folder
// is refused and named; a table with another name elsewhere is read and never written.
TEST_F(Planted, AnExistingTableIsOpenedOnlyAsARegularFileOfItsOwn) {
    ASSERT_TRUE(CreateByCalls("Lak01002.dbf", true));
    const std::string table = outside_ + "/Lak01002.dbf";
    const std::string index = outside_ + "/Lak01002.cdx";
    fs::rename(Out("Lak01002.dbf"), table);
    fs::rename(Out("Lak01002.cdx"), index);
    canary_ = TreeOf(outside_);
    const struct Case {
        const char* words;
        std::function<void()> plant;
    } cases[] = {
        {"symbolic link", [&] { fs::create_symlink(table, Out("Lak01002.dbf")); }},
        {"symbolic link",
         [&] {
             fs::copy_file(table, Out("Lak01002.dbf"));
             fs::create_symlink(index, Out("Lak01002.cdx"));
         }},
        {"FIFO", [&] { ASSERT_EQ(::mkfifo(Out("Lak01002.dbf").c_str(), 0644), 0); }},
        {"folder", [&] { fs::create_directory(Out("Lak01002.dbf")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        c.plant();
        CODE4 c4;
        code4init(&c4);
        c4.errOff = 1;
        EXPECT_EQ(d4open(&c4, Out("Lak01002.dbf").c_str()), nullptr);
        EXPECT_NE(c4.errorText.find(c.words), std::string::npos) << c4.errorText;
        EXPECT_TRUE(OutsideUntouched());
        for (const auto& entry : fs::directory_iterator(out_)) fs::remove(entry.path());
    }

    // A hard link: read as a table, but a change of a record is refused and reaches no file.
    fs::create_hard_link(table, Out("Lak01002.dbf"));
    fs::copy_file(index, Out("Lak01002.cdx"));
    CODE4 c4;
    code4init(&c4);
    c4.errOff = 1;
    DATA4* data = d4open(&c4, Out("Lak01002.dbf").c_str());
    ASSERT_NE(data, nullptr) << c4.errorText;
    EXPECT_EQ(d4recCount(data), 2);
    ErrorCapture errors;
    d4go(data, 1);
    f4assignLong(d4fieldJ(data, 2), 77);
    d4append(data);
    d4close(data);
    ASSERT_FALSE(errors.errors().empty());
    EXPECT_NE(errors.errors()[0].message.find("a file with another name elsewhere"),
              std::string::npos)
        << errors.errors()[0].message;
    EXPECT_TRUE(OutsideUntouched());
}

// The index's temporary: links planted at every name of the form others could foresee
// (<index>.tmp<pid>), and one planted at the name chosen, between choosing it and making the
// file, change nothing outside; the index is a file of the folder, the links are left.
TEST_F(Planted, TheIndexTemporaryIsMadeNewUnderANameNobodyClaimsFirst) {
    const std::string pid = std::to_string(::getpid());
    for (const char* name : {"Lak01002", "Lak01003", "Lak02002", "Lak02003"})
        fs::create_symlink(outside_ + "/" + name + ".cdx.made",
                           Out(std::string(name) + ".cdx.tmp" + pid));
    int planted = 0;
    tablekit::setIndexTemporaryHook([&](const std::string& temporary) {
        if (planted++ % 2 == 0)
            fs::create_symlink(outside_ + "/raced-" + std::to_string(planted), temporary);
    });
    ASSERT_TRUE(CreateByCalls("Lak01002.dbf", true));
    ASSERT_TRUE(CreateByBuilder("Lak01003.dbf", true));
    ASSERT_TRUE(CreateByCalls("Lak02002.dbf", true));
    ASSERT_TRUE(CreateByBuilder("Lak02003.dbf", true));
    EXPECT_EQ(planted, 8) << "each index took the name after the one claimed first";
    EXPECT_TRUE(OutsideUntouched());
    int links = 0;
    for (const auto& entry : fs::directory_iterator(out_)) {
        const std::string name = entry.path().filename().string();
        if (fs::is_symlink(entry.symlink_status())) {
            ++links;
            continue;
        }
        EXPECT_TRUE(name.ends_with(".dbf") || name.ends_with(".cdx")) << name;
    }
    EXPECT_EQ(links, 8);
    for (const char* name : {"Lak01002.dbf", "Lak01003.dbf", "Lak02002.dbf", "Lak02003.dbf"})
        ExpectSoundTable(name);

    // Every name taken: the index is not written, its table says so, nothing is made outside.
    tablekit::setIndexTemporaryHook(
        [&](const std::string& temporary) { fs::create_symlink(outside_ + "/raced", temporary); });
    ErrorCapture errors;
    EXPECT_FALSE(CreateByCalls("Lak03002.dbf", true));
    ASSERT_FALSE(errors.errors().empty());
    EXPECT_NE(errors.errors()[0].message.find(Out("Lak03002.cdx")), std::string::npos)
        << errors.errors()[0].message;
    EXPECT_TRUE(OutsideUntouched());
}

// What stands at the index's own name must be missing or an own file: anything else is refused,
// named and left, and nothing is written through it.
TEST_F(Planted, AnIndexIsNeverWrittenInPlaceOfSomethingElse) {
    for (bool byBuilder : {false, true}) {
        for (const Kind& kind : tavrix_test::PlantedKinds()) {
            SCOPED_TRACE(std::string(byBuilder ? "by the builder, " : "by the calls, ") +
                         kind.words);
            const std::string at = Out("Lak01002.cdx");
            Plant(kind, at);
            ErrorCapture errors;
            EXPECT_FALSE(byBuilder ? CreateByBuilder("Lak01002.dbf", true)
                                   : CreateByCalls("Lak01002.dbf", true));
            ExpectRefusedAndLeft(kind, at, errors);
            for (const auto& entry : fs::directory_iterator(out_))
                EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos)
                    << entry.path();
            fs::remove(at);
            fs::remove(Out("Lak01002.dbf"));
        }
    }
}

}  // namespace
