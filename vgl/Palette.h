#pragma once

#include <cstdint>
#include <memory>
#include <vector>

// The palette routines the drivers share. Colours are chosen by palette index, never by RGB
// value: a colour reference names an entry of the logical palette selected into the device
// context. The platform's contexts keep no palettes, so the library records which palette each
// context has selected; a context with none selected has the stock palette of the eight colours.

namespace platform {
class DeviceContext;
struct Rgb;
}  // namespace platform

/// One palette entry: red, green and blue, 0 to 255, and the entry's flags.
struct vgl_palette_entry {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t flags = 0;
};

/// A logical palette.
struct vgl_palette {
    std::vector<vgl_palette_entry> entries;
};

/// A colour reference that selects a palette entry by its index.
using vgl_colour_ref = std::uint32_t;

/// Palette size of drivers 2 and 3 (8 by default).
int vgl_palette_size();
/// Sets the palette size: n above 7, else 8; at most 255. Returns the new size.
int vgl_set_palette_size(unsigned n);

/// A palette of n entries (at least 8): white, black, red, green, blue, yellow, magenta, cyan,
/// and black beyond.
std::unique_ptr<vgl_palette> vgl_make_palette(int n);
/// Selects palette into context; returns the palette it replaces (the stock palette when the
/// context had none of its own), or null when there is no context.
vgl_palette* vgl_select_palette(platform::DeviceContext* context, vgl_palette* palette);
/// Deletes a palette; every context it is still selected into falls back to the stock palette.
void vgl_delete_palette(std::unique_ptr<vgl_palette> palette);
/// The colour reference c gives on context: the entry of the palette selected into it, black
/// beyond the palette's end.
platform::Rgb vgl_colour_on(const platform::DeviceContext* context, vgl_colour_ref c);

/// Makes the palette of drivers 2 and 3 (vgl_palette_size entries) and selects it into context;
/// returns the palette it replaced, or null when it could not be made or selected.
vgl_palette* vgl_create_palette(platform::DeviceContext* context);
/// Selects the palette that vgl_create_palette replaced back into context and deletes the one
/// it made; nothing when neither is left.
void vgl_release_palette(platform::DeviceContext* context);
/// The colour reference of palette index i (its low 16 bits).
vgl_colour_ref vgl_palette_colour(unsigned i);
/// Sets entry i of the palette vgl_create_palette made (indices outside it are ignored).
void vgl_set_palette_entry(platform::DeviceContext* context, int i, vgl_palette_entry entry);
