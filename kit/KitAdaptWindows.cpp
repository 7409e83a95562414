// The adapters of the kit's windows: plain windows and panes, groups, lists, notebooks, tool bars,
// menus and tables.
#include "kit/KitAdapter.h"
#include "kit/KitWidgets.h"

#include "kit/UIW_GROUP.h"
#include "kit/UIW_ICON.h"
#include "kit/UIW_NOTEBOOK.h"
#include "kit/UIW_POP_UP_MENU.h"
#include "kit/UIW_PULL_DOWN_MENU.h"
#include "kit/UIW_SCROLL_BAR.h"
#include "kit/UIW_TABLE.h"
#include "kit/UIW_TOOL_BAR.h"
#include "kit/UIW_VT_LIST.h"
#include "kit/UI_DISPLAY.h"
#include "kit/UI_GEOMETRY_MANAGER.h"

#include <QTabWidget>

#include <algorithm>

namespace kit {

namespace {

// Thickness in pixels of a docked bar; Layout takes it off the client's right edge for a vertical
// bar and off the bottom for a horizontal one before placing the children.
constexpr int kScrollBarThickness = 16;

// Cell height from the kit's display, or 20 pixels when no display is set; it becomes a vertical
// bar's line step.
int CellHeight() {
    return UI_WINDOW_OBJECT::display != nullptr ? UI_WINDOW_OBJECT::display->cellHeight : 20;
}
// Cell width from the kit's display, or 8 pixels when no display is set; it becomes a horizontal
// bar's line step.
int CellWidth() {
    return UI_WINDOW_OBJECT::display != nullptr ? UI_WINDOW_OBJECT::display->cellWidth : 8;
}

// ---- plain windows and panes: a client widget; scroll bars docked on the edges

class WindowAdapter : public WidgetAdapter {
  public:
    // A plain window's widget is a ClientWidget, and ClientOf answers that same widget, so its
    // children are built straight into it.
    QWidget* Build(UI_WINDOW_OBJECT* object, QWidget* container) const override {
        return new ClientWidget(object, container);
    }

    QWidget* ClientOf(QWidget* widget) const override { return widget; }

    // Only a window with an MDI area adopts anything: MDI children become sub-windows and scroll
    // bars are taken without a widget. Answering false sends the child on to its own Create, which
    // is what happens for every child when there is no MDI area.
    bool Adopt(UIW_WINDOW* parent, UI_WINDOW_OBJECT* child) const override {
        ObjectNative* pn = Internals::Native(parent);
        if (!pn->mdiArea) return false;
        if (Internals::IsMdiChild(child)) CreateMdiChild(parent, static_cast<UIW_WINDOW*>(child));
        // The MDI area scrolls by itself; the frame's own scroll bars have nothing to show.
        return Internals::IsMdiChild(child) || dynamic_cast<UIW_SCROLL_BAR*>(child) != nullptr;
    }

    // The title comes from the window's text. The icon is the image of a child icon flagged
    // ICF_MINIMIZE_OBJECT, and the last such child wins when there are several. The MDI sub-window
    // is used when there is one, else the window's widget; with neither, nothing is set.
    void ShowFrame(UI_WINDOW_OBJECT* object, ObjectNative* n) const override {
        auto* window = static_cast<UIW_WINDOW*>(object);
        QPixmap icon;
        for (UI_WINDOW_OBJECT* child : window->Children()) {
            if (auto* i = dynamic_cast<UIW_ICON*>(child);
                i != nullptr && (i->icFlags & ICF_MINIMIZE_OBJECT) != 0) {
                icon = StoragePixmap(i->ImageName());
            }
        }
        QWidget* outer =
            n->subWindow ? static_cast<QWidget*>(n->subWindow.data()) : n->widget.data();
        if (outer == nullptr) return;
        outer->setWindowTitle(ToQt(window->Text()));
        if (!icon.isNull()) outer->setWindowIcon(QIcon(icon));
    }

    // Windows with an MDI area are skipped. Otherwise each docked bar takes its thickness off the
    // client: a 400x300 client with both bars leaves 384x284 for the children, with the vertical
    // bar at x 384 and the horizontal one at y 284.
    void Layout(UIW_WINDOW* window) const override {
        ObjectNative* n = Internals::Native(window);
        if (n->mdiArea) return;
        QSize size = n->client->size();
        int right = size.width();
        int bottom = size.height();
        DockedBars bars = DockedBarsOf(window);
        if (bars.vertical != nullptr) right -= kScrollBarThickness;
        if (bars.horizontal != nullptr) bottom -= kScrollBarThickness;
        // A bar the kit runs moves the children by its position; its range is their extent.
        QPoint offset(RunBar(window, bars.horizontal, right, false),
                      RunBar(window, bars.vertical, bottom, true));
        for (UI_WINDOW_OBJECT* child : window->Children()) {
            QWidget* w = Internals::Widget(child);
            // Children without a widget are not placed here, and neither are MDI children, which
            // live in the MDI area.
            if (w == nullptr || Internals::IsMdiChild(child)) continue;
            if (child == bars.vertical) {
                w->setGeometry(right, 0, kScrollBarThickness, bottom);
            } else if (child == bars.horizontal) {
                w->setGeometry(0, bottom, right, kScrollBarThickness);
            } else if (child == bars.corner) {
                w->setGeometry(right, bottom, kScrollBarThickness, kScrollBarThickness);
                // The corner piece fills the square where the two bars meet, so it shows only when
                // both bars are present.
                w->setVisible(bars.vertical != nullptr && bars.horizontal != nullptr);
            } else if (dynamic_cast<UIW_NOTEBOOK*>(child) != nullptr) {
                // A notebook fills the whole area beside the bars and ignores the scroll offset.
                w->setGeometry(0, 0, right, bottom);
            } else {
                // Other children keep their kit rectangle, shifted up and left by the bars'
                // positions: with a vertical position of 50, a child at y 60 is drawn at y 10.
                w->setGeometry(Internals::PixelRect(child).translated(-offset));
            }
        }
        // The bars lie over the children, as a frame's bars lie outside its client area.
        for (UIW_SCROLL_BAR* bar : {bars.vertical, bars.horizontal, bars.corner}) {
            if (QWidget* w = bar != nullptr ? Internals::Widget(bar) : nullptr) w->raise();
        }
        // Geometry managers run last, once every child has its place, and get the width and height
        // left beside the bars.
        for (UI_WINDOW_OBJECT* child : window->Children()) {
            if (auto* manager = dynamic_cast<UI_GEOMETRY_MANAGER*>(child))
                manager->Apply(right, bottom);
        }
    }

  private:
    // Sets the range of a bar the kit runs from the children's extent and answers its position in
    // pixels; 0 for no bar or one its window runs.
    static int RunBar(UIW_WINDOW* window, UIW_SCROLL_BAR* bar, int shown, bool vertical) {
        // A missing bar, or one its window runs, gives offset 0 and its scroll information is left
        // untouched.
        if (bar == nullptr || !KitRunsBar(bar)) return 0;
        int extent = 0;
        for (UI_WINDOW_OBJECT* child : window->Children()) {
            if (dynamic_cast<UIW_SCROLL_BAR*>(child) != nullptr ||
                Internals::Widget(child) == nullptr)
                continue;
            QRect r = Internals::PixelRect(child);
            // The extent is the farthest edge of any child that has a widget and is not a bar;
            // QRect's right() and bottom() are one less than the edge, hence the +1.
            extent = std::max(extent, vertical ? r.bottom() + 1 : r.right() + 1);
        }
        UI_SCROLL_INFORMATION& s = bar->scroll;
        s.minimum = 0;
        // The maximum is how far the children reach past the shown size: children reaching 700 in
        // a 284-pixel area give 416. It is 0 when they fit, and the clamp keeps it in int16 range.
        s.maximum = static_cast<std::int16_t>(std::clamp(extent - shown, 0, 32767));
        s.showing = static_cast<std::int16_t>(std::clamp(shown, 1, 32767));
        s.delta = static_cast<std::int16_t>(std::max(1, vertical ? CellHeight() : CellWidth()));
        // The old position is pulled into the new range, so a shrinking extent scrolls the view
        // back.
        s.current = std::clamp(s.current, s.minimum, s.maximum);
        // The new range reaches the bar's widget before its position is used as the children's
        // offset.
        Internals::Sync(bar);
        return s.current;
    }
};

// ---- groups: a framed box with a title over its children

class GroupAdapter : public WindowAdapter {
  public:
    // The group's widget is a GroupWidget, which the inherited ClientOf also uses as the client.
    QWidget* Build(UI_WINDOW_OBJECT* object, QWidget* container) const override {
        return new GroupWidget(static_cast<UIW_WINDOW*>(object), container);
    }

    void Show(UI_WINDOW_OBJECT* object, QWidget* w) const override {
        // The title is set from the object's text through PlainLabel.
        static_cast<QGroupBox*>(w)->setTitle(PlainLabel(object->Text()));
    }
};

// ---- vertical lists: the items stacked in a scroll area that scrolls by itself

class ListAdapter : public WindowAdapter {
  public:
    QWidget* Build(UI_WINDOW_OBJECT* object, QWidget* container) const override {
        return new ListWidget(static_cast<UIW_WINDOW*>(object), container);
    }

    // Children go into the list's column widget, not into the scroll area itself.
    QWidget* ClientOf(QWidget* widget) const override {
        return static_cast<ListWidget*>(widget)->column;
    }

    // Only scroll bars are adopted, and they get no widget because the scroll area scrolls by
    // itself; every other child goes on to its own Create.
    bool Adopt(UIW_WINDOW*, UI_WINDOW_OBJECT* child) const override {
        return dynamic_cast<UIW_SCROLL_BAR*>(child) != nullptr;
    }

    // Called after a child is created, so each new item joins the stack.
    void ChildrenChanged(UIW_WINDOW* parent) const override {
        if (auto* list = dynamic_cast<ListWidget*>(Internals::Widget(parent))) list->Restack();
    }

    // Restacks the items, then repaints every direct child of the column.
    void Show(UI_WINDOW_OBJECT*, QWidget* w) const override {
        auto* list = dynamic_cast<ListWidget*>(w);
        if (list == nullptr) return;
        list->Restack();
        for (QWidget* item :
             list->column->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            item->update();
    }

    // Layout only syncs the window; the column's stacking takes the place of WindowAdapter's
    // placing.
    void Layout(UIW_WINDOW* window) const override { Internals::Sync(window); }
};

// ---- notebooks: a tab per page

class NotebookAdapter : public WindowAdapter {
  public:
    QWidget* Build(UI_WINDOW_OBJECT* object, QWidget* container) const override {
        auto* notebook = static_cast<UIW_NOTEBOOK*>(object);
        auto* tabs = new QTabWidget(container);
        // Each tab change is reported to the kit with the new page index.
        QObject::connect(tabs, &QTabWidget::currentChanged,
                         [notebook](int index) { Internals::NotebookPage(notebook, index); });
        return tabs;
    }

    // Nothing is adopted when the notebook's widget is not a QTabWidget. A child that is not a
    // window is taken without a widget. Each window child becomes a tab, in adoption order, with
    // its own native record, and its children are built, synced and laid out right away.
    bool Adopt(UIW_WINDOW* parent, UI_WINDOW_OBJECT* child) const override {
        auto* tabs = qobject_cast<QTabWidget*>(Internals::Widget(parent));
        if (tabs == nullptr) return false;
        auto* page = dynamic_cast<UIW_WINDOW*>(child);
        if (page == nullptr) return true;
        auto* n = new ObjectNative;
        Internals::SetNative(page, n);
        // Made without a parent; addTab reparents it into the tab widget.
        auto* w = new ClientWidget(page, nullptr);
        n->widget = w;
        n->client = w;
        Attach(page, w);
        tabs->addTab(w, ToQt(page->Text()));
        BuildChildren(page);
        Internals::SyncTree(page);
        Internals::Layout(page);
        return true;
    }

    // Titles are refreshed only for indexes that exist both in the notebook and in the tab widget.
    void Show(UI_WINDOW_OBJECT* object, QWidget* w) const override {
        auto* notebook = static_cast<UIW_NOTEBOOK*>(object);
        auto* tabs = static_cast<QTabWidget*>(w);
        for (int i = 0; i < notebook->PageCount() && i < tabs->count(); ++i) {
            tabs->setTabText(i, PlainLabel(notebook->Page(i)->Text()));
        }
    }

    void Layout(UIW_WINDOW* window) const override { Internals::Sync(window); }
};

// ---- tool bars: a row of buttons under the frame's menu bar (a pane elsewhere)

class ToolBarAdapter : public WindowAdapter {
  public:
    // Inside a frame, the bar's ToolBarWidget is inserted into the frame's layout just below the
    // menu bar, or at the top when there is none. Under any other parent it is built as an
    // ordinary control, a ClientWidget from WindowAdapter.
    void Create(UI_WINDOW_OBJECT* object, UIW_WINDOW* parent) const override {
        ObjectNative* pn = Internals::Native(parent);
        auto* frame = dynamic_cast<FrameWidget*>(pn->widget.data());
        if (frame == nullptr) {
            CreateControl(object, parent);
            return;
        }
        auto* bar = static_cast<UIW_TOOL_BAR*>(object);
        auto* n = new ObjectNative;
        Internals::SetNative(bar, n);
        auto* w = new ToolBarWidget(bar, frame);
        n->widget = w;
        n->client = w;
        n->toolArea = w;
        Attach(bar, w);
        frame->layout->insertWidget(pn->menuBar ? 1 : 0, w);
        BuildChildren(bar);
        // Restacked only after the children are built, so their buttons fall into the row.
        w->Restack();
        Internals::SyncTree(bar);
    }

    void Show(UI_WINDOW_OBJECT*, QWidget* w) const override {
        if (auto* bar = dynamic_cast<ToolBarWidget*>(w)) bar->Restack();
    }

    void Layout(UIW_WINDOW* window) const override { Internals::Sync(window); }
};

// ---- menus: the frame's menu bar, its items and their pop-up items as actions

// An entry of a menu bar or a menu: a sub-menu when the item has items, else an action that selects
// it.
template <typename Owner>
void AddMenuEntry(UI_WINDOW_OBJECT* item, const std::vector<UI_WINDOW_OBJECT*>& children,
                  ObjectNative* n, Owner* owner) {
    // The sub-menu is stored before its items are created, because PopUpItemAdapter::Create looks
    // for the parent's menu. Its menuAction is kept so Sync can enable and rename the entry.
    if (!children.empty()) {
        QMenu* menu = owner->addMenu(LabelToQt(item->Text()));
        n->menu = menu;
        n->action = menu->menuAction();
        for (UI_WINDOW_OBJECT* child : children) Internals::CreateChild(child);
        return;
    }
    QAction* action = owner->addAction(LabelToQt(item->Text()));
    n->action = action;
    // Choosing the action sends ZEV_SELECT to the item.
    QObject::connect(action, &QAction::triggered,
                     [item] { Internals::Dispatch(item, UI_EVENT(ZEV_SELECT)); });
}

class PullDownMenuAdapter : public WindowAdapter {
  public:
    // In a frame, the bar goes at the top of the frame's layout. Otherwise it is only parented to
    // the parent's widget and gets no place in a layout. menuBar is set before the items are
    // created because PullDownItemAdapter::Create reads it.
    void Create(UI_WINDOW_OBJECT* object, UIW_WINDOW* parent) const override {
        ObjectNative* pn = Internals::Native(parent);
        auto* frame = dynamic_cast<FrameWidget*>(pn->widget.data());
        auto* n = new ObjectNative;
        Internals::SetNative(object, n);
        auto* bar =
            new QMenuBar(frame != nullptr ? static_cast<QWidget*>(frame) : pn->widget.data());
        n->menuBar = bar;
        n->widget = bar;
        Attach(object, bar);
        if (frame != nullptr) frame->layout->insertWidget(0, bar);
        for (UI_WINDOW_OBJECT* child : static_cast<UIW_WINDOW*>(object)->Children())
            Internals::CreateChild(child);
    }
};

class PullDownItemAdapter : public WindowAdapter {
  public:
    // With no menu bar in the parent, the item gets no native record and stays unbuilt. Once the
    // action exists, Sync goes through ShowAction.
    void Create(UI_WINDOW_OBJECT* object, UIW_WINDOW* parent) const override {
        QMenuBar* bar = Internals::Native(parent)->menuBar.data();
        if (bar == nullptr) return;
        auto* n = new ObjectNative;
        Internals::SetNative(object, n);
        AddMenuEntry(object, static_cast<UIW_WINDOW*>(object)->Children(), n, bar);
        Internals::Sync(object);
    }

    void ShowAction(UI_WINDOW_OBJECT* object, QAction* action) const override {
        action->setText(LabelToQt(object->Text()));
    }
};

class PopUpItemAdapter : public WindowAdapter {
  public:
    // A parent without a menu leaves the item unbuilt. A separator becomes a separator action; any
    // other item is added as an entry.
    void Create(UI_WINDOW_OBJECT* object, UIW_WINDOW* parent) const override {
        QMenu* parentMenu = Internals::Native(parent)->menu.data();
        if (parentMenu == nullptr) return;
        auto* item = static_cast<UIW_POP_UP_ITEM*>(object);
        auto* n = new ObjectNative;
        Internals::SetNative(object, n);
        if (item->IsSeparator()) {
            n->action = parentMenu->addSeparator();
        } else {
            AddMenuEntry(object, item->Children(), n, parentMenu);
        }
        Internals::Sync(object);
    }

    // A separator keeps its empty text. The check mark comes from MNIF_CHECK_MARK and the checked
    // state from WOS_SELECTED.
    void ShowAction(UI_WINDOW_OBJECT* object, QAction* action) const override {
        auto* item = static_cast<UIW_POP_UP_ITEM*>(object);
        if (!item->IsSeparator()) action->setText(LabelToQt(item->Text()));
        action->setCheckable((item->mniFlags & MNIF_CHECK_MARK) != 0);
        action->setChecked((item->woStatus & WOS_SELECTED) != 0);
    }
};

// ---- tables: one widget paints the records; its scroll bars, headers and record object are its
// parts

class TableAdapter : public WindowAdapter {
  public:
    QWidget* Build(UI_WINDOW_OBJECT* object, QWidget* container) const override {
        return BuildTableWidget(static_cast<UIW_TABLE*>(object), container);
    }

    // A table has no client: its parts are not built as child widgets of it.
    QWidget* ClientOf(QWidget*) const override { return nullptr; }

    // Every child is adopted as a part of the table, so none reaches its own Create.
    bool Adopt(UIW_WINDOW* parent, UI_WINDOW_OBJECT* child) const override {
        BuildTablePart(static_cast<UIW_TABLE*>(parent), child);
        return true;
    }

    // Show and Layout both just tell the table to refresh through TableChanged.
    void Show(UI_WINDOW_OBJECT* object, QWidget*) const override {
        Internals::TableChanged(static_cast<UIW_TABLE*>(object));
    }

    void Layout(UIW_WINDOW* window) const override {
        Internals::TableChanged(static_cast<UIW_TABLE*>(window));
    }
};

// One shared constant instance per kind of window; the adapters have no fields, so every object of
// a class can use the same one.
const WindowAdapter kWindow;
const GroupAdapter kGroup;
const ListAdapter kList;
const NotebookAdapter kNotebook;
const ToolBarAdapter kToolBar;
const PullDownMenuAdapter kPullDownMenu;
const PullDownItemAdapter kPullDownItem;
const PopUpItemAdapter kPopUpItem;
const TableAdapter kTable;

}  // namespace
}  // namespace kit

// Each window class answers its shared adapter from the table above.
const kit::WidgetAdapter& UIW_WINDOW::NativeAdapter() const {
    return kit::kWindow;
}
const kit::WidgetAdapter& UIW_GROUP::NativeAdapter() const {
    return kit::kGroup;
}
const kit::WidgetAdapter& UIW_VT_LIST::NativeAdapter() const {
    return kit::kList;
}
const kit::WidgetAdapter& UIW_NOTEBOOK::NativeAdapter() const {
    return kit::kNotebook;
}
const kit::WidgetAdapter& UIW_TOOL_BAR::NativeAdapter() const {
    return kit::kToolBar;
}
const kit::WidgetAdapter& UIW_PULL_DOWN_MENU::NativeAdapter() const {
    return kit::kPullDownMenu;
}
const kit::WidgetAdapter& UIW_PULL_DOWN_ITEM::NativeAdapter() const {
    return kit::kPullDownItem;
}
const kit::WidgetAdapter& UIW_POP_UP_ITEM::NativeAdapter() const {
    return kit::kPopUpItem;
}
const kit::WidgetAdapter& UIW_TABLE::NativeAdapter() const {
    return kit::kTable;
}
