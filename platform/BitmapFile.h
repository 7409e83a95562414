#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

/// A device-independent bitmap file decoded for drawing.
struct BitmapPicture {
    int width = 0;                       ///< in pixels
    int height = 0;                      ///< in pixels
    int bitsPerPixel = 0;                ///< 1, 4 or 8 as stored
    std::vector<std::uint32_t> colours;  ///< the colour table as 0xFFRRGGBB
    std::size_t pixelBytes = 0;         ///< size of the stored pixel block (rows padded to 4 bytes)
    std::vector<std::uint32_t> pixels;  ///< width x height, 0xFFRRGGBB, top row first
};

/// Reads an uncompressed bitmap file of 1, 4 or 8 bits per pixel with its colour table. Every
/// header field is checked against the file's real size before anything is allocated; null for
/// a missing, cut, damaged or unsupported file.
std::unique_ptr<BitmapPicture> LoadBitmapFile(const std::string& path);

}  // namespace platform
