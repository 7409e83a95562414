#pragma once

/// The main menus a mask covers, in mask order.
inline constexpr int kMenuCount = 3;
/// Item indexes a mask covers per menu (0 to 10).
inline constexpr int kMaskItemsPerMenu = 11;
/// Bytes of one mask: 11 for each of File, Model and About.
inline constexpr int kMaskSize = kMenuCount * kMaskItemsPerMenu;
/// Number of masks.
inline constexpr int kMaskCount = 6;

/// Indexes of `gMenuMasks`.
enum MenuMask : int {
    MASK_OUTPUT_MANAGER = 0,
    MASK_NO_COMPONENTS = 1,
    MASK_EDITOR = 2,
    MASK_COMPONENT_SELECTION = 3,
    MASK_OUTPUT_MANAGER_FRESH = 4,
    MASK_AUTOPILOT = 5,
};

/// The menu masks: byte [menu * 11 + item] non-zero selects that item of File (0), Model (1) or
/// About (2).
extern const unsigned char gMenuMasks[kMaskCount][kMaskSize];
