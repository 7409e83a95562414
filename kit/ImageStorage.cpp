/*
 * Reads and writes the image storage file. Open loads the whole file into memory, parses the tag,
 * the count and each record through Reader, and replaces the held images only when the whole file
 * parsed and nothing follows the last record. On any failure the storage is left empty and not
 * open, with error_ naming the file. Put changes images only in memory. Save serialises every
 * image in name order into a buffer, writes that buffer to a temporary file and renames it onto
 * the path.
 */
#include "kit/ImageStorage.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

UI_STORAGE* gDefaultStorage = nullptr;

namespace {

constexpr char kMagic[8] = {'T', 'V', 'X', 'I', 'M', 'G', '1', '\0'};
constexpr std::size_t kMagicSize = sizeof(kMagic);
// Counts above this in the header are rejected as not an image storage file.
constexpr std::uint32_t kMaxImages = 100000;

// A forward cursor over the loaded bytes; each read fails without moving the cursor when too few
// bytes remain.
class Reader {
  public:
    explicit Reader(const std::vector<unsigned char>& bytes) : bytes_(bytes) {}
    bool Take(std::size_t n, const unsigned char** out) {
        // pos_ never passes the size, so the subtraction cannot wrap, and comparing it with n
        // avoids overflowing pos_ + n when n is huge.
        if (bytes_.size() - pos_ < n) return false;
        *out = bytes_.data() + pos_;
        pos_ += n;
        return true;
    }
    bool U16(std::uint32_t* v) {
        const unsigned char* p;
        if (!Take(2, &p)) return false;
        *v = p[0] | (p[1] << 8);
        return true;
    }
    bool U32(std::uint32_t* v) {
        const unsigned char* p;
        if (!Take(4, &p)) return false;
        *v = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
        return true;
    }
    bool AtEnd() const { return pos_ == bytes_.size(); }

  private:
    const std::vector<unsigned char>& bytes_;
    std::size_t pos_ = 0;
};

void PutU16(std::string& out, std::uint32_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void PutU32(std::string& out, std::uint32_t v) {
    // Low half first, so 0x12345678 is written as 78 56 34 12, the order U32 reads back.
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}

}  // namespace

UI_STORAGE::UI_STORAGE(const std::string& path, int mode) {
    // Without UIS_READ, for example with UIS_CREATE alone, nothing is read and the storage starts
    // empty and not open.
    if ((mode & UIS_READ) != 0) Open(path);
}

bool UI_STORAGE::Open(const std::string& path) {
    // Cleared first, so a failed Open leaves the storage empty and not open.
    images_.clear();
    open_ = false;
    error_.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error_ = "Cannot open the image storage \"" + path + "\".";
        return false;
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    Reader reader(bytes);
    const unsigned char* magic;
    std::uint32_t count = 0;
    if (!reader.Take(kMagicSize, &magic) || std::memcmp(magic, kMagic, kMagicSize) != 0 ||
        !reader.U32(&count) || count > kMaxImages) {
        error_ = "The image storage \"" + path + "\" is not an image storage file.";
        return false;
    }
    // Parsed into a local map, so images_ changes only when the whole file is good.
    std::map<std::string, UI_IMAGE> images;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t nameLength = 0, width = 0, height = 0;
        const unsigned char* name;
        const unsigned char* pixels;
        if (!reader.U16(&nameLength) || !reader.Take(nameLength, &name) || !reader.U16(&width) ||
            !reader.U16(&height) ||
            !reader.Take(static_cast<std::size_t>(width) * height * 4, &pixels)) {
            error_ = "The image storage \"" + path + "\" is cut short in image " +
                     std::to_string(i + 1) + ".";
            return false;
        }
        UI_IMAGE image;
        image.width = static_cast<int>(width);
        image.height = static_cast<int>(height);
        image.pixels.resize(static_cast<std::size_t>(width) * height);
        for (std::size_t p = 0; p < image.pixels.size(); ++p) {
            const unsigned char* b = pixels + p * 4;
            image.pixels[p] =
                b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
        }
        // A name that appears twice keeps its later image, so the map can hold fewer images than
        // the header's count.
        images[std::string(reinterpret_cast<const char*>(name), nameLength)] = std::move(image);
    }
    if (!reader.AtEnd()) {
        error_ = "The image storage \"" + path + "\" has bytes after its last image.";
        return false;
    }
    images_ = std::move(images);
    open_ = true;
    return true;
}

const UI_IMAGE* UI_STORAGE::Find(const std::string& name) const {
    auto it = images_.find(name);
    // The pointer points into the map and stops being valid when Open clears it.
    return it == images_.end() ? nullptr : &it->second;
}

std::vector<std::string> UI_STORAGE::Names() const {
    std::vector<std::string> names;
    // Map order, so the names come sorted by byte comparison.
    for (const auto& entry : images_) names.push_back(entry.first);
    return names;
}

void UI_STORAGE::Put(const std::string& name, const UI_IMAGE& image) {
    images_[name] = image;
}

bool UI_STORAGE::Save(const std::string& path) {
    std::string out(kMagic, kMagicSize);
    PutU32(out, static_cast<std::uint32_t>(images_.size()));
    for (const auto& [name, image] : images_) {
        // An image whose name or sizes do not fit 16 bits, or whose pixel count is not width times
        // height, stops Save while the data is still only in the buffer, before any file is
        // opened.
        if (name.size() > 0xFFFF || image.width < 0 || image.height < 0 || image.width > 0xFFFF ||
            image.height > 0xFFFF ||
            image.pixels.size() != static_cast<std::size_t>(image.width) * image.height) {
            error_ = "The image \"" + name + "\" cannot be stored.";
            return false;
        }
        PutU16(out, static_cast<std::uint32_t>(name.size()));
        out += name;
        PutU16(out, static_cast<std::uint32_t>(image.width));
        PutU16(out, static_cast<std::uint32_t>(image.height));
        for (std::uint32_t p : image.pixels) PutU32(out, p);
    }
    std::string temporary = path + ".tmp";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        if (!file || !file.write(out.data(), static_cast<std::streamsize>(out.size())) ||
            !file.flush()) {
            error_ = "Cannot write the image storage \"" + path + "\".";
            std::remove(temporary.c_str());
            return false;
        }
    }
    // The target is touched only by this rename, after the whole buffer has been written and
    // flushed; on any failure the temporary file is removed.
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        error_ = "Cannot write the image storage \"" + path + "\".";
        std::remove(temporary.c_str());
        return false;
    }
    error_.clear();
    return true;
}
