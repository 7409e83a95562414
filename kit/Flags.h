#pragma once

/// Object flags (UI_WINDOW_OBJECT::woFlags).
constexpr int WOF_NO_FLAGS = 0x0000;
/// Text centred in the object's width (prompts).
constexpr int WOF_JUSTIFY_CENTER = 0x0001;
/// Text right-aligned.
constexpr int WOF_JUSTIFY_RIGHT = 0x0002;
/// A border around the object.
constexpr int WOF_BORDER = 0x0004;
/// A support object: placed in its window's frame (scroll bars along the edges, tool bars at the
/// top).
constexpr int WOF_SUPPORT_OBJECT = 0x0020;
/// Position and size in mini-cells (a tenth of a cell) instead of cells.
constexpr int WOF_MINICELL = 0x0040;
/// The object keeps its own region instead of filling its parent.
constexpr int WOF_NON_FIELD_REGION = 0x0200;
/// The object cannot be selected: greyed and deaf to the user.
constexpr int WOF_NON_SELECTABLE = 0x0400;
/// A field's text is selected whole when the field becomes current.
constexpr int WOF_AUTO_CLEAR = 0x0800;
/// Position and size in pixels (-1 as a size fills the screen).
constexpr int WOF_PIXEL = 0x10000;
/// The field shows its text but cannot be edited.
constexpr int WOF_VIEW_ONLY = 0x20000;

/// Advanced object flags (UI_WINDOW_OBJECT::woAdvancedFlags).
constexpr int WOAF_NO_FLAGS = 0x0000;
/// The window is not deleted by the kit when it closes.
constexpr int WOAF_NO_DESTROY = 0x0004;
/// The window cannot be resized by the user.
constexpr int WOAF_NO_SIZE = 0x0040;
/// The window cannot be moved by the user.
constexpr int WOAF_NO_MOVE = 0x0080;
/// While in front the window keeps the input of the whole application.
constexpr int WOAF_MODAL = 0x0100;
/// MDI: added to the window manager an MDI frame, added to an MDI frame an MDI child.
constexpr int WOAF_MDI_OBJECT = 0x4000;

/// Object status bits (UI_WINDOW_OBJECT::woStatus), set by the kit.
constexpr int WOS_NO_STATUS = 0x0000;
/// The object is current in its parent (the front window, the active MDI child, the focused field).
constexpr int WOS_CURRENT = 0x0002;
/// A button or item is selected (checked, pressed in, the chosen radio button).
constexpr int WOS_SELECTED = 0x0004;
/// The window is minimised.
constexpr int WOS_MINIMIZED = 0x0010;
/// The window is maximised.
constexpr int WOS_MAXIMIZED = 0x0020;
/// The object draws itself through DrawItem.
constexpr int WOS_OWNERDRAW = 0x1000;

/// Button flags (UIW_BUTTON).
constexpr int BTF_NO_FLAGS = 0x0000;
/// A push button that does not show itself pressed.
constexpr int BTF_NO_TOGGLE = 0x0001;
/// A two-state button: each select flips its selected state.
constexpr int BTF_TWO_STATE = 0x0004;
/// The button answers double clicks (ZEV_DOUBLE_CLICK to its user function).
constexpr int BTF_DOUBLE_CLICK = 0x0008;
/// A flat button without a frame.
constexpr int BTF_NO_3D = 0x0010;
/// The button takes the size its text and image need.
constexpr int BTF_AUTO_SIZE = 0x0020;
/// A check box.
constexpr int BTF_CHECK_BOX = 0x0080;
/// A radio button: selecting it clears the other radio buttons of its parent.
constexpr int BTF_RADIO_BUTTON = 0x0100;
/// On select the button puts its value at the head of the queue (a user function replaces this).
constexpr int BTF_SEND_MESSAGE = 0x0200;

/// Scroll-bar flags (UIW_SCROLL_BAR).
constexpr int SBF_NO_FLAGS = 0x0000;
/// The corner piece between a vertical and a horizontal bar.
constexpr int SBF_CORNER = 0x0001;
/// A vertical bar.
constexpr int SBF_VERTICAL = 0x0002;
/// A horizontal bar.
constexpr int SBF_HORIZONTAL = 0x0004;
/// A vertical bar counts its current position from the bottom: current = maximum + minimum - thumb.
constexpr int SBF_FROM_BOTTOM = 0x0008;

/// Number flags (UIW_REAL, UIW_INTEGER): bits 8 to 11 hold a digit count.
constexpr int NMF_NO_FLAGS = 0x0000;
/// Exponent form (with the digit count as decimals after the point).
constexpr int NMF_SCIENTIFIC = 0x0020;
/// The general form without the kept decimal point (with a digit count: significant digits).
constexpr int NMF_GENERAL = 0x10000;
/// The field takes any number and leaves its range to its window: InRange still answers for the
/// range text, and the window checks it and tells the user in its own words.
constexpr int NMF_WINDOW_RANGE = 0x20000;
/// The digit count field of the number flags.
constexpr int NMF_DIGITS_MASK = 0x0F00;
/// Number flags with a digit count of n (0 to 15).
constexpr int NMF_DIGITS(int n) {
    return (n & 0xF) << 8;
}

/// String flags (UIW_STRING).
constexpr int STF_NO_FLAGS = 0x0000;
/// The field hides its text (password).
constexpr int STF_PASSWORD = 0x0001;

/// Table flags (UIW_TABLE, UIW_TABLE_HEADER).
constexpr int TBLF_NO_FLAGS = 0x0000;
/// Cells drawn with grid lines.
constexpr int TBLF_GRID = 0x0001;
/// Header flags (UIW_TABLE_HEADER): the corner header.
constexpr int THF_CORNER_HEADER = 0x0002;
/// Header flags: the column header above the cells.
constexpr int THF_COLUMN_HEADER = 0x0004;
/// Header flags: the row header left of the cells.
constexpr int THF_ROW_HEADER = 0x0008;

/// Menu item flags (UIW_PULL_DOWN_ITEM, UIW_POP_UP_ITEM).
constexpr int MNIF_NO_FLAGS = 0x0000;
/// The item is a separator line.
constexpr int MNIF_SEPARATOR = 0x0001;
/// The item carries a check mark (WOS_SELECTED).
constexpr int MNIF_CHECK_MARK = 0x0004;
/// On select the item puts its value at the tail of the queue (a user function replaces this).
constexpr int MNIF_SEND_MESSAGE = 0x0200;

/// Icon flags (UIW_ICON).
constexpr int ICF_NO_FLAGS = 0x0000;
/// The icon is the window's own icon (shown minimised and in its caption) instead of a child.
constexpr int ICF_MINIMIZE_OBJECT = 0x0002;
