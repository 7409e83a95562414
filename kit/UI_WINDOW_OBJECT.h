#pragma once

#include "kit/EventCodes.h"
#include "kit/Flags.h"
#include "kit/Palette.h"
#include "kit/UI_EVENT.h"

#include <functional>
#include <memory>
#include <string>

class UI_WINDOW_OBJECT;
class UIW_WINDOW;
class UI_DISPLAY;
class UI_EVENT_MANAGER;
class UI_WINDOW_MANAGER;
namespace platform {
class DeviceContext;
}
namespace kit {
class ObjectNative;
class Internals;
class WidgetAdapter;
}  // namespace kit

/// A user function: (object, a copy of the event, code) -> code. Called on select, end select,
/// double click, current and not current, and by tables for their records.
using USER_FUNCTION =
    std::function<EVENT_TYPE(UI_WINDOW_OBJECT* object, UI_EVENT& event, EVENT_TYPE ccode)>;

/// The base of every kit object. Positions are in cells, in mini-cells with WOF_MINICELL,
/// or in pixels with WOF_PIXEL, relative to the parent's client area.
class UI_WINDOW_OBJECT {
  public:
    /// An object at (left, top) of width x height in its units.
    UI_WINDOW_OBJECT(int left, int top, int width, int height, int woFlags = WOF_NO_FLAGS,
                     int woAdvancedFlags = WOAF_NO_FLAGS);
    virtual ~UI_WINDOW_OBJECT();
    UI_WINDOW_OBJECT(const UI_WINDOW_OBJECT&) = delete;
    UI_WINDOW_OBJECT& operator=(const UI_WINDOW_OBJECT&) = delete;

    /// Handles an event; returns the event's type when used, ZEV_UNHANDLED when not.
    virtual EVENT_TYPE Event(const UI_EVENT& event);
    /// Answers an information request (INFO_REQUEST); null when the request is not known.
    virtual void* Information(int request, void* data = nullptr);
    /// Paints an owner-drawn object (WOS_OWNERDRAW) over event.region through BeginDrawing; returns
    /// 1 when drawn.
    virtual EVENT_TYPE DrawItem(const UI_EVENT& event, EVENT_TYPE ccode);
    /// The logical code of an event: raw mouse and key messages mapped to ZEV_SELECT,
    /// ZEV_DOUBLE_CLICK, ZEV_PAGE_UP / ZEV_PAGE_DOWN; every other event keeps its type.
    EVENT_TYPE LogicalEvent(const UI_EVENT& event) const;
    /// The kit's Qt side of the object's class: how its widget is built, placed and shown (kit
    /// sources only).
    virtual const kit::WidgetAdapter& NativeAdapter() const;
    /// Calls the user function with (this, a copy of event, ccode); without one returns ccode.
    EVENT_TYPE UserFunction(const UI_EVENT& event, EVENT_TYPE ccode);

    /// The string id ("" when none).
    const std::string& StringID() const { return stringID_; }
    /// Sets the string id.
    void StringID(const std::string& id) { stringID_ = id; }
    /// The number id (0 when none).
    int NumberID() const { return numberID_; }
    /// Sets the number id.
    void NumberID(int id) { numberID_ = id; }
    /// The object's text (label, title, field text); "" for objects without text.
    virtual std::string Text() const;
    /// Sets the object's text and shows it.
    virtual void SetText(const std::string& text);

    /// The parent, null for a top-level window or an object not attached.
    UIW_WINDOW* Parent() const { return parent_; }
    /// The top-level window that holds the object (itself when it has no parent).
    UI_WINDOW_OBJECT* Root();
    /// The object's region in its own units, as given at construction or by SetRegion (right/bottom
    /// = left/top + size - 1).
    const UI_REGION& Relative() const { return relative_; }
    /// Moves and sizes the object in its own units.
    void SetRegion(int left, int top, int width, int height);
    /// The object's region in pixels relative to its parent's client area (for a top-level window:
    /// to the screen).
    UI_REGION TrueRegion() const;

    /// Sets the palette map the object paints with (copied).
    void SetPalette(const UI_PALETTE& palette);
    /// The palette set with SetPalette, null for the kit's default look.
    const UI_PALETTE* Palette() const { return hasPalette_ ? &palette_ : nullptr; }
    /// Sets the font by font table index (0 default) and shows it.
    void SetFont(int fontIndex);
    /// The font index.
    int Font() const { return font_; }

    /// True when the user may select the object (WOF_NON_SELECTABLE is clear).
    bool IsSelectable() const { return (woFlags & WOF_NON_SELECTABLE) == 0; }
    /// Makes the object selectable, or greyed and deaf to the user, and tells the kit; answers
    /// true when the state changed (nothing is done when it already was as asked).
    bool SetSelectable(bool selectable);
    /// True when WOS_CURRENT is set.
    bool IsCurrent() const { return (woStatus & WOS_CURRENT) != 0; }
    /// Redraws the object now (including an owner-drawn object's DrawItem).
    void Redisplay();
    /// Starts drawing outside DrawItem's paint as well: a device context over the object in pixels
    /// (origin top left), or null.
    platform::DeviceContext* BeginDrawing();
    /// Ends drawing started by BeginDrawing and shows the result at once.
    void EndDrawing();
    /// The native window (an opaque QWidget*) of the object or, when it has none, of its first
    /// window; may be null.
    void* NativeHandle() const;

    /// Object flags (WOF_*); after a change send INFO_CHANGED_FLAGS.
    int woFlags = WOF_NO_FLAGS;
    /// Advanced object flags (WOAF_*).
    int woAdvancedFlags = WOAF_NO_FLAGS;
    /// Status bits (WOS_*), kept by the kit; WOS_OWNERDRAW is set by owner-drawn classes.
    int woStatus = WOS_NO_STATUS;
    /// Help context of the object, 0 for none.
    int helpContext = 0;
    /// Object id (class id of the object table), 0 when none.
    int objectID = 0;
    /// The value of buttons and items (a command, a kit code or an index).
    EVENT_TYPE value = 0;
    /// The user function, empty for none.
    USER_FUNCTION userFunction;

    /// The display, event manager and window manager of the running application (null before it
    /// exists).
    static UI_DISPLAY* display;
    static UI_EVENT_MANAGER* eventManager;
    static UI_WINDOW_MANAGER* windowManager;

  protected:
    friend class kit::Internals;
    friend class UIW_WINDOW;
    /// The kit's native side of the object (null while it has no native window).
    kit::ObjectNative* native_ = nullptr;
    /// The common answer to an event the user function hears: WOS_CURRENT follows ZEV_CURRENT and
    /// ZEV_NOT_CURRENT, then the user function gets the event; answers the event's type.
    EVENT_TYPE NoteToUser(const UI_EVENT& event);

  private:
    std::string stringID_;
    int numberID_ = 0;
    UIW_WINDOW* parent_ = nullptr;
    UI_REGION relative_{};
    UI_PALETTE palette_{};
    bool hasPalette_ = false;
    int font_ = 0;
};
