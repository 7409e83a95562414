#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

/// One image of the storage file: 32-bit pixels 0xAARRGGBB, rows top down.
struct UI_IMAGE {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    bool IsEmpty() const { return width <= 0 || height <= 0; }
};

/// Storage open modes.
constexpr int UIS_READ = 2;
constexpr int UIS_CREATE = 4;

/// The image storage file ("tvx1.dat"): named images, names case-sensitive.
/// File layout (little-endian): "TVXIMG1\0", uint32 count; per image: uint16 name length, name
/// bytes, uint16 width, uint16 height, width x height uint32 pixels.
class UI_STORAGE {
  public:
    /// An empty storage, opened on nothing.
    UI_STORAGE() = default;
    /// Opens a storage file (UIS_READ reads it at once); check IsOpen and Error.
    UI_STORAGE(const std::string& path, int mode = UIS_READ);
    /// Reads a file; false with Error() set when it is missing or malformed (the storage is then
    /// empty).
    bool Open(const std::string& path);
    /// True after a successful Open.
    bool IsOpen() const { return open_; }
    /// The message of the last failure ("" when none); it names the file.
    const std::string& Error() const { return error_; }
    /// The image of that name, null when none.
    const UI_IMAGE* Find(const std::string& name) const;
    /// The stored names in order.
    std::vector<std::string> Names() const;

    /// Adds or replaces an image in memory.
    void Put(const std::string& name, const UI_IMAGE& image);
    /// Writes every image to a file (a temporary file renamed over the target); false with Error()
    /// set on failure.
    bool Save(const std::string& path);

  private:
    std::map<std::string, UI_IMAGE> images_;
    bool open_ = false;
    std::string error_;
};

/// The storage from which buttons and icons read their images; null when none.
extern UI_STORAGE* gDefaultStorage;
