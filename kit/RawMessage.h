#pragma once

#include <cstdint>

/// The few platform messages that the kit hands to windows with ZEV_RAW_MESSAGE.
constexpr int WM_DESTROY = 0x0002;
constexpr int WM_NCHITTEST = 0x0084;
constexpr int WM_KEYDOWN = 0x0100;
constexpr int WM_SYSCOMMAND = 0x0112;
constexpr int WM_VSCROLL = 0x0115;
constexpr int WM_HSCROLL = 0x0114;
constexpr int WM_INITMENU = 0x0116;
constexpr int WM_LBUTTONDOWN = 0x0201;
constexpr int WM_LBUTTONUP = 0x0202;
constexpr int WM_LBUTTONDBLCLK = 0x0203;
constexpr int WM_RBUTTONDOWN = 0x0204;
constexpr int WM_QUERYNEWPALETTE = 0x030F;
constexpr int WM_PALETTECHANGED = 0x0311;

/// Virtual key codes of WM_KEYDOWN; VK_RETURN and VK_SPACE are also the raw codes of a ZEV_SELECT
/// from the keyboard.
constexpr int VK_TAB = 0x09;
constexpr int VK_RETURN = 0x0D;
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_SPACE = 0x20;
constexpr int VK_PRIOR = 0x21;
constexpr int VK_NEXT = 0x22;
constexpr int VK_END = 0x23;
constexpr int VK_HOME = 0x24;
constexpr int VK_LEFT = 0x25;
constexpr int VK_UP = 0x26;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_DOWN = 0x28;
constexpr int VK_F1 = 0x70;
constexpr int VK_F4 = 0x73;

/// WM_SYSCOMMAND commands (in wParam) of a window's system menu.
constexpr int SC_SIZE = 0xF000;
constexpr int SC_MOVE = 0xF010;
constexpr int SC_MINIMIZE = 0xF020;
constexpr int SC_MAXIMIZE = 0xF030;
constexpr int SC_CLOSE = 0xF060;
constexpr int SC_RESTORE = 0xF120;

/// A platform message as the kit passes it on.
struct RawMessage {
    /// Message number (WM_*), 0 for none.
    int message = 0;
    /// First parameter (SC_* of WM_SYSCOMMAND, key code of WM_KEYDOWN, scroll code of WM_VSCROLL).
    std::uintptr_t wParam = 0;
    /// Second parameter (pointer position as y << 16 | x for mouse messages).
    std::intptr_t lParam = 0;
};
