// The frame a window system puts around a top-level window: a modal dialog dressed without
// minimize and maximize buttons is a dialog with a close button only, and one that cannot use more
// room has a fixed size, so that no resize handle (a strip along its bottom edge) and no scroll bar
// shows.
#include "KitTestSupport.h"

#include <QScrollBar>
#include <QWidget>

#include <filesystem>

namespace {

using kittest::KitTest;

class KitWindowFrameTest : public KitTest {
  protected:
    static QWidget* Frame(UIW_WINDOW* window) {
        return static_cast<QWidget*>(window->NativeHandle())->window();
    }
};

// A modal dialog with a border and a title only (no system, minimize or maximize button): a
// prompt, a group of radio buttons and a column of push buttons.
UIW_WINDOW* MakeChoiceDialog() {
    auto* window = new UIW_WINDOW(0, 0, 60, 12, WOF_NO_FLAGS, WOAF_MODAL);
    *window + new UIW_BORDER + new UIW_TITLE("Choice");
    window->Add(new UIW_PROMPT(2, 0, 56, "Which one?"));
    auto* group = new UIW_GROUP(2, 1, 40, 6, "Type:");
    for (int i = 0; i < 4; ++i)
        group->Add(new UIW_BUTTON(1, i + 1, 36, "Type " + std::to_string(i), BTF_RADIO_BUTTON));
    window->Add(group);
    window->Add(new UIW_BUTTON(45, 1, 12, "Help", BTF_NO_TOGGLE));
    window->Add(new UIW_BUTTON(45, 3, 12, "YES", BTF_NO_TOGGLE));
    window->Add(new UIW_BUTTON(45, 5, 12, "NO", BTF_NO_TOGGLE));
    return window;
}

struct FrameCase {
    const char* name;
    int advancedFlags;
    bool systemButton;
    bool minimizeButton;
    bool maximizeButton;
    Qt::WindowType type;
    bool closeButton;
    bool fixedSize;
};

TEST_F(KitWindowFrameTest, WindowFlagsAndSizeFollowTheWindowsDressing) {
    const FrameCase cases[] = {
        {"a modal dialog without buttons", WOAF_MODAL, false, false, false, Qt::Dialog, true, true},
        {"a modal dialog with a system button", WOAF_MODAL, true, false, false, Qt::Dialog, true,
         true},
        {"a modal dialog with all three buttons", WOAF_MODAL, true, true, true, Qt::Dialog, true,
         false},
        {"a plain window without buttons", WOAF_NO_FLAGS, false, false, false, Qt::Window, false,
         false},
        {"a plain window with all three buttons", WOAF_NO_FLAGS, true, true, true, Qt::Window, true,
         false},
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto* window = new UIW_WINDOW(2, 2, 40, 8, WOF_NO_FLAGS, c.advancedFlags);
        *window + new UIW_BORDER + new UIW_TITLE("Frame");
        if (c.systemButton) window->Add(new UIW_SYSTEM_BUTTON);
        if (c.minimizeButton) window->Add(new UIW_MINIMIZE_BUTTON);
        if (c.maximizeButton) window->Add(new UIW_MAXIMIZE_BUTTON);
        window->Add(new UIW_BUTTON(2, 2, 10, "OK", BTF_NO_TOGGLE));
        windows().Add(window);
        driver.RunUntilIdle();
        QWidget* frame = Frame(window);
        Qt::WindowFlags flags = frame->windowFlags();
        EXPECT_EQ(flags & Qt::WindowType_Mask, c.type);
        EXPECT_EQ((flags & Qt::WindowMinimizeButtonHint) != 0, c.minimizeButton);
        EXPECT_EQ((flags & Qt::WindowMaximizeButtonHint) != 0, c.maximizeButton);
        EXPECT_EQ((flags & Qt::WindowCloseButtonHint) != 0, c.closeButton);
        EXPECT_TRUE(flags & Qt::WindowTitleHint);
        EXPECT_EQ(frame->minimumSize() == frame->maximumSize(), c.fixedSize);
        windows().Subtract(window);
        delete window;
        driver.RunUntilIdle();
    }
}

TEST_F(KitWindowFrameTest, ModalDialogShowsNoScrollBarAndCannotBeResized) {
    UIW_WINDOW* window = MakeChoiceDialog();
    windows().Add(window);
    driver.RunUntilIdle();
    QWidget* frame = Frame(window);
    for (QScrollBar* bar : frame->findChildren<QScrollBar*>())
        EXPECT_FALSE(bar->isVisible()) << bar->x() << "," << bar->y();
    EXPECT_EQ(frame->minimumSize(), frame->size());
    EXPECT_EQ(frame->maximumSize(), frame->size());
    EXPECT_EQ(frame->windowFlags() & Qt::WindowType_Mask, Qt::Dialog);
    EXPECT_FALSE(frame->windowFlags() &
                 (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));

    std::filesystem::path dir = std::filesystem::path(TAVRIX_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(dir);
    std::filesystem::path png = dir / "kit_modal_dialog.png";
    std::filesystem::remove(png);
    ASSERT_TRUE(kit::TestDriver::Screenshot(window, png.string()));
}

}  // namespace
