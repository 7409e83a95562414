#include <cstdio>
#include <string>
#include <vector>

#include "kit/ImageStorage.h"
#include "kit/UI_APPLICATION.h"
#include "platform/DeviceContext.h"
#include "tools/imagegen/BmpWriter.h"
#include "tools/imagegen/Canvas.h"
#include "tools/imagegen/Images.h"
#include "tools/imagegen/Pictures.h"

namespace {

bool WritePng(const UI_IMAGE& image, const std::string& path) {
    auto dc = platform::DeviceContext::CreateImage(image.width, image.height,
                                                   platform::Rgb{0xd4, 0xd0, 0xc8});
    if (!dc) return false;
    dc->DrawPixels(0, 0, image.width, image.height, image.pixels.data());
    return dc->SavePng(path);
}

/// One PNG with every image three times enlarged over a button face, its name beneath.
bool WriteContactSheet(const UI_STORAGE& storage, const std::string& path) {
    constexpr int kCell = 170;
    constexpr int kColumns = 8;
    std::vector<std::string> names = storage.Names();
    int rows = static_cast<int>((names.size() + kColumns - 1) / kColumns);
    auto dc = platform::DeviceContext::CreateImage(kColumns * kCell, rows * kCell,
                                                   platform::Rgb{0xd4, 0xd0, 0xc8});
    if (!dc) return false;
    platform::FontSpec font;
    font.height = 13;
    dc->SetFont(font);
    dc->SetTextColor(platform::Rgb{0, 0, 0});
    for (std::size_t i = 0; i < names.size(); ++i) {
        const UI_IMAGE* image = storage.Find(names[i]);
        int x = static_cast<int>(i % kColumns) * kCell;
        int y = static_cast<int>(i / kColumns) * kCell;
        int w = image->width * 3;
        int h = image->height * 3;
        dc->DrawPixels(x + (kCell - w) / 2, y + 10, image->width, image->height,
                       image->pixels.data(), w, h);
        dc->DrawPixels(x + 8, y + kCell - 50, image->width, image->height, image->pixels.data());
        dc->TextOut(x + 8, y + kCell - 22, names[i]);
    }
    return dc->SavePng(path);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: tavrix-imagegen STORAGE_FILE PICTURE_DIR [PNG_DIR]\n");
        return 2;
    }
    UI_APPLICATION application(argc, argv);
    std::string storagePath = argv[1];
    std::string pictureDir = argv[2];
    UI_STORAGE storage;
    imagegen::AddAllImages(storage);
    if (!storage.Save(storagePath)) {
        std::fprintf(stderr, "tavrix-imagegen: %s\n", storage.Error().c_str());
        return 1;
    }
    UI_IMAGE front = imagegen::FrontPicture();
    UI_IMAGE back = imagegen::BackPicture();
    if (!imagegen::WriteBmp8(front, pictureDir + "/Front.bmp") ||
        !imagegen::WriteBmp8(back, pictureDir + "/back.bmp")) {
        std::fprintf(stderr, "tavrix-imagegen: cannot write the pictures in %s\n",
                     pictureDir.c_str());
        return 1;
    }
    if (argc > 3) {
        std::string pngDir = argv[3];
        for (const std::string& name : storage.Names())
            WritePng(*storage.Find(name), pngDir + "/" + name + ".png");
        WritePng(front, pngDir + "/Front.png");
        WritePng(back, pngDir + "/back.png");
        WriteContactSheet(storage, pngDir + "/contact-sheet.png");
    }
    return 0;
}
