#pragma once

class UIW_WINDOW;

namespace kit {

class NumberField;

/// The check a window makes before OK, Run, Plot or Save: every number field of the window (its
/// pages, groups, panels and tables included) that is being typed in is confirmed first; then,
/// when a field shows a text it refused, that field is brought into view with the focus, its
/// message is shown and the answer is false, so that the window goes no further. A field switched
/// off (itself or a parent) shows its stored value again instead. True when every field shows a
/// value it took.
bool CheckFields(UIW_WINDOW* window);

/// Shows a refused field's message with OK and gives the field the focus with its text selected
/// (its notebook page turned to, its window scrolled to it). Nothing when the field took its text.
void ReportRefusal(NumberField* field);

/// Tells a refused field's message once the user's mouse button is up (a press that took the
/// focus away is let finish first); several calls before then tell it once.
void ReportRefusalSoon(NumberField* field);

}  // namespace kit
