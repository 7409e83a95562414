#pragma once

#include <string>

#include "kit/ImageStorage.h"

namespace imagegen {

/// Writes an image as an uncompressed 8-bit device-independent bitmap with a 256-entry colour table
/// (the most frequent colours; others take the nearest); false when the file cannot be written.
bool WriteBmp8(const UI_IMAGE& image, const std::string& path);

}  // namespace imagegen
