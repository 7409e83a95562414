#pragma once

#include "model/Commands.h"

/// Help contexts the main frame shows.
inline constexpr int kMainFrameHelpContext = 3;
inline constexpr int kHelpTopicsContext = 100;
inline constexpr int kDisclaimerContext = 60;
