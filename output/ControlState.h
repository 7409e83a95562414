#pragma once

class UI_WINDOW_OBJECT;

/// Makes a control selectable or not (greyed by the kit), dimming its palette as well when dims
/// is set; the kit is told only when the state changes. Null is ignored.
void SetEnabled(UI_WINDOW_OBJECT* object, bool enabled, bool dims);
