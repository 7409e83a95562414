/*
 * Holds the kit's sixteen font slots, with a flag per slot that marks it as set. The constructor
 * fills slots 0 to 3. Get falls back to slot 0 for an index out of range or an unset slot, and Set
 * and Clear refuse index 0, so that fallback always exists. TextWidth measures text with Qt's
 * metrics for the font Get resolves.
 */
#include "kit/FontTable.h"

#include "platform/DeviceContextQt.h"
#include "platform/TextQt.h"

#include <QFontMetrics>
#include <QString>

UI_FONT_TABLE gFontTable;

namespace {
constexpr int kKitFontHeight = 12;
constexpr int kFixedFontHeight = 12;
constexpr int kFixedPitchBit = 0x01;
constexpr int kFamilyMask = 0xF0;
constexpr int kFamilyModern = 0x30;
}  // namespace

UI_FONT_TABLE::UI_FONT_TABLE() {
    fonts_[0] = platform::FontSpec{"", kKitFontHeight, 0, 400, false, false};
    fonts_[FNT_SMALL_FONT] = platform::FontSpec{"", kKitFontHeight - 1, 0, 400, false, false};
    fonts_[FNT_DIALOG_FONT] = platform::FontSpec{"", kKitFontHeight, 0, 600, false, false};
    fonts_[FNT_FIXED_FONT] = StockFixedFont();
    // Slots 4 to 15 start unset because used_ is value-initialised, so FNT_BOLD_FONT gives slot 0
    // until something sets it.
    used_[0] = used_[FNT_SMALL_FONT] = used_[FNT_DIALOG_FONT] = used_[FNT_FIXED_FONT] = true;
}

const platform::FontSpec& UI_FONT_TABLE::Get(int index) const {
    if (index < 0 || index >= kSize || !used_[static_cast<std::size_t>(index)]) return fonts_[0];
    return fonts_[static_cast<std::size_t>(index)];
}

int UI_FONT_TABLE::TextWidth(int index, const std::string& text) const {
    QFontMetrics metrics(platform::MakeQFont(Get(index)));
    return metrics.horizontalAdvance(platform::ToQString(text));
}

bool UI_FONT_TABLE::Set(int index, const platform::FontSpec& font) {
    if (index < 1 || index >= kSize) return false;
    fonts_[static_cast<std::size_t>(index)] = font;
    used_[static_cast<std::size_t>(index)] = true;
    return true;
}

bool UI_FONT_TABLE::Clear(int index) {
    if (index < 1 || index >= kSize) return false;
    used_[static_cast<std::size_t>(index)] = false;
    return true;
}

platform::FontSpec UI_FONT_TABLE::StockFixedFont() {
    return platform::FontSpec{"DejaVu Sans Mono", kFixedFontHeight, 0, 400, true, false};
}

platform::FontSpec UI_FONT_TABLE::FromLogFont(int height, int width, int weight,
                                              int pitchAndFamily) {
    platform::FontSpec spec;
    // A negative height is taken as its size, so -12 gives 12.
    spec.height = height < 0 ? -height : height;
    spec.width = width;
    // A weight of 0 or less becomes the normal weight 400.
    spec.weight = weight > 0 ? weight : 400;
    // The font is fixed-pitch when bit 0 is set or the family nibble is 0x30. For example, 0x31
    // and 0x30 are fixed, and 0x22 is not.
    spec.fixedPitch =
        (pitchAndFamily & kFixedPitchBit) != 0 || (pitchAndFamily & kFamilyMask) == kFamilyModern;
    return spec;
}
