#include "app/ConfirmExit.h"

#include "kit/Kit.h"

namespace {

constexpr int kBoxWidth = 44;
constexpr int kBoxHeight = 6;
constexpr int kTextBoxHeight = 7;
constexpr int kButtonWidth = 12;

}  // namespace

EVENT_TYPE ConfirmExit(UI_DISPLAY* display, UI_EVENT_MANAGER* eventManager,
                       UI_WINDOW_MANAGER* windowManager) {
    (void)eventManager;
    int height = (display != nullptr && display->isText) ? kTextBoxHeight : kBoxHeight;
    int columns = display != nullptr ? display->Columns() : kBoxWidth;
    int rows = display != nullptr ? display->Rows() : height;
    int left = (columns - kBoxWidth) / 2;
    int top = (rows - height) / 2;

    auto* box = new UIW_WINDOW(left, top, kBoxWidth, height, WOF_NO_FLAGS, WOAF_MODAL);
    box->StringID(kExitBoxName);
    box->Add(new UIW_BORDER());
    box->Add(new UIW_SYSTEM_BUTTON());
    box->Add(new UIW_TITLE("TAVRIX+ Chemical Equilibrium Modeling System"));
    box->Add(new UIW_PROMPT(7, 1, "THIS WILL CLOSE TAVRIX+"));
    box->Add(new UIW_ICON(2, 1, "EXCLAMATION"));
    auto* ok = new UIW_BUTTON(9, height - 3, kButtonWidth, "~OK", BTF_NO_TOGGLE, WOF_JUSTIFY_CENTER,
                              ZEV_EXIT, "check", OnExitOk);
    auto* cancel =
        new UIW_BUTTON(23, height - 3, kButtonWidth, "~Cancel", BTF_NO_TOGGLE | BTF_SEND_MESSAGE,
                       WOF_JUSTIFY_CENTER, ZEV_CLOSE, "cancel");
    box->Add(ok);
    box->Add(cancel);
    box->SetDefaultButton(ok);
    box->SetCancelButton(cancel);
    if (windowManager != nullptr) windowManager->Add(box);
    return ZEV_EXIT_REFUSED;
}

EVENT_TYPE OnExitOk(UI_WINDOW_OBJECT* button, UI_EVENT& event, EVENT_TYPE ccode) {
    if (ccode != ZEV_SELECT) return 0;
    event.type = ZEV_EXIT;
    if (UI_WINDOW_OBJECT::eventManager != nullptr)
        UI_WINDOW_OBJECT::eventManager->Put(UI_EVENT(ZEV_EXIT), Q_TAIL);
    // The kit deletes a closed window only at the next outermost Get, so the box may still be told
    // that its flags changed; being closed, it is not shown again.
    if (UI_WINDOW_OBJECT* box = button->Root()) {
        box->Event(UI_EVENT(ZEV_CLOSE));
        box->Information(INFO_CHANGED_FLAGS);
    }
    return 0;
}
