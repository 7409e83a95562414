#pragma once

#include "kit/UI_ERROR_SYSTEM.h"
#include "kit/UI_EVENT.h"

#include <deque>
#include <string>
#include <vector>

class UI_WINDOW_OBJECT;
class UIW_WINDOW;
struct UI_PALETTE;

namespace kit {

/// Drives the kit in headless tests: queues events and runs the loop until idle, answers the
/// error reporter from a script, finds and works controls the way a user would, and saves
/// screenshots. Needs a running UI_APPLICATION (the kit's test main makes one). One driver at a
/// time.
class TestDriver {
  public:
    /// The keys held with a key that PressKey presses.
    enum KeyModifier : int { kNoModifier = 0, kShift = 1, kControl = 2 };

    /// Installs the answer script of the error reporter (every report is recorded).
    TestDriver();
    /// Removes the script again.
    ~TestDriver();
    TestDriver(const TestDriver&) = delete;
    TestDriver& operator=(const TestDriver&) = delete;

    /// Puts an event at the tail of the queue.
    void Queue(const UI_EVENT& event);
    /// Puts an event of a type at the tail of the queue.
    void Queue(EVENT_TYPE type, int rawCode = 0);
    /// Handles the platform's pending messages, then takes and routes queued events until the queue
    /// is empty, an answer is ZEV_EXIT or ZEV_NO_WINDOW, or maxEvents were routed; answers the last
    /// code (0 when none).
    EVENT_TYPE RunUntilIdle(int maxEvents = 10000);
    /// Like RunUntilIdle, but keeps pumping (timers included) for at least milliseconds.
    EVENT_TYPE RunFor(int milliseconds);
    /// The codes answered by the window manager since the driver was made (or last cleared).
    const std::vector<EVENT_TYPE>& Answers() const { return answers_; }
    /// The types of the events routed, in order.
    const std::vector<EVENT_TYPE>& Routed() const { return routed_; }
    /// Forgets the recorded answers, routed events and reports.
    void ClearRecords();

    /// Answers for the next reports of the error reporter, in order (ERA_OK, ERA_CANCEL); when the
    /// script is empty a report is answered ERA_OK and counted as unexpected.
    void ScriptAnswers(const std::vector<int>& answers);
    /// Every report since the driver was made.
    const std::vector<UI_ERROR_REPORT>& Reports() const { return reports_; }
    /// Reports that found the script empty.
    int UnexpectedReports() const { return unexpected_; }

    /// The first attached window or descendant with that string id, null when none.
    static UI_WINDOW_OBJECT* Find(const std::string& stringID);
    /// The first descendant of root (or root) whose Text() is text, null when none.
    static UI_WINDOW_OBJECT* FindByText(UI_WINDOW_OBJECT* root, const std::string& text);
    /// The text of a control as the user sees it (labels without hotkey marks aside: the raw text).
    static std::string Text(const UI_WINDOW_OBJECT* object);
    /// True when the object can be used: neither it nor a parent has WOF_NON_SELECTABLE.
    static bool IsSelectable(const UI_WINDOW_OBJECT* object);
    /// The palette an object paints with (its own, else gNormalPalette).
    static UI_PALETTE PaletteOf(const UI_WINDOW_OBJECT* object);

    /// Clicks a button, check box, radio button, list item or menu item as the mouse does (ignored
    /// when not selectable), or presses and releases the mouse in the middle of an owner-drawn
    /// object; answers false when the object cannot be clicked.
    static bool Click(UI_WINDOW_OBJECT* object);
    /// Selects an object with the keyboard (Enter / space): its user function gets ZEV_SELECT.
    static bool Select(UI_WINDOW_OBJECT* object);
    /// Makes a field or item current (focus) as a click into it does: the old current gets
    /// ZEV_NOT_CURRENT.
    static bool Focus(UI_WINDOW_OBJECT* object);
    /// Types text into a field (replacing its text) and confirms it with Enter; answers false when
    /// refused (a number field then keeps the text and shows its message, as Enter does).
    static bool Type(UI_WINDOW_OBJECT* field, const std::string& text);
    /// Types text into a field key by key, as the keyboard does, without confirming it: the field
    /// gets the focus from the Tab key and what it shows is replaced when replace is set (else the
    /// keys go in where its cursor is). False when the field has no line to type in.
    static bool TypeKeys(UI_WINDOW_OBJECT* field, const std::string& text, bool replace = true);
    /// Chooses an item of a combo box by index.
    static bool Choose(UI_WINDOW_OBJECT* comboBox, int index);
    /// Sends a scroll action (SB_LINEDOWN ...) to a scroll bar as the user's mouse does.
    static bool Scroll(UI_WINDOW_OBJECT* scrollBar, int scrollCode);

    /// Presses and releases a key (VK_*) as the keyboard does: a control first gets the keyboard
    /// focus (a list item becomes current, as the click that gives it the focus makes it) and the
    /// key; for a window the key goes to its control with the focus, else to the
    /// window. Keys no control takes travel up to the window, as on the screen. False when there is
    /// no widget.
    /// With kShift or kControl the key is pressed with that key held (Shift+Tab goes back).
    static bool PressKey(UI_WINDOW_OBJECT* target, int virtualKey, int modifiers = kNoModifier);
    /// Turns the mouse wheel over an object by notches (positive away from the user, that is up).
    static bool Wheel(UI_WINDOW_OBJECT* over, int notches);
    /// The object whose widget has the keyboard focus, null when none.
    static UI_WINDOW_OBJECT* FocusedObject();
    /// The MDI children of an MDI frame as they lie on the screen, the one in front first.
    static std::vector<UI_WINDOW_OBJECT*> FrontToBack(UIW_WINDOW* frame);
    /// The busy pointer is showing (an override cursor of the application).
    static bool BusyPointerShown();
    /// The top-level windows shown since the driver was made, one line each: "exposed" when the
    /// window system showed the window before its first paint (else "not exposed"), its title, its
    /// prompts' texts, "|"-separated.
    const std::vector<std::string>& ShownWindows() const { return shown_; }
    /// The object's rectangle in pixels in its window's client area as it shows now, empty when
    /// hidden.
    static UI_REGION ShownRegion(const UI_WINDOW_OBJECT* object);

    /// Renders a window (and its children) offscreen into a PNG file; false on failure.
    static bool Screenshot(UI_WINDOW_OBJECT* window, const std::string& pngPath);

  private:
    int Answer(const UI_ERROR_REPORT& report);
    std::deque<int> script_;
    std::vector<UI_ERROR_REPORT> reports_;
    std::vector<EVENT_TYPE> answers_;
    std::vector<EVENT_TYPE> routed_;
    int unexpected_ = 0;
    std::vector<std::string> shown_;
};

}  // namespace kit
