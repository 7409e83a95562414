#pragma once

#include "kit/ImageStorage.h"

namespace imagegen {

/// The start picture "Front.bmp": 534 x 250 pixels.
UI_IMAGE FrontPicture();

/// The closing picture "back.bmp": 559 x 320 pixels.
UI_IMAGE BackPicture();

}  // namespace imagegen
