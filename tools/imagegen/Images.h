#pragma once

#include "kit/ImageStorage.h"

namespace imagegen {

/// Puts every button image and icon of the workstation into a storage, by its name.
void AddAllImages(UI_STORAGE& storage);

}  // namespace imagegen
