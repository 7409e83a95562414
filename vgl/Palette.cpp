/*
 * Keeps the drivers' logical palettes. Selections maps each device context to its selected
 * palette, and a context missing from the map uses the static stock palette of eight colours.
 * vgl_create_palette owns one palette at a time in gShared, together with the palette it
 * displaced, so vgl_release_palette can put that one back before deleting its own.
 * vgl_delete_palette removes every selection of a palette before the unique_ptr frees it, so the
 * map never holds a freed palette. vgl_colour_on resolves a colour reference against whichever
 * palette its context has.
 */
#include "vgl/Palette.h"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <utility>

#include "platform/DeviceContext.h"

namespace {

using platform::DeviceContext;

constexpr int kFirstColourCount = 8;
constexpr int kLargestPalette = 255;
/// The high byte that marks a colour reference as a palette index.
constexpr vgl_colour_ref kPaletteIndexFlag = 0x01000000;
// Only the low 16 bits pick the entry; the flag byte plays no part in lookup.
constexpr vgl_colour_ref kIndexMask = 0xFFFF;

constexpr std::array<vgl_palette_entry, kFirstColourCount> kFirstColours = {{
    {255, 255, 255, 0},
    {0, 0, 0, 0},
    {255, 0, 0, 0},
    {0, 255, 0, 0},
    {0, 0, 255, 0},
    {255, 255, 0, 0},
    {255, 0, 255, 0},
    {0, 255, 255, 0},
}};

int gPaletteSize = kFirstColourCount;

vgl_palette& StockPalette() {
    static vgl_palette stock{
        std::vector<vgl_palette_entry>(kFirstColours.begin(), kFirstColours.end())};
    return stock;
}

/// The palette each context has selected, when it is not the stock palette.
std::unordered_map<const DeviceContext*, vgl_palette*>& Selections() {
    static std::unordered_map<const DeviceContext*, vgl_palette*> selections;
    return selections;
}

/// What vgl_create_palette made and replaced, for vgl_release_palette and the palette entries.
struct SharedPalette {
    std::unique_ptr<vgl_palette> created;
    vgl_palette* replaced = nullptr;
};
SharedPalette gShared;

}  // namespace

int vgl_palette_size() {
    return gPaletteSize;
}

int vgl_set_palette_size(unsigned n) {
    // For example, n = 5 gives 8 and n = 1000 gives 255.
    gPaletteSize = n >= kFirstColourCount
                       ? static_cast<int>(std::min(n, static_cast<unsigned>(kLargestPalette)))
                       : kFirstColourCount;
    return gPaletteSize;
}

std::unique_ptr<vgl_palette> vgl_make_palette(int n) {
    auto palette = std::make_unique<vgl_palette>();
    // Entries past the first eight stay zero: black with no flags.
    palette->entries.assign(static_cast<std::size_t>(std::max(n, kFirstColourCount)),
                            vgl_palette_entry{});
    std::copy(kFirstColours.begin(), kFirstColours.end(), palette->entries.begin());
    return palette;
}

vgl_palette* vgl_select_palette(DeviceContext* context, vgl_palette* palette) {
    if (context == nullptr) return nullptr;
    auto& selections = Selections();
    const auto found = selections.find(context);
    vgl_palette* replaced = found != selections.end() ? found->second : &StockPalette();
    // The stock palette is never stored; erasing the entry means the context falls back to it.
    if (palette == nullptr || palette == &StockPalette())
        selections.erase(context);
    else
        selections[context] = palette;
    return replaced;
}

void vgl_delete_palette(std::unique_ptr<vgl_palette> palette) {
    if (palette == nullptr) return;
    // The selections are dropped before the palette is freed at the end of this call.
    std::erase_if(Selections(), [&](const auto& s) { return s.second == palette.get(); });
    // Forgets the palette to restore if this is the one being deleted.
    if (gShared.replaced == palette.get()) gShared.replaced = nullptr;
}

platform::Rgb vgl_colour_on(const DeviceContext* context, vgl_colour_ref c) {
    const auto& selections = Selections();
    const auto found = selections.find(context);
    const vgl_palette& palette = found != selections.end() ? *found->second : StockPalette();
    // For example, vgl_palette_colour(3) is 0x01000003, which reads entry 3.
    const std::size_t index = c & kIndexMask;
    if (index >= palette.entries.size()) return platform::Rgb{0, 0, 0};
    const vgl_palette_entry& e = palette.entries[index];
    return platform::Rgb{e.red, e.green, e.blue};
}

vgl_palette* vgl_create_palette(DeviceContext* context) {
    if (context == nullptr) return nullptr;
    // A palette that was never released goes first; its contexts fall back to the stock one.
    vgl_delete_palette(std::move(gShared.created));
    // The old creation's displaced palette no longer applies to the new one.
    gShared.replaced = nullptr;
    std::unique_ptr<vgl_palette> palette = vgl_make_palette(vgl_palette_size());
    vgl_palette* replaced = vgl_select_palette(context, palette.get());
    gShared.created = std::move(palette);
    gShared.replaced = replaced;
    return replaced;
}

void vgl_release_palette(DeviceContext* context) {
    // The delete below also removes any selection of the made palette still left, so such contexts
    // fall back to the stock palette.
    if (gShared.replaced != nullptr) vgl_select_palette(context, gShared.replaced);
    gShared.replaced = nullptr;
    vgl_delete_palette(std::move(gShared.created));
}

vgl_colour_ref vgl_palette_colour(unsigned i) {
    // For example, i = 0x10005 keeps only 5, giving 0x01000005.
    return kPaletteIndexFlag | (i & kIndexMask);
}

// The context is unused; only the palette that vgl_create_palette made is changed, and only while
// it exists.
void vgl_set_palette_entry(DeviceContext*, int i, vgl_palette_entry entry) {
    if (gShared.created == nullptr || i < 0 ||
        static_cast<std::size_t>(i) >= gShared.created->entries.size()) {
        return;
    }
    gShared.created->entries[static_cast<std::size_t>(i)] = entry;
}
