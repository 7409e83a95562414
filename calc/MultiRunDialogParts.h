#pragma once

#include <string>

#include "kit/Flags.h"
#include "kit/UI_WINDOW_OBJECT.h"

class UIW_BUTTON;
class UIW_PROMPT;
class UIW_VT_LIST;
class UIW_WINDOW;

/// What the MultiRun Manager and its variable dialogs share: their dressing, buttons, lists and
/// the ranges of a variable's values.
namespace multirun {

/// Number flags of a total concentration (exponent form, 3 decimals) and of the other variables
/// (3 significant digits).
constexpr int kThreeDecimals = NMF_SCIENTIFIC | NMF_DIGITS(3);
constexpr int kThreeDigits = NMF_DIGITS(3);

/// Enables or greys a field (or button) and its prompt (null for none).
void SetUsable(UI_WINDOW_OBJECT* field, UIW_PROMPT* prompt, bool usable);
/// Queues the close of the front window, then a redisplay for the window behind when asked.
void QueueClose(bool redisplay);
/// Shows the help of a context.
void ShowHelp(int context);
/// Border, buttons, title, icon and the blue panel of a dialog width cells wide.
void AddDialogDressing(UIW_WINDOW* window, const char* title, int width);
/// OK, Cancel and Help on a line, at a quarter, half and three quarters of the width; the
/// window's Enter presses OK and its Escape Cancel.
void AddDialogButtons(UIW_WINDOW* window, int width, int line);
/// A dialog's list, 35 cells wide and height lines high, with its vertical scroll bar (shown
/// when the items do not all fit).
UIW_VT_LIST* VariableList(int left, int top, int height);
/// An item of a dialog's list in the fixed-pitch font, with the list's user function.
UIW_BUTTON* ListItem(const std::string& text, int value, USER_FUNCTION chosen);
/// A list item is chosen when it is highlighted (current) or selected.
bool IsHighlightCode(EVENT_TYPE ccode);
/// The range of a variable's start and end: 0 to 100 for the temperature special, none for a
/// total of H(+) and the variables that are no totals, else 0 or more.
std::string VariableRange(const std::string& name, bool temperature);
/// The range of a variable's number of points: 2 to the most observations of a run.
std::string PointsRange();

}  // namespace multirun
