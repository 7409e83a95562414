#include "platform/BitmapFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "tests/support/ScratchDirectory.h"
#include "tests/support/WholeFile.h"

// The replacement below pairs malloc with free on purpose; the compiler cannot see that both
// operators are replaced together.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

// The largest single allocation made while a picture loads, so that the tests can see that a
// damaged header never makes the loader allocate more than the file could back.
namespace {
bool gCounting = false;
std::size_t gLargestAllocation = 0;
}  // namespace

void* operator new(std::size_t size) {
    if (gCounting && size > gLargestAllocation) gLargestAllocation = size;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using tavrix_test::ScratchDirectory;

constexpr const char* kFrontPicture = TAVRIX_BINARY_DIR "/application/Front.bmp";

void Put16(std::string& bytes, std::size_t at, std::uint16_t value) {
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>(value >> 8);
}
void Put32(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Field offsets in the file: the 14-byte file header, then the 40-byte bitmap header.
constexpr std::size_t kSignatureAt = 0;
constexpr std::size_t kFileSizeAt = 2;
constexpr std::size_t kPixelOffsetAt = 10;
constexpr std::size_t kHeaderSizeAt = 14;
constexpr std::size_t kWidthAt = 18;
constexpr std::size_t kHeightAt = 22;
constexpr std::size_t kBitsAt = 28;
constexpr std::size_t kCompressionAt = 30;
constexpr std::size_t kColoursUsedAt = 46;

/// A 3 x 2 picture of 4 bits per pixel stored top down, with a colour table of three entries
/// and a gap of 6 bytes before its pixels, so that a loader which takes the table size from the
/// bit count or starts the pixels right after the table reads the wrong bytes.
std::string SmallPicture() {
    const std::uint32_t colours[] = {0x000000FF, 0x0000FF00, 0x00FF0000};  // blue, green, red
    const std::size_t tableEnd = 54 + 3 * 4;
    const std::size_t pixelOffset = tableEnd + 6;
    const std::size_t stride = 4;
    std::string bytes(pixelOffset + 2 * stride, '\0');
    bytes[0] = 'B';
    bytes[1] = 'M';
    Put32(bytes, kFileSizeAt, static_cast<std::uint32_t>(bytes.size()));
    Put32(bytes, kPixelOffsetAt, static_cast<std::uint32_t>(pixelOffset));
    Put32(bytes, kHeaderSizeAt, 40);
    Put32(bytes, kWidthAt, 3);
    Put32(bytes, kHeightAt, static_cast<std::uint32_t>(-2));
    Put16(bytes, 26, 1);
    Put16(bytes, kBitsAt, 4);
    Put32(bytes, kColoursUsedAt, 3);
    for (int i = 0; i < 3; ++i) Put32(bytes, 54 + 4 * i, colours[i]);
    for (std::size_t i = tableEnd; i < pixelOffset; ++i) bytes[i] = '\x11';
    bytes[pixelOffset + 0] = '\x01';  // top row: 0, 1, 2
    bytes[pixelOffset + 1] = '\x20';
    bytes[pixelOffset + stride + 0] = '\x21';  // bottom row: 2, 1, 0
    bytes[pixelOffset + stride + 1] = '\x00';
    return bytes;
}

TEST(LoadBitmapFile, ReadsTheShippedStartPicture) {
    std::unique_ptr<platform::BitmapPicture> picture = platform::LoadBitmapFile(kFrontPicture);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width, 534);
    EXPECT_EQ(picture->height, 250);
    EXPECT_EQ(picture->bitsPerPixel, 8);
    EXPECT_EQ(picture->colours.size(), 256u);
    EXPECT_EQ(picture->pixelBytes, 134000u);
    ASSERT_EQ(picture->pixels.size(), 534u * 250u);

    // The top left pixel is the first byte of the last stored row, looked up in the table.
    const std::string bytes = tavrix_test::ReadWholeFile(kFrontPicture);
    const std::size_t offset =
        static_cast<unsigned char>(bytes[10]) | (static_cast<unsigned char>(bytes[11]) << 8);
    const unsigned char index = static_cast<unsigned char>(bytes[offset + 249 * 536]);
    const unsigned char* entry =
        reinterpret_cast<const unsigned char*>(bytes.data()) + 54 + 4 * index;
    const std::uint32_t expected = 0xFF000000u | (entry[2] << 16) | (entry[1] << 8) | entry[0];
    EXPECT_EQ(picture->pixels[0], expected);
}

TEST(LoadBitmapFile, HonoursTheColourCountThePixelOffsetAndTopDownRows) {
    ScratchDirectory dir;
    std::unique_ptr<platform::BitmapPicture> picture =
        platform::LoadBitmapFile(dir.Write("small.bmp", SmallPicture()));
    ASSERT_NE(picture, nullptr);
    const std::uint32_t blue = 0xFF0000FF, green = 0xFF00FF00, red = 0xFFFF0000;
    EXPECT_EQ(picture->colours, (std::vector<std::uint32_t>{blue, green, red}));
    EXPECT_EQ(picture->pixels, (std::vector<std::uint32_t>{blue, green, red, red, green, blue}));
}

TEST(LoadBitmapFile, RefusesDamagedPicturesWithoutAllocatingBeyondTheFile) {
    const std::string front = tavrix_test::ReadWholeFile(kFrontPicture);
    ASSERT_EQ(front.size(), 135078u);
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
    };
    const Case cases[] = {
        {"cut to 100000 bytes", [](std::string& b) { b.resize(100000); }},
        {"cut inside the headers", [](std::string& b) { b.resize(30); }},
        {"empty file", [](std::string& b) { b.clear(); }},
        {"signature BX", [](std::string& b) { b[kSignatureAt + 1] = 'X'; }},
        {"24 bits per pixel", [](std::string& b) { Put16(b, kBitsAt, 24); }},
        {"declared size 10", [](std::string& b) { Put32(b, kFileSizeAt, 10); }},
        {"declared size beyond the file",
         [](std::string& b) { Put32(b, kFileSizeAt, 0x7FFFFFFF); }},
        {"height 400 on the same pixels", [](std::string& b) { Put32(b, kHeightAt, 400); }},
        {"height of 2^30 rows", [](std::string& b) { Put32(b, kHeightAt, 1u << 30); }},
        {"width of 2^31 - 1", [](std::string& b) { Put32(b, kWidthAt, 0x7FFFFFFF); }},
        {"zero width", [](std::string& b) { Put32(b, kWidthAt, 0); }},
        {"12-byte header", [](std::string& b) { Put32(b, kHeaderSizeAt, 12); }},
        {"header size beyond the file", [](std::string& b) { Put32(b, kHeaderSizeAt, 1u << 30); }},
        {"run-length compressed", [](std::string& b) { Put32(b, kCompressionAt, 1); }},
        {"300 colours", [](std::string& b) { Put32(b, kColoursUsedAt, 300); }},
        {"pixels inside the colour table", [](std::string& b) { Put32(b, kPixelOffsetAt, 100); }},
        {"pixels beyond the file", [](std::string& b) { Put32(b, kPixelOffsetAt, 200000); }},
    };
    ScratchDirectory dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes = front;
        c.damage(bytes);
        const std::string path = dir.Write("damaged.bmp", bytes);
        gLargestAllocation = 0;
        gCounting = true;
        std::unique_ptr<platform::BitmapPicture> picture = platform::LoadBitmapFile(path);
        gCounting = false;
        EXPECT_EQ(picture, nullptr);
        EXPECT_LE(gLargestAllocation, bytes.size());
    }
}

TEST(LoadBitmapFile, MissingFileIsNull) {
    ScratchDirectory dir;
    EXPECT_EQ(platform::LoadBitmapFile(dir / "none.bmp"), nullptr);
}

}  // namespace
