#pragma once

#include <filesystem>
#include <string>

namespace graphicstest {

/// Where the graphics tests write their pictures and PDF files for a person to look at:
/// build/tests/graphics/pictures/name (the folder made when missing).
inline std::string PicturePath(const std::string& name) {
    const std::filesystem::path dir =
        std::filesystem::path(TAVRIX_BINARY_DIR) / "tests/graphics/pictures";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

}  // namespace graphicstest
