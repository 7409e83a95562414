#include "kit/ImageStorage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/ScratchDirectory.h"

namespace {

namespace fs = std::filesystem;

class ImageStorage : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_FALSE(dir.empty()); }
    std::string Path(const std::string& name) const { return (dir / name).string(); }
    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(Path(name), std::ios::binary) << bytes;
    }
    tavrix_test::ScratchDirectory scratch_{"kit_storage"};
    const fs::path dir = scratch_.path();
};

UI_IMAGE Picture(int width, int height, std::uint32_t first) {
    UI_IMAGE image;
    image.width = width;
    image.height = height;
    for (int i = 0; i < width * height; ++i)
        image.pixels.push_back(first + static_cast<std::uint32_t>(i));
    return image;
}

TEST_F(ImageStorage, WritesAndReadsImagesByCaseSensitiveName) {
    UI_STORAGE writer;
    writer.Put("check", Picture(3, 2, 0xFF000001u));
    writer.Put("Check", Picture(1, 1, 0x80FFFFFFu));
    writer.Put("atvxIcon", Picture(32, 32, 0xFF102030u));
    ASSERT_TRUE(writer.Save(Path("tvx1.dat"))) << writer.Error();
    EXPECT_FALSE(fs::exists(Path("tvx1.dat.tmp")));

    UI_STORAGE reader(Path("tvx1.dat"), UIS_READ);
    ASSERT_TRUE(reader.IsOpen()) << reader.Error();
    EXPECT_EQ(reader.Names(), (std::vector<std::string>{"Check", "atvxIcon", "check"}));
    const UI_IMAGE* check = reader.Find("check");
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->width, 3);
    EXPECT_EQ(check->height, 2);
    EXPECT_EQ(check->pixels, Picture(3, 2, 0xFF000001u).pixels);
    EXPECT_EQ(reader.Find("Check")->pixels, (std::vector<std::uint32_t>{0x80FFFFFFu}));
    EXPECT_EQ(reader.Find("CHECK"), nullptr);
    EXPECT_EQ(reader.Find("help"), nullptr);
}

TEST_F(ImageStorage, RefusesDamagedFilesWithAMessageNamingTheFile) {
    UI_STORAGE good;
    good.Put("check", Picture(2, 2, 1));
    ASSERT_TRUE(good.Save(Path("good.dat")));
    std::ifstream in(Path("good.dat"), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    struct Case {
        const char* name;
        std::string bytes;
        const char* words;
    } cases[] = {
        {"empty", "", "not an image storage"},
        {"wrong signature", "BM" + bytes.substr(2), "not an image storage"},
        {"cut in the pixels", bytes.substr(0, bytes.size() - 3), "cut short in image 1"},
        {"bytes after the end", bytes + "x", "after its last image"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write("bad.dat", c.bytes);
        UI_STORAGE storage;
        EXPECT_FALSE(storage.Open(Path("bad.dat")));
        EXPECT_FALSE(storage.IsOpen());
        EXPECT_NE(storage.Error().find(Path("bad.dat")), std::string::npos) << storage.Error();
        EXPECT_NE(storage.Error().find(c.words), std::string::npos) << storage.Error();
        EXPECT_EQ(storage.Find("check"), nullptr);
    }
    UI_STORAGE missing;
    EXPECT_FALSE(missing.Open(Path("none.dat")));
    EXPECT_NE(missing.Error().find("Cannot open"), std::string::npos);
}

TEST_F(ImageStorage, AFailedSaveLeavesNothingBehind) {
    UI_STORAGE storage;
    storage.Put("check", Picture(2, 2, 1));
    EXPECT_FALSE(storage.Save(Path("no/such/dir/tvx1.dat")));
    EXPECT_NE(storage.Error().find("tvx1.dat"), std::string::npos);
    UI_IMAGE broken = Picture(2, 2, 1);
    broken.pixels.pop_back();
    storage.Put("broken", broken);
    EXPECT_FALSE(storage.Save(Path("tvx1.dat")));
    EXPECT_FALSE(fs::exists(Path("tvx1.dat")));
}

}  // namespace
