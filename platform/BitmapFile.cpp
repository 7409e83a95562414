#include "platform/BitmapFile.h"

#include <array>
#include <cstdio>
#include <limits>

#include "base/FileCloser.h"

namespace platform {

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kInfoHeaderSize = 40;
constexpr std::uint16_t kSignature = 0x4D42;  // "BM"
constexpr int kMaxBitsPerPixel = 8;
constexpr std::uint32_t kMaxColours = 256;
constexpr std::size_t kColourEntrySize = 4;
constexpr std::uint32_t kUncompressed = 0;
// Larger sides are no picture of ours and would only overflow the row arithmetic.
constexpr std::int64_t kMaxSide = 1 << 16;

std::uint16_t U16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::uint32_t U32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::int32_t S32(const unsigned char* p) {
    return static_cast<std::int32_t>(U32(p));
}

bool ReadAt(std::FILE* file, std::int64_t offset, unsigned char* into, std::size_t size) {
    if (std::fseek(file, static_cast<long>(offset), SEEK_SET) != 0) return false;
    return std::fread(into, 1, size, file) == size;
}

std::int64_t FileSize(std::FILE* file) {
    if (std::fseek(file, 0, SEEK_END) != 0) return -1;
    return std::ftell(file);
}

// The header fields that matter, already checked against each other and the file.
struct Layout {
    int width = 0;
    int height = 0;
    bool topDown = false;
    int bitsPerPixel = 0;
    std::uint32_t colourCount = 0;
    std::int64_t colourOffset = 0;
    std::int64_t pixelOffset = 0;
    std::int64_t stride = 0;
};

bool ReadLayout(std::FILE* file, std::int64_t fileSize, Layout& layout) {
    std::array<unsigned char, kFileHeaderSize + kInfoHeaderSize> header{};
    if (fileSize < static_cast<std::int64_t>(header.size())) return false;
    if (!ReadAt(file, 0, header.data(), header.size())) return false;
    const unsigned char* fileHeader = header.data();
    const unsigned char* info = header.data() + kFileHeaderSize;
    if (U16(fileHeader) != kSignature) return false;
    const std::int64_t declaredSize = U32(fileHeader + 2);
    const std::int64_t pixelOffset = U32(fileHeader + 10);
    const std::int64_t infoSize = U32(info);
    const std::int64_t width = S32(info + 4);
    const std::int64_t height = S32(info + 8);
    const int planes = U16(info + 12);
    const int bits = U16(info + 14);
    const std::uint32_t compression = U32(info + 16);
    const std::uint32_t coloursUsed = U32(info + 32);

    // Only the 40-byte header and its later extensions share this layout.
    if (infoSize < static_cast<std::int64_t>(kInfoHeaderSize)) return false;
    if (planes != 1 || compression != kUncompressed) return false;
    if (bits != 1 && bits != 4 && bits != kMaxBitsPerPixel) return false;
    if (width <= 0 || width > kMaxSide || height == 0 || height < -kMaxSide || height > kMaxSide)
        return false;
    const std::uint32_t fullTable = 1u << bits;
    const std::uint32_t colours = coloursUsed == 0 ? fullTable : coloursUsed;
    if (colours > fullTable || colours > kMaxColours) return false;

    const std::int64_t colourOffset = kFileHeaderSize + infoSize;
    const std::int64_t colourEnd = colourOffset + colours * kColourEntrySize;
    const std::int64_t stride = ((width * bits + 31) / 32) * 4;
    const std::int64_t rows = height < 0 ? -height : height;
    const std::int64_t pixelEnd = pixelOffset + stride * rows;
    // The declared size, the pixel block and the colour table must all lie inside the file.
    if (colourEnd > fileSize || pixelOffset < colourEnd) return false;
    if (pixelEnd > fileSize || declaredSize < pixelEnd || declaredSize > fileSize) return false;

    layout.width = static_cast<int>(width);
    layout.height = static_cast<int>(rows);
    layout.topDown = height < 0;
    layout.bitsPerPixel = bits;
    layout.colourCount = colours;
    layout.colourOffset = colourOffset;
    layout.pixelOffset = pixelOffset;
    layout.stride = stride;
    return true;
}

std::uint32_t ColourIndex(const unsigned char* row, int x, int bits) {
    switch (bits) {
        case 1:
            return (row[x / 8] >> (7 - x % 8)) & 0x1;
        case 4:
            return (row[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0xF;
        default:
            return row[x];
    }
}

}  // namespace

std::unique_ptr<BitmapPicture> LoadBitmapFile(const std::string& path) {
    FilePointer file(std::fopen(path.c_str(), "rb"));
    if (!file) return nullptr;
    const std::int64_t fileSize = FileSize(file.get());
    if (fileSize < 0 || fileSize > std::numeric_limits<long>::max()) return nullptr;
    Layout layout;
    if (!ReadLayout(file.get(), fileSize, layout)) return nullptr;

    auto picture = std::make_unique<BitmapPicture>();
    picture->width = layout.width;
    picture->height = layout.height;
    picture->bitsPerPixel = layout.bitsPerPixel;
    picture->pixelBytes = static_cast<std::size_t>(layout.stride * layout.height);

    std::vector<unsigned char> table(layout.colourCount * kColourEntrySize);
    if (!ReadAt(file.get(), layout.colourOffset, table.data(), table.size())) return nullptr;
    picture->colours.resize(layout.colourCount);
    for (std::uint32_t i = 0; i < layout.colourCount; ++i) {
        const unsigned char* entry = table.data() + i * kColourEntrySize;
        picture->colours[i] = 0xFF000000u | (static_cast<std::uint32_t>(entry[2]) << 16) |
                              (static_cast<std::uint32_t>(entry[1]) << 8) | entry[0];
    }

    std::vector<unsigned char> block(picture->pixelBytes);
    if (!ReadAt(file.get(), layout.pixelOffset, block.data(), block.size())) return nullptr;
    picture->pixels.resize(static_cast<std::size_t>(layout.width) * layout.height);
    for (int y = 0; y < layout.height; ++y) {
        const int storedRow = layout.topDown ? y : layout.height - 1 - y;
        const unsigned char* row = block.data() + storedRow * layout.stride;
        std::uint32_t* out = picture->pixels.data() + static_cast<std::size_t>(y) * layout.width;
        for (int x = 0; x < layout.width; ++x) {
            const std::uint32_t index = ColourIndex(row, x, layout.bitsPerPixel);
            // A pixel naming an entry beyond a short colour table shows the table's first colour.
            out[x] = index < layout.colourCount ? picture->colours[index] : picture->colours[0];
        }
    }
    return picture;
}

}  // namespace platform
