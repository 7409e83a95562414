#pragma once

// Widget classes of the kit's Qt side, for kit sources only.
#include "kit/KitNative.h"

#include <QGroupBox>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kit {

/// A widget that knows its kit object; Forget cuts it loose before the object goes.
class OwnedWidget {
  public:
    virtual ~OwnedWidget() = default;
    virtual void Forget() = 0;
};

/// The client area of a window, a pane or an owner-drawn object.
class ClientWidget : public QWidget, public OwnedWidget {
  public:
    void Forget() override { owner = nullptr; }
    ClientWidget(UI_WINDOW_OBJECT* owner, QWidget* parent);
    UI_WINDOW_OBJECT* owner;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    /// A pane that scrolls by keys turns them into its bars' scroll actions.
    void keyPressEvent(QKeyEvent* event) override;
    /// The wheel scrolls the window's docked scroll bars.
    void wheelEvent(QWheelEvent* event) override;
};

/// The outer widget of a top-level window or an MDI child: menu bar, tool bars, client.
class FrameWidget : public QWidget, public OwnedWidget {
  public:
    void Forget() override { owner = nullptr; }
    FrameWidget(UIW_WINDOW* owner, QWidget* parent);
    UIW_WINDOW* owner;
    QVBoxLayout* layout;
    /// Ctrl+F4: closes the MDI child that window is, or the current child of an MDI frame.
    static void CloseActiveChild(UIW_WINDOW* window);

  protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    /// Enter, Escape and F1 that no control took go to the window manager as dialog keys; Ctrl+F4
    /// closes the active MDI child.
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
};

/// A group box whose children the kit places.
class GroupWidget : public QGroupBox, public OwnedWidget {
  public:
    void Forget() override { owner = nullptr; }
    GroupWidget(UIW_WINDOW* owner, QWidget* parent);
    UIW_WINDOW* owner;

  protected:
    void resizeEvent(QResizeEvent* event) override;
};

/// An item of a list: text, highlight when current, a tick when checked.
class ItemWidget : public QWidget, public OwnedWidget {
  public:
    void Forget() override { owner = nullptr; }
    ItemWidget(UI_WINDOW_OBJECT* owner, QWidget* parent);
    UI_WINDOW_OBJECT* owner;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

/// A ring over the edge of a list while the keyboard focus is within it: the list's own frame is
/// a line too thin to tell the focus by its colour.
class FocusRing : public QWidget {
  public:
    explicit FocusRing(QWidget* parent);
    static constexpr int kRingWidth = 2;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

/// A vertical list: its items stacked in a scroll area.
class ListWidget : public QScrollArea, public OwnedWidget {
  public:
    void Forget() override { owner = nullptr; }
    ListWidget(UIW_WINDOW* owner, QWidget* parent);
    UIW_WINDOW* owner;
    QWidget* column;
    void Restack();
    /// True while the list or one of its items has the keyboard focus.
    bool HasFocusWithin() const;
    /// Shows the focus ring while the focus is within, so that a list reached by Tab shows it
    /// even with no item current, and frames the current item.
    void ShowFocus();

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    FocusRing* ring_ = nullptr;
};

/// A push button that frames its label while it has the keyboard focus, in its own text colour, so
/// that the frame shows on every palette (white on a selected blue button, black on a white one).
class PushButton : public QPushButton {
  public:
    using QPushButton::QPushButton;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

/// A bar of buttons in a row.
class ToolBarWidget : public QWidget, public OwnedWidget {
  public:
    void Forget() override { owner = nullptr; }
    ToolBarWidget(UIW_WINDOW* owner, QWidget* parent);
    UIW_WINDOW* owner;
    void Restack();
};

}  // namespace kit
