#pragma once

class UIW_WINDOW;

/// Slots of each output-window table; windows of the Output Manager and the Graphics Manager use 0
/// to 4.
inline constexpr int kWindowSlots = 25;
/// Entries of `gDataWindows` beyond the data windows: the open Calculation Wizard and tableau
/// switch dialog.
inline constexpr int kCalculationWizardSlot = 25;
inline constexpr int kTableauSwitchSlot = 26;

/// Open text windows by slot (null when free); a window clears its own slot when it is destroyed.
extern UIW_WINDOW* gTextWindows[kWindowSlots];
/// Open data windows by slot, then the Calculation Wizard (25) and the tableau switch dialog (26).
extern UIW_WINDOW* gDataWindows[kWindowSlots + 2];
/// Open graph windows by slot.
extern UIW_WINDOW* gGraphWindows[kWindowSlots];
/// The run log text window opened after an engine error, null when none.
extern UIW_WINDOW* gRunLogWindow;

/// The first free slot of a table among slots 0 to count - 1; -1 when all are taken.
int FirstFreeSlot(UIW_WINDOW* const* table, int count);
