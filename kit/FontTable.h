#pragma once

#include <string>

#include "platform/DeviceContext.h"

#include <array>

/// Font indexes of the kit's font table.
constexpr int FNT_NONE = 0;
/// The kit's small font (progress texts).
constexpr int FNT_SMALL_FONT = 1;
/// The kit's dialog font (headings of dialogs).
constexpr int FNT_DIALOG_FONT = 2;
/// Slot of the fixed-pitch font.
constexpr int FNT_FIXED_FONT = 3;
/// Slot of the bold font.
constexpr int FNT_BOLD_FONT = 4;

/// The kit's table of fonts by index (0 to 15); entry 0 is the default font of objects.
class UI_FONT_TABLE {
  public:
    static constexpr int kSize = 16;
    /// The table with the kit's default fonts at 0, 1 and 2 and the stock fixed-pitch font at 3.
    UI_FONT_TABLE();
    /// Width in pixels of a text in the font of an index, as the kit draws it.
    int TextWidth(int index, const std::string& text) const;
    /// The font at an index; an index out of range or an empty entry gives entry 0.
    const platform::FontSpec& Get(int index) const;
    /// Puts a font at an index (1 to 15); false out of range.
    bool Set(int index, const platform::FontSpec& font);
    /// Empties an index again (it then falls back to entry 0); false out of range.
    bool Clear(int index);
    /// The platform's stock fixed-pitch font.
    static platform::FontSpec StockFixedFont();
    /// A font from the fields of a logical font (height, width, weight, pitch-and-family byte).
    static platform::FontSpec FromLogFont(int height, int width, int weight, int pitchAndFamily);

  private:
    std::array<platform::FontSpec, kSize> fonts_;
    std::array<bool, kSize> used_{};
};

/// The kit's font table.
extern UI_FONT_TABLE gFontTable;
