#pragma once

#include "kit/UI_WINDOW_OBJECT.h"

#include <string>
#include <vector>

/// A window: a top-level window, a modal dialog, the MDI frame or an MDI child, a page or a pane.
/// Children are kept in the order added; the window owns and deletes them.
class UIW_WINDOW : public UI_WINDOW_OBJECT {
  public:
    /// The kit's Qt side of this class (kit sources only).
    const kit::WidgetAdapter& NativeAdapter() const override;
    /// A window at (left, top), width x height in cells (mini-cells with WOF_MINICELL, pixels with
    /// WOF_PIXEL).
    UIW_WINDOW(int left, int top, int width, int height, int woFlags = WOF_NO_FLAGS,
               int woAdvancedFlags = WOAF_NO_FLAGS, int helpContext = 0);
    ~UIW_WINDOW() override;

    /// Default handling: close, MDI close, maximise, restore, redisplay, current; commands go to
    /// the current child.
    EVENT_TYPE Event(const UI_EVENT& event) override;
    /// Adds find by name, flags changed (with re-creation), scroll bars and the client region.
    void* Information(int request, void* data = nullptr) override;

    /// Adds a child (the window takes ownership); answers the child. MDI children of an MDI frame
    /// become current.
    virtual UI_WINDOW_OBJECT* Add(UI_WINDOW_OBJECT* object);
    /// Removes a child without deleting it (ownership goes back to the caller); answers the child
    /// or null.
    virtual UI_WINDOW_OBJECT* Subtract(UI_WINDOW_OBJECT* object);
    /// Adds a child; answers the window for chaining.
    UIW_WINDOW& operator+(UI_WINDOW_OBJECT* object);
    /// Subtracts a child; answers the window for chaining.
    UIW_WINDOW& operator-(UI_WINDOW_OBJECT* object);
    /// Removes and deletes every child; a child still inside a call is deleted when that call has
    /// returned.
    virtual void Destroy();

    /// The object itself or the first descendant with that string id; null when none.
    UI_WINDOW_OBJECT* Get(const std::string& stringID);
    /// The object itself or the first descendant with that number id; null when none.
    UI_WINDOW_OBJECT* Get(int numberID);
    /// The children in the order added.
    const std::vector<UI_WINDOW_OBJECT*>& Children() const { return children_; }
    /// The current child (the active MDI child, the focused control), null when none.
    UI_WINDOW_OBJECT* Current() const { return current_; }
    /// Makes a child current (an MDI child is activated); the old current gets ZEV_NOT_CURRENT.
    void SetCurrent(UI_WINDOW_OBJECT* child);
    /// Shows an MDI child over its siblings without making it current: the current child keeps
    /// the keys and the commands. Nothing for a child that is no MDI child of this window.
    void ShowInFront(UI_WINDOW_OBJECT* child);

    /// The window's title text (its UIW_TITLE), "" when it has none.
    std::string Text() const override;
    /// Sets the title text.
    void SetText(const std::string& text) override;
    /// True while the window is minimised.
    bool IsMinimized() const { return (woStatus & WOS_MINIMIZED) != 0; }
    /// True for an MDI frame (a window with WOAF_MDI_OBJECT attached to the window manager).
    bool IsMdiFrame() const;
    /// Enables or greys an entry of the window's system menu (SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE,
    /// SC_MOVE, SC_CLOSE, SC_RESTORE).
    void EnableSystemMenuItem(int scCommand, bool enabled);
    /// True when that system menu entry is enabled.
    bool IsSystemMenuItemEnabled(int scCommand) const;
    /// Names the button that Enter presses while no push button has the focus (a descendant; null
    /// for none).
    void SetDefaultButton(UI_WINDOW_OBJECT* button) { defaultButton_ = button; }
    /// Names the button that Escape presses (a descendant; null: Escape closes a modal window).
    void SetCancelButton(UI_WINDOW_OBJECT* button) { cancelButton_ = button; }
    UI_WINDOW_OBJECT* DefaultButton() const { return defaultButton_; }
    UI_WINDOW_OBJECT* CancelButton() const { return cancelButton_; }

  protected:
    friend class kit::Internals;
    std::vector<UI_WINDOW_OBJECT*> children_;
    UI_WINDOW_OBJECT* current_ = nullptr;
    /// MDI children in the order they were last current, the most recent last.
    std::vector<UI_WINDOW_OBJECT*> activationHistory_;
    int systemMenuDisabled_ = 0;
    UI_WINDOW_OBJECT* defaultButton_ = nullptr;
    UI_WINDOW_OBJECT* cancelButton_ = nullptr;
};
