/*
 * Checks a window's number fields before the window acts on them, and shows the user a field that
 * refused its text. CheckFields collects the fields depth-first, confirms any text still being
 * typed, and reports only the first field left refused. ReportRefusal turns notebook pages,
 * scrolls to the field, focuses it with its text selected and shows the message. ReportRefusalSoon
 * defers that report through a process-wide pending list of line edits, which holds at most one
 * entry per edit, and a timer that polls until every mouse button is up. The entries are
 * QPointers, so an edit destroyed in the meantime is dropped and never used.
 */
#include "kit/FieldCheck.h"

#include "kit/KitAdapter.h"
#include "kit/NumberField.h"
#include "kit/UIW_NOTEBOOK.h"
#include "kit/UIW_WINDOW.h"
#include "kit/UI_ERROR_SYSTEM.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include <vector>

namespace kit {

namespace {

// While the mouse button that took the focus away is still down the message waits this long and
// looks again.
constexpr int kButtonPollMs = 30;

// Walks up from the object through its parents and stops after top. The answer is true when any
// object on that path, top included, has WOF_NON_SELECTABLE; parents above top are not looked at.
bool SwitchedOff(const UI_WINDOW_OBJECT* object, const UIW_WINDOW* top) {
    for (const UI_WINDOW_OBJECT* o = object; o != nullptr; o = o->Parent()) {
        if ((o->woFlags & WOF_NON_SELECTABLE) != 0) return true;
        if (o == top) break;
    }
    return false;
}

// Recursion gives depth-first order in each window's child order, and CheckFields reports the
// first refused field in that order.
void CollectFields(UIW_WINDOW* window, std::vector<NumberField*>& fields) {
    for (UI_WINDOW_OBJECT* child : window->Children()) {
        if (auto* field = dynamic_cast<NumberField*>(child)) fields.push_back(field);
        if (auto* inner = dynamic_cast<UIW_WINDOW*>(child)) CollectFields(inner, fields);
    }
}

// Turns every notebook between the field and its window to the page that holds the field.
void TurnPagesTo(UI_WINDOW_OBJECT* field) {
    // Climbs until it reaches an object with no parent, so each notebook on the way, nested ones
    // included, is turned to the page that leads to the field.
    for (UI_WINDOW_OBJECT* o = field; o->Parent() != nullptr; o = o->Parent()) {
        auto* notebook = dynamic_cast<UIW_NOTEBOOK*>(o->Parent());
        if (notebook == nullptr) continue;
        for (int page = 0; page < notebook->PageCount(); ++page) {
            if (notebook->Page(page) == o && notebook->CurrentPage() != page)
                notebook->SetCurrentPage(page);
        }
    }
}

void FocusField(NumberField* field) {
    TurnPagesTo(field);
    // Pages are turned even when the field has no line edit or its edit stays hidden; such a field
    // gets no focus and is not scrolled to.
    auto* edit = qobject_cast<QLineEdit*>(Internals::Widget(field));
    if (edit == nullptr || !edit->isVisible()) return;
    Reveal(field);
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
}

// A function-local static, created on first use and shared by ReportRefusalSoon and
// TellWhenButtonsUp.
std::vector<QPointer<QLineEdit>>& Pending() {
    static std::vector<QPointer<QLineEdit>> pending;
    return pending;
}

void TellWhenButtonsUp(QPointer<QLineEdit> edit) {
    if (edit == nullptr) return;
    // While any button is down this looks again every 30 ms. The edit is the timer's context
    // object, so Qt drops the pending call if the edit is destroyed.
    if (QApplication::mouseButtons() != Qt::NoButton) {
        QTimer::singleShot(kButtonPollMs, edit, [edit] { TellWhenButtonsUp(edit); });
        return;
    }
    std::vector<QPointer<QLineEdit>>& pending = Pending();
    // Removes this edit, and any edit already destroyed, before reporting, so a later
    // ReportRefusalSoon for the same field can queue again.
    std::erase_if(pending, [&edit](const QPointer<QLineEdit>& p) { return p == edit || !p; });
    if (auto* field = dynamic_cast<NumberField*>(Internals::ObjectOf(edit))) ReportRefusal(field);
}

}  // namespace

bool CheckFields(UIW_WINDOW* window) {
    if (window == nullptr) return true;
    std::vector<NumberField*> fields;
    CollectFields(window, fields);
    NumberField* refused = nullptr;
    for (NumberField* field : fields) {
        // A switched-off field loses its typed or refused text and is never counted as refused.
        if (SwitchedOff(field, window)) {
            if (field->IsRefused() || field->IsBeingTyped()) field->DropTyped();
            continue;
        }
        if (field->IsBeingTyped()) {
            if (!CommitField(field)) field->SetText(field->Text());
            // Taken here, the text is confirmed as Enter confirms it.
            if (!field->IsRefused()) FieldEvent(field, UI_EVENT(ZEV_SELECT, VK_RETURN));
        }
        // Later refused fields are still confirmed, but only the first one is reported.
        if (refused == nullptr && field->IsRefused()) refused = field;
    }
    if (refused == nullptr) return true;
    ReportRefusal(refused);
    return false;
}

void ReportRefusal(NumberField* field) {
    if (field == nullptr || !field->IsRefused()) return;
    // The field is focused before the message so it is in view while the message shows, and again
    // afterwards so it holds the focus once the message is dismissed.
    FocusField(field);
    if (gErrorSystem != nullptr)
        gErrorSystem->ReportError(UI_WINDOW_OBJECT::windowManager, ERF_OK, field->RefusalMessage());
    FocusField(field);
}

void ReportRefusalSoon(NumberField* field) {
    auto* edit = qobject_cast<QLineEdit*>(Internals::Widget(field));
    if (edit == nullptr) return;
    std::vector<QPointer<QLineEdit>>& pending = Pending();
    // A second call for the same edit before the report is made does nothing.
    for (const QPointer<QLineEdit>& p : pending) {
        if (p == edit) return;
    }
    pending.emplace_back(edit);
    QPointer<QLineEdit> guard(edit);
    // A zero-delay timer lets the current event finish before the mouse buttons are polled.
    QTimer::singleShot(0, edit, [guard] { TellWhenButtonsUp(guard); });
}

}  // namespace kit
