#pragma once

// For kit/ and platform/ sources only: the Qt side of the device context.
#include "platform/DeviceContext.h"

#include <QFont>

namespace platform {

/// The Qt font of a font request.
QFont MakeQFont(const FontSpec& spec);

}  // namespace platform
