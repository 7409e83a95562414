/*
 * Maps the kit's 16 colour indexes to RGB values and defines the shared palettes that objects
 * paint with. KitColourRgb indexes the table directly, so the CLR_* constants must keep the same
 * order as its rows.
 */
#include "kit/Palette.h"

#include <array>

namespace {

// The usual order of a 16-colour display.
constexpr std::array<platform::Rgb, 16> kColours = {{
    {0, 0, 0},
    {0, 0, 170},
    {0, 170, 0},
    {0, 170, 170},
    {170, 0, 0},
    {170, 0, 170},
    {170, 85, 0},
    {192, 192, 192},
    {128, 128, 128},
    {85, 85, 255},
    {85, 255, 85},
    {85, 255, 255},
    {255, 85, 85},
    {255, 85, 255},
    {255, 255, 85},
    {255, 255, 255},
}};

}  // namespace

platform::Rgb KitColourRgb(int colourIndex) {
    // An index outside 0 to 15, such as -1 or 16, gives a value-initialized Rgb and never reads
    // past the table.
    if (colourIndex < 0 || colourIndex >= static_cast<int>(kColours.size())) return platform::Rgb{};
    return kColours[static_cast<std::size_t>(colourIndex)];
}

// Every palette here has a blank fill and the solid pattern 1, and they differ only in their
// colours; gWizardPalette and gGridRowPalette compare equal under the defaulted ==.
const UI_PALETTE gNormalPalette{' ', 1, CLR_BLACK, CLR_WHITE};
const UI_PALETTE gDimmedPalette{' ', 1, CLR_LIGHTGRAY, CLR_WHITE};
const UI_PALETTE gSelectedPalette{' ', 1, CLR_WHITE, CLR_BLUE};
const UI_PALETTE gEditModePalette{' ', 1, CLR_YELLOW, CLR_BLUE};
const UI_PALETTE gGridRowPalette{' ', 1, CLR_BLACK, CLR_LIGHTGRAY};
const UI_PALETTE gZeroValuePalette{' ', 1, CLR_WHITE, CLR_RED};
const UI_PALETTE gWizardPalette{' ', 1, CLR_BLACK, CLR_LIGHTGRAY};
const UI_PALETTE gWizardDimmedPalette{' ', 1, CLR_DARKGRAY, CLR_LIGHTGRAY};
const UI_PALETTE gWizardHiddenPalette{' ', 1, CLR_LIGHTGRAY, CLR_LIGHTGRAY};
