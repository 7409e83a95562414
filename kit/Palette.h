#pragma once

#include "platform/DeviceContext.h"

/// The kit's 16 colour indexes.
constexpr int CLR_BLACK = 0;
constexpr int CLR_BLUE = 1;
constexpr int CLR_GREEN = 2;
constexpr int CLR_CYAN = 3;
constexpr int CLR_RED = 4;
constexpr int CLR_MAGENTA = 5;
constexpr int CLR_BROWN = 6;
constexpr int CLR_LIGHTGRAY = 7;
constexpr int CLR_DARKGRAY = 8;
constexpr int CLR_LIGHTBLUE = 9;
constexpr int CLR_LIGHTGREEN = 10;
constexpr int CLR_LIGHTCYAN = 11;
constexpr int CLR_LIGHTRED = 12;
constexpr int CLR_LIGHTMAGENTA = 13;
constexpr int CLR_YELLOW = 14;
constexpr int CLR_WHITE = 15;

/// A palette map: how an object paints, in the kit's 16 colour indexes.
struct UI_PALETTE {
    /// Fill character (blank for graphic displays).
    char fillCharacter = ' ';
    /// Fill pattern (1 solid).
    int pattern = 1;
    /// Colour of text and outlines (0 to 15).
    int foreground = CLR_BLACK;
    /// Colour of the background and fills (0 to 15).
    int background = CLR_WHITE;
    bool operator==(const UI_PALETTE&) const = default;
};

/// The RGB value of a colour index (0 to 15; others give black).
platform::Rgb KitColourRgb(int colourIndex);

/// Black on white: enabled prompts, items and cells.
extern const UI_PALETTE gNormalPalette;
/// Light grey on white: disabled prompts, list entries, radio items.
extern const UI_PALETTE gDimmedPalette;
/// White on blue: selected buttons, highlighted rows and cells, current items.
extern const UI_PALETTE gSelectedPalette;
/// Yellow on blue: the edit-mode prompt.
extern const UI_PALETTE gEditModePalette;
/// Black on light grey: unhighlighted grid cells.
extern const UI_PALETTE gGridRowPalette;
/// White on red: a zero value cell.
extern const UI_PALETTE gZeroValuePalette;
/// Black on light grey: wizard groups, notes and prompts.
extern const UI_PALETTE gWizardPalette;
/// Dark grey on light grey: prompts of switched-off wizard fields.
extern const UI_PALETTE gWizardDimmedPalette;
/// Light grey on light grey: hidden wizard notes.
extern const UI_PALETTE gWizardHiddenPalette;
