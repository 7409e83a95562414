#include "engine/CFile.h"

#include <unistd.h>

namespace engine {

FilePtr OpenFile(const std::string& name, const char* mode) {
    return FilePtr(std::fopen(name.c_str(), mode));
}

FilePtr OpenForRewrite(const std::string& name) {
    FilePtr file = OpenFile(name, "r+");
    return file ? std::move(file) : OpenFile(name, "w");
}

bool CloseRewritten(FilePtr& file, std::uint64_t length) {
    if (!file) return false;
    bool ok = std::fflush(file.get()) == 0 &&
              ftruncate(fileno(file.get()), static_cast<off_t>(length)) == 0;
    return CloseFile(file) && ok;
}

bool WriteBlock(std::FILE* file, std::string_view text) {
    return std::fwrite(text.data(), 1, text.size(), file) == text.size();
}

bool CloseFile(FilePtr& file) {
    return file && std::fclose(file.release()) == 0;
}

bool ReadWholeFile(const std::string& name, std::string& text) {
    FilePtr file = OpenFile(name, "rb");
    if (!file) return false;
    std::string content;
    char block[1 << 16];
    std::size_t n = 0;
    while ((n = std::fread(block, 1, sizeof block, file.get())) > 0) content.append(block, n);
    if (std::ferror(file.get())) return false;
    text = std::move(content);
    return true;
}

bool WriteWholeFile(const std::string& name, std::string_view text) {
    FilePtr file = OpenFile(name, "w");
    if (!file || !WriteBlock(file.get(), text)) return false;
    return CloseFile(file);
}

}  // namespace engine
