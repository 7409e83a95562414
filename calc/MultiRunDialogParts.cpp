/*
 * Builds the widgets the MultiRun Manager and its variable dialogs share, and holds the small
 * rules they agree on. The layout helpers add buttons, panels, lists and list items to a window or
 * list they are given. SetUsable and QueueClose act on widgets and on the shared event manager.
 * VariableRange and PointsRange return the range strings that limit a variable's values and its
 * number of points.
 */
#include "calc/MultiRunDialogParts.h"

#include "calc/MultiRunPoints.h"

#include "kit/Kit.h"
#include "model/Commands.h"
#include "model/ProblemLimits.h"
#include "widgets/ColorPanel.h"
#include "widgets/WindowDressing.h"

namespace multirun {

namespace {
constexpr int kPanelHeight = 5;
constexpr int kButtonWidth = 12;
constexpr int kListWidth = 35;
}  // namespace

void SetUsable(UI_WINDOW_OBJECT* field, UIW_PROMPT* prompt, bool usable) {
    // The prompt is dimmed whenever the field is disabled. On enabling, it gets the normal palette
    // only if it already has one, so a prompt that never had a palette keeps its default.
    if (prompt != nullptr && (!usable || prompt->Palette() != nullptr))
        prompt->SetPalette(usable ? gNormalPalette : gDimmedPalette);
    // The prompt is told that its flags changed only when SetSelectable reports true.
    if (field->SetSelectable(usable) && prompt != nullptr) prompt->Information(INFO_CHANGED_FLAGS);
}

void QueueClose(bool redisplay) {
    UI_EVENT_MANAGER* events = UI_WINDOW_OBJECT::eventManager;
    if (events == nullptr) return;
    // The close is queued before the redisplay, both at the tail, so the front window goes before
    // the window behind it is redrawn. With no event manager, nothing is queued.
    events->Put(UI_EVENT(ZEV_CLOSE), Q_TAIL);
    if (redisplay) events->Put(UI_EVENT(ZEV_REDISPLAY), Q_TAIL);
}

void ShowHelp(int context) {
    if (gHelpSystem != nullptr) gHelpSystem->DisplayHelp(UI_WINDOW_OBJECT::windowManager, context);
}

void AddDialogDressing(UIW_WINDOW* window, const char* title, int width) {
    AddWindowDressing(window, title);
    window->Add(new ColorPanel(0, 0, width * 10, kPanelHeight, CLR_BLUE, CLR_BLUE, 0));
}

void AddDialogButtons(UIW_WINDOW* window, int width, int line) {
    const struct {
        const char* text;
        EVENT_TYPE command;
        const char* image;
    } buttons[3] = {{"OK", CMD_OK, "check"},
                    {"Cancel", CMD_CANCEL, "cancel"},
                    {"Help", CMD_DIALOG_HELP, "help"}};
    UIW_BUTTON* made[3] = {};
    for (int k = 0; k < 3; ++k) {
        // Button k is centred at (k+1)/4 of the width. For width 40 the left edges are 10-6=4,
        // 20-6=14 and 30-6=24.
        made[k] = new UIW_BUTTON(width * (k + 1) / 4 - kButtonWidth / 2, line, kButtonWidth,
                                 buttons[k].text, BTF_SEND_MESSAGE, WOF_NO_FLAGS,
                                 buttons[k].command, buttons[k].image);
        window->Add(made[k]);
    }
    window->SetDefaultButton(made[0]);
    window->SetCancelButton(made[1]);
}

UIW_VT_LIST* VariableList(int left, int top, int height) {
    auto* list = new UIW_VT_LIST(left, top, kListWidth, height);
    list->Add(new UIW_SCROLL_BAR(0, 0, 0, 0, SBF_VERTICAL, WOF_SUPPORT_OBJECT));
    return list;
}

UIW_BUTTON* ListItem(const std::string& text, int value, USER_FUNCTION chosen) {
    auto* item = new UIW_BUTTON(0, 0, 26, text.c_str(), BTF_NO_FLAGS, WOF_NO_FLAGS, value, "",
                                std::move(chosen));
    item->SetFont(3);
    return item;
}

bool IsHighlightCode(EVENT_TYPE ccode) {
    return ccode == ZEV_CURRENT || ccode == ZEV_SELECT;
}

std::string VariableRange(const std::string& name, bool temperature) {
    if (temperature) return kTemperatureRange;
    // rfind at position 0 is a prefix test. "Total Conc. of Ca(+2)" yields "0.0..", while "Total
    // Conc. of H(+)" and any name not starting with "Total Conc." yield no range.
    const bool total = name.rfind("Total Conc.", 0) == 0;
    // The total of H(+) may be negative.
    return total && name.rfind("Total Conc. of H(+)", 0) != 0 ? "0.0.." : "";
}

std::string PointsRange() {
    // With the header's limit of 9999 observations, this gives "2..9999".
    return "2.." + std::to_string(kMaxRunObservations);
}

}  // namespace multirun
