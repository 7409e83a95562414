#pragma once

// The kit's Qt side, for kit sources only.
#include "kit/UIW_WINDOW.h"
#include "kit/UI_WINDOW_OBJECT.h"
#include "platform/DeviceContext.h"

#include <QAction>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

class UIW_TABLE;
class UIW_SCROLL_BAR;
class UIW_NOTEBOOK;
class UIW_REAL;

namespace kit {

/// Text of the system (Windows ANSI, taken as Latin-1) to Qt and back.
QString ToQt(const std::string& text);
std::string FromQt(const QString& text);
/// A label with the hotkey mark "~" or "&" as Qt's "&" ("&&" stays a literal "&").
QString LabelToQt(const std::string& text);
/// The Qt colour of a kit colour index.
QColor KitColour(int index);

/// The native side of one kit object.
class ObjectNative {
  public:
    /// The object's own widget (for an MDI child the widget inside the sub-window).
    QPointer<QWidget> widget;
    /// Where children are placed (windows, groups, lists), else null.
    QPointer<QWidget> client;
    QPointer<QMdiArea> mdiArea;
    QPointer<QMdiSubWindow> subWindow;
    QPointer<QMenuBar> menuBar;
    QPointer<QWidget> toolArea;
    QPointer<QAction> action;
    QPointer<QMenu> menu;
    /// Owner drawing: the picture that DrawItem and BeginDrawing paint.
    std::unique_ptr<QImage> backing;
    std::unique_ptr<platform::DeviceContext> drawing;
    bool inPaint = false;
    bool needsDraw = true;
    bool topLevel = false;
};

/// The kit's privileged operations over its objects.
class Internals {
  public:
    static void SetParent(UI_WINDOW_OBJECT* object, UIW_WINDOW* parent) {
        object->parent_ = parent;
    }
    static ObjectNative* Native(const UI_WINDOW_OBJECT* object) { return object->native_; }
    static void SetNative(UI_WINDOW_OBJECT* object, ObjectNative* native) {
        object->native_ = native;
    }
    static QWidget* Widget(const UI_WINDOW_OBJECT* object);
    static UI_WINDOW_OBJECT* ObjectOf(const QObject* widget);

    /// Builds the native window of a top-level window and shows it.
    static void CreateTopLevel(UIW_WINDOW* window);
    /// Builds the native side of an object whose parent has one.
    static void CreateChild(UI_WINDOW_OBJECT* object);
    /// Removes the native side of an object and its children; with notify a window first gets
    /// ZEV_DEINITIALIZE and a raw WM_DESTROY.
    static void DestroyNative(UI_WINDOW_OBJECT* object, bool notify);
    /// Destroys and builds again the native window of a window (flags changed).
    static void Recreate(UIW_WINDOW* window);
    /// Puts an MDI child's window over its siblings, leaving the active child as it is.
    static void RaiseMdiChild(UI_WINDOW_OBJECT* child);
    /// Shows an object's state (flags, text, palette, font, image, selection) on its widget.
    static void Sync(UI_WINDOW_OBJECT* object);
    /// Sync of an object and all its descendants.
    static void SyncTree(UI_WINDOW_OBJECT* object);
    /// Places the children of a window inside its client area.
    static void Layout(UIW_WINDOW* window);
    /// The object's rectangle in pixels in its parent's client area.
    static QRect PixelRect(const UI_WINDOW_OBJECT* object);
    /// Size of the client area of a window in pixels.
    static QSize ClientSize(const UIW_WINDOW* window);
    static bool IsWindowLevel(const UI_WINDOW_OBJECT* object);
    static bool IsMdiChild(const UI_WINDOW_OBJECT* object);
    static UIW_WINDOW* MdiFrameOf(UI_WINDOW_OBJECT* object);

    /// Sends an event to an object's handler, keeping deferred deletion away from the call.
    static EVENT_TYPE Dispatch(UI_WINDOW_OBJECT* target, const UI_EVENT& event);
    /// Deletes an object once no kit call is running (at the next outermost Get).
    static void DeferDelete(UI_WINDOW_OBJECT* object);
    /// Deletes the objects waiting for it when no dispatch is running; answers how many.
    static int CollectGarbage(bool force = false);
    static int DispatchDepth();
    /// Forgets an object that is being deleted: its parent, the window manager and the deletion
    /// list drop it.
    static void Detach(UI_WINDOW_OBJECT* object);
    /// Closes a window: a top-level one through the window manager, an MDI child through its frame.
    static void CloseWindow(UIW_WINDOW* window);
    /// The user asked a native window to close.
    static void UserClose(UIW_WINDOW* window);
    /// A native window became active.
    static void Activated(UI_WINDOW_OBJECT* window);
    /// Current-child bookkeeping: makes child current in its parent, sending ZEV_NOT_CURRENT /
    /// ZEV_CURRENT.
    static void MakeCurrent(UI_WINDOW_OBJECT* child, bool notify);
    /// The keyboard focus went into a container (a page, panel, group, tool bar or list): it and
    /// the containers above it become current in their parents up to their window, so that the
    /// chain of current children leads from the window to the control with the focus.
    static void FocusChain(UIW_WINDOW* container);
    /// A control added to a window that is already shown joins the end of the window's Tab order:
    /// the order is laid again after the kit's order of children, depth first.
    static void FollowTabOrder(UI_WINDOW_OBJECT* added);
    /// Paints an owner-drawn object through DrawItem into its picture.
    static void DrawOwner(UI_WINDOW_OBJECT* object);
    /// Applies palette and font to a widget.
    static void ApplyLook(UI_WINDOW_OBJECT* object, QWidget* widget);

    /// While set, state changes of fields stay in the kit objects (tables paint their cells this
    /// way).
    static bool syncSuppressed;
    /// While set, activation changes send no ZEV_CURRENT (during re-creation).
    static bool activationSuppressed;
    /// Set by a scroll bar's base handler when a mouse press must not scroll.
    static bool swallowPress;
    /// When set, every top-level window the kit shows adds a line: its title and its prompts'
    /// texts,
    /// "|"-separated, with "exposed" or "not exposed" first (the window system showed it before its
    /// first paint).
    static std::vector<std::string>* shownLog;

    static void NotebookPage(UIW_NOTEBOOK* notebook, int index);
    /// Table support.
    static void TableChanged(UIW_TABLE* table);
    static void ScrollBarChanged(UIW_SCROLL_BAR* bar);
    /// Gives a table's scroll (ZEV_SCROLL_VERTICAL or ZEV_SCROLL_HORIZONTAL, position in pixels) to
    /// the table, then to its parent window.
    static void ReportTableScroll(UIW_TABLE* table, EVENT_TYPE type, int position);
    /// A field of a table's record object was confirmed (ZEV_SELECT) or left (ZEV_NOT_CURRENT): the
    /// record object hears it for the current record. Nothing for other fields.
    static void TellRecordOfField(UI_WINDOW_OBJECT* field, EVENT_TYPE type);
    static void ScrollAction(UIW_SCROLL_BAR* bar, int scrollCode);
};

}  // namespace kit

namespace kit {
/// The picture of a storage image, null when there is none.
QPixmap StoragePixmap(const std::string& name);
/// Builds the widget of a table inside its parent's container.
QWidget* BuildTableWidget(UIW_TABLE* table, QWidget* container);
/// Cuts a table widget from its table before the table goes.
void OrphanTableWidget(QWidget* widget);
/// Builds the widget of a table's scroll bar or record object.
void BuildTablePart(UIW_TABLE* table, UI_WINDOW_OBJECT* part);
/// Builds a widget for an object inside container; null for objects without one.
QWidget* BuildControl(UI_WINDOW_OBJECT* object, QWidget* container);
/// Marks a widget as the native side of an object and watches its focus and mouse.
void Attach(UI_WINDOW_OBJECT* object, QWidget* widget);
/// Takes a field's typed text into the object (a number field may refuse it and keep it); false
/// when the object has no line of its own.
bool CommitField(UI_WINDOW_OBJECT* object);
/// Answers the image requests of an object that shows a picture from storage (a button, an icon):
/// INFO_GET_IMAGE gives its name, INFO_SET_IMAGE shows the named picture (null for none) and
/// answers the object; any other request gets UI_WINDOW_OBJECT's answer.
template <typename Pictured>
void* ImageInformation(Pictured* object, std::string* imageName, int request, void* data) {
    switch (request) {
        case INFO_GET_IMAGE:
            return imageName;
        case INFO_SET_IMAGE:
            object->SetImage(data != nullptr ? std::string(static_cast<const char*>(data))
                                             : std::string());
            return object;
        default:
            return object->UI_WINDOW_OBJECT::Information(request, data);
    }
}

}  // namespace kit
