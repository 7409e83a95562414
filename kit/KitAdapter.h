#pragma once

// The Qt side of each kit class, for kit sources only: every kit class answers NativeAdapter() with
// the adapter that builds, places and shows its widget, so that a new class brings its own adapter.
#include "kit/KitNative.h"

class UIW_SCROLL_BAR;
class QKeyEvent;
class QWheelEvent;

namespace kit {

/// How one kit class lives over its Qt widget. The base is the adapter of a plain object:
/// owner-drawn objects get a client widget, the rest none.
class WidgetAdapter {
  public:
    virtual ~WidgetAdapter() = default;

    /// Builds the native side of object, a child of parent whose native side exists.
    virtual void Create(UI_WINDOW_OBJECT* object, UIW_WINDOW* parent) const;
    /// Builds the object's widget inside container; null for objects without one.
    virtual QWidget* Build(UI_WINDOW_OBJECT* object, QWidget* container) const;
    /// Where the children of a widget that Build made are placed; null when it holds none.
    virtual QWidget* ClientOf(QWidget* widget) const;
    /// A parent's say over a new child: true when the parent built it (or keeps it without a
    /// widget).
    virtual bool Adopt(UIW_WINDOW* parent, UI_WINDOW_OBJECT* child) const;
    /// A child's native side came or went.
    virtual void ChildrenChanged(UIW_WINDOW* parent) const;
    /// Shows the object's state on its native side: enabled, palette, font, then Show.
    virtual void Sync(UI_WINDOW_OBJECT* object, ObjectNative* native) const;
    /// The class's own part of Sync on its widget.
    virtual void Show(UI_WINDOW_OBJECT* object, QWidget* widget) const;
    /// The class's own part of Sync on a menu action.
    virtual void ShowAction(UI_WINDOW_OBJECT* object, QAction* action) const;
    /// Title and icon of a window-level window.
    virtual void ShowFrame(UI_WINDOW_OBJECT* object, ObjectNative* native) const;
    /// Places a window's children inside its client area.
    virtual void Layout(UIW_WINDOW* window) const;

    /// The base adapter.
    static const WidgetAdapter& Plain();

  protected:
    /// The common creation: a widget from Build inside the parent's client, attached, placed and
    /// shown.
    void CreateControl(UI_WINDOW_OBJECT* object, UIW_WINDOW* parent) const;
};

/// Whether a scroll bar counts from the bottom (a vertical bar with SBF_FROM_BOTTOM).
bool CountsFromBottom(const UIW_SCROLL_BAR* bar);
/// The thumb position the widget shows for a kit position, and back (the same mirror both ways).
int ShownPosition(const UIW_SCROLL_BAR* bar, int position);
/// A scroll code as the kit sees it, from one the widget reports (up and down swap when counted
/// from the bottom).
int KitScrollCode(const UIW_SCROLL_BAR* bar, int code);

/// The scroll bars a window docks on its edges (WOF_SUPPORT_OBJECT or no size), null where none.
struct DockedBars {
    UIW_SCROLL_BAR* vertical = nullptr;
    UIW_SCROLL_BAR* horizontal = nullptr;
    UIW_SCROLL_BAR* corner = nullptr;
};
DockedBars DockedBarsOf(const UIW_WINDOW* window);
/// Whether the kit runs a docked bar of a plain window itself: with no user function the bar's
/// range is the children's extent and the children move with it.
bool KitRunsBar(const UIW_SCROLL_BAR* bar);
/// The part of a window's client area its docked bars leave free, in the client's pixels.
QRect VisibleArea(const UIW_WINDOW* window);
/// Turns a wheel turn over a window or one of its bars (bar, else the window's docked bar in the
/// turn's direction) into the kit's scroll actions; false when there is no bar to scroll.
bool WheelScroll(UIW_WINDOW* window, UIW_SCROLL_BAR* bar, QWheelEvent* event);
/// Whether an object's widget takes the focus to scroll: an owner-drawn pane (not a window of its
/// own) with a docked bar.
bool ScrollsByKeys(const UI_WINDOW_OBJECT* object);
/// Turns a key on a pane that scrolls by keys into the scroll actions of its docked bars: the
/// arrows a line or a column, Page Up and Page Down a page, Home and End (also with Ctrl) the first
/// and the last line, Ctrl+Home the first column too; false for any other key.
bool KeyScroll(UIW_WINDOW* pane, QKeyEvent* event);
/// Moves the keyboard focus from a control to the nearest sibling control in an arrow key's
/// direction.
bool MoveFocus(UI_WINDOW_OBJECT* from, int virtualKey);
/// The control a window that opens gives the focus to, asked before it is shown: the end of its
/// chain of current children when the window made one current, else the first control in the Tab
/// order that is not part of a support object (a tool bar, a docked bar); null when none.
QWidget* FirstControl(UIW_WINDOW* window);
/// Scrolls a control's window with its docked bars until the control is in view.
void Reveal(UI_WINDOW_OBJECT* object);

/// The kit's virtual key code (VK_*) of a Qt key, 0 when it has none.
int VirtualKey(int qtKey);
/// The Qt key of a virtual key code, 0 when none.
int QtKey(int virtualKey);

/// A label's text without its hotkey marks ("&&" shows "&").
QString PlainLabel(const std::string& text);
/// Watches every mouse press: one in a window behind the front one brings that window forward.
void InstallPressFilter();

/// Builds the native side of an MDI child window inside its frame's MDI area.
void CreateMdiChild(UIW_WINDOW* frameWindow, UIW_WINDOW* child);
/// Builds the native sides of a window's children.
void BuildChildren(UIW_WINDOW* window);
/// Sends a control's own event to it: a field's Enter (ZEV_SELECT) and a control's focus gain and
/// loss (ZEV_CURRENT, ZEV_NOT_CURRENT).
void FieldEvent(UI_WINDOW_OBJECT* field, const UI_EVENT& event);

}  // namespace kit
