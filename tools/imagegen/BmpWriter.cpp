#include "tools/imagegen/BmpWriter.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

namespace imagegen {
namespace {

constexpr int kFileHeaderSize = 14;
constexpr int kInfoHeaderSize = 40;
constexpr int kColours = 256;

void Put16(std::vector<unsigned char>& out, unsigned value) {
    out.push_back(static_cast<unsigned char>(value & 0xFF));
    out.push_back(static_cast<unsigned char>((value >> 8) & 0xFF));
}

void Put32(std::vector<unsigned char>& out, unsigned value) {
    Put16(out, value & 0xFFFF);
    Put16(out, (value >> 16) & 0xFFFF);
}

int Distance(std::uint32_t a, std::uint32_t b) {
    int dr = static_cast<int>((a >> 16) & 0xFF) - static_cast<int>((b >> 16) & 0xFF);
    int dg = static_cast<int>((a >> 8) & 0xFF) - static_cast<int>((b >> 8) & 0xFF);
    int db = static_cast<int>(a & 0xFF) - static_cast<int>(b & 0xFF);
    return dr * dr * 3 + dg * dg * 4 + db * db * 2;
}

}  // namespace

bool WriteBmp8(const UI_IMAGE& image, const std::string& path) {
    if (image.IsEmpty()) return false;
    std::map<std::uint32_t, int> counts;
    for (std::uint32_t pixel : image.pixels) ++counts[pixel & 0xFFFFFF];
    std::vector<std::pair<int, std::uint32_t>> byCount;
    for (const auto& [colour, count] : counts) byCount.push_back({count, colour});
    std::sort(byCount.rbegin(), byCount.rend());
    std::vector<std::uint32_t> palette;
    for (std::size_t i = 0; i < byCount.size() && i < kColours; ++i)
        palette.push_back(byCount[i].second);
    palette.resize(kColours, 0);

    std::map<std::uint32_t, unsigned char> index;
    for (const auto& [colour, count] : counts) {
        (void)count;
        int best = 0;
        for (int i = 1; i < kColours; ++i) {
            if (Distance(colour, palette[i]) < Distance(colour, palette[best])) best = i;
        }
        index[colour] = static_cast<unsigned char>(best);
    }

    const int rowSize = (image.width + 3) / 4 * 4;
    const unsigned pixelBytes = static_cast<unsigned>(rowSize * image.height);
    const unsigned offset = kFileHeaderSize + kInfoHeaderSize + kColours * 4;
    std::vector<unsigned char> out;
    out.push_back('B');
    out.push_back('M');
    Put32(out, offset + pixelBytes);
    Put32(out, 0);
    Put32(out, offset);
    Put32(out, kInfoHeaderSize);
    Put32(out, static_cast<unsigned>(image.width));
    Put32(out, static_cast<unsigned>(image.height));
    Put16(out, 1);
    Put16(out, 8);
    Put32(out, 0);
    Put32(out, pixelBytes);
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, kColours);
    Put32(out, 0);
    for (std::uint32_t colour : palette) {
        out.push_back(static_cast<unsigned char>(colour & 0xFF));
        out.push_back(static_cast<unsigned char>((colour >> 8) & 0xFF));
        out.push_back(static_cast<unsigned char>((colour >> 16) & 0xFF));
        out.push_back(0);
    }
    for (int y = image.height - 1; y >= 0; --y) {
        for (int x = 0; x < image.width; ++x) {
            out.push_back(
                index[image.pixels[static_cast<std::size_t>(y) * image.width + x] & 0xFFFFFF]);
        }
        for (int pad = image.width; pad < rowSize; ++pad) out.push_back(0);
    }

    std::string temporary = path + ".new";
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(temporary.c_str(), "wb"),
                                                         std::fclose);
    if (!file) return false;
    bool ok = std::fwrite(out.data(), 1, out.size(), file.get()) == out.size();
    ok = std::fclose(file.release()) == 0 && ok;
    if (!ok || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace imagegen
