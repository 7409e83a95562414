// The graph window and its axis dialog, headless through the kit's test driver.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "graphics/GraphWindow.h"
#include "graphics/GraphicsShell.h"
#include "kit/Kit.h"
#include "kit/TestDriver.h"
#include "model/Commands.h"
#include "platform/PrintAbortDialog.h"
#include "platform/PrintDialog.h"
#include "tests/graphics/Pictures.h"
#include "tests/kit/KitTestSupport.h"
#include "tests/support/ScratchDirectory.h"
#include "widgets/WindowSlots.h"

namespace {

using graphicstest::PicturePath;

// The plot-data file of a titration: 50 points of two series, automatic limits.
void WriteTitrationFile(const std::filesystem::path& path) {
    std::ofstream out(path);
    out << "50 2\n9999 0 0 0\nTitration\nT:Na(+)\n% Total Concentration\n2: HCO3\n1: CO3\n";
    for (int i = 0; i < 50; ++i) {
        const double f = 100 / (1 + std::exp(-(i - 25) / 4.0));
        char row[96];
        std::snprintf(row, sizeof row, "%.6e %.6e %.6e\n", i * 1e-4, 100 - f, f);
        out << row;
    }
}

class GraphWindowTest : public kittest::KitTest {
  protected:
    // The buttons' pictures, so that they are as tall as on the screen.
    void SetUp() override {
        kittest::KitTest::SetUp();
        images_.Open(TAVRIX_BINARY_DIR "/storage-seed/tvx1.dat");
        previousImages_ = gDefaultStorage;
        gDefaultStorage = &images_;
    }
    /// A titration's graph in the display unit unitsIndex (3 "% Total"), read from its file.
    GraphWindow* Open(int unitsIndex = 3) {
        const std::filesystem::path file = scratch_.path() / "plot.xxx";
        WriteTitrationFile(file);
        PlotData data;
        std::string error;
        EXPECT_TRUE(GraphWindow::ReadPlotData(file.string(), kXYPlot, unitsIndex, kTitrationRun,
                                              data, &error))
            << error;
        EXPECT_FALSE(std::filesystem::exists(file));
        auto* window = new GraphWindow(std::move(data), kXYPlot, unitsIndex, kTitrationRun, 0,
                                       "titr.TVD", "/nowhere");
        gGraphWindows[0] = window;
        windows().Add(window);
        driver.RunUntilIdle();
        return window;
    }
    void TearDown() override {
        platform::SetPrintDialogOverride(platform::PrintDialogOverride::None);
        kittest::KitTest::TearDown();
        gDefaultStorage = previousImages_;
    }

    UI_STORAGE images_;
    UI_STORAGE* previousImages_ = nullptr;
    tavrix_test::ScratchDirectory scratch_{"graph-window"};
};

TEST_F(GraphWindowTest, DrawsItsGraphAndOffersCumulativeForPercentOfATitration) {
    GraphWindow* window = Open();
    EXPECT_GE(window->PlotArea()->Paints(), 1);
    EXPECT_TRUE(kit::TestDriver::IsSelectable(window->CumulativeBox()));
    EXPECT_EQ(window->Limits().xmin, 0);
    ASSERT_TRUE(kit::TestDriver::Screenshot(window, PicturePath("graph-window.png")));
    window->ToggleSeries(1);
    EXPECT_EQ(window->Series()[1].visible, 0);
    window->ToggleCumulative();
    EXPECT_EQ(window->Series()[0].cumulative, 1);
    driver.RunUntilIdle();
    delete window;
    EXPECT_EQ(gGraphWindows[0], nullptr);
}

// Cumulative is offered for "% Total" of a titration only; in "Log C" the box is greyed and the
// series are plain shown ones.
TEST_F(GraphWindowTest, CumulativeIsGreyedOutsidePercentOfTotal) {
    GraphWindow* window = Open(1);
    EXPECT_FALSE(kit::TestDriver::IsSelectable(window->CumulativeBox()));
    EXPECT_EQ(window->Series()[0].visible, 1);
    window->ToggleSeries(0);
    EXPECT_EQ(window->Series()[0].visible, 0);
    window->ToggleSeries(0);
    EXPECT_EQ(window->Series()[0].visible, 1);
    delete window;
}

// The panel's controls reach the window through their user functions: each choice lands on every
// series (or on the chosen one) and repaints the plot.
TEST_F(GraphWindowTest, ThePanelsControlsChangeTheSeries) {
    GraphWindow* window = Open();
    ASSERT_EQ(window->Series()[0].visible, 2);
    std::vector<UIW_COMBO_BOX*> lists;
    for (UI_WINDOW_OBJECT* child : window->Children())
        if (auto* list = dynamic_cast<UIW_COMBO_BOX*>(child)) lists.push_back(list);
    ASSERT_EQ(lists.size(), 2u);
    UIW_COMBO_BOX* points = lists[0];
    UIW_COMBO_BOX* lines = lists[1];
    int paints = window->PlotArea()->Paints();
    const auto repainted = [&] {
        driver.RunUntilIdle();
        const bool more = window->PlotArea()->Paints() > paints;
        paints = window->PlotArea()->Paints();
        return more;
    };
    ASSERT_TRUE(kit::TestDriver::Choose(lines, 2));
    EXPECT_TRUE(repainted());
    ASSERT_TRUE(kit::TestDriver::Choose(points, 0));
    EXPECT_TRUE(repainted());
    for (const GraphSeries& s : window->Series()) {
        EXPECT_EQ(s.lineType, 2);
        EXPECT_EQ(s.pointsOn, 0);
    }
    ASSERT_TRUE(kit::TestDriver::Click(window->CumulativeBox()));
    EXPECT_TRUE(repainted());
    for (const GraphSeries& s : window->Series()) EXPECT_EQ(s.cumulative, 1);
    ASSERT_TRUE(kit::TestDriver::Click(kit::TestDriver::FindByText(window, "1: CO3")));
    EXPECT_TRUE(repainted());
    EXPECT_EQ(window->Series()[1].visible, 0);
    EXPECT_EQ(window->Series()[0].visible, 2);
    delete window;
}

// Edit, Print and Help stand one under another without overlapping (they were a row apart, less
// than a button with its picture is tall), and all inside the window.
TEST_F(GraphWindowTest, TheButtonsOfTheXYPanelDoNotOverlap) {
    GraphWindow* window = Open();
    UI_REGION above{};
    for (const char* text : {"Edit", "Print", "Help"}) {
        SCOPED_TRACE(text);
        UI_WINDOW_OBJECT* button = kit::TestDriver::FindByText(window, text);
        ASSERT_NE(button, nullptr);
        const UI_REGION shown = kit::TestDriver::ShownRegion(button);
        ASSERT_GT(shown.Height(), 0);
        if (above.Height() > 0) {
            EXPECT_GT(shown.top, above.bottom + 2);
        }
        EXPECT_LE(shown.bottom, kit::TestDriver::ShownRegion(window->PlotArea()).bottom);
        above = shown;
    }
    delete window;
}

// Maximized, the plot area grows with the window and the panel stays whole on its right (the plot
// kept its first size in a large empty window).
TEST_F(GraphWindowTest, ThePlotAreaGrowsWithTheWindow) {
    GraphWindow* window = Open();
    const UI_REGION before = kit::TestDriver::ShownRegion(window->PlotArea());
    const int paints = window->PlotArea()->Paints();
    window->Event(UI_EVENT(ZEV_MAXIMIZE));
    driver.RunUntilIdle();
    const UI_REGION after = kit::TestDriver::ShownRegion(window->PlotArea());
    const UI_REGION client = kit::TestDriver::ShownRegion(window);
    EXPECT_GT(after.Width(), before.Width());
    EXPECT_GT(after.Height(), before.Height());
    EXPECT_GT(window->PlotArea()->Paints(), paints);
    for (const char* text : {"Points:", "Cumulative", "Edit", "Help"}) {
        SCOPED_TRACE(text);
        const UI_REGION shown =
            kit::TestDriver::ShownRegion(kit::TestDriver::FindByText(window, text));
        EXPECT_GT(shown.left, after.right);
        EXPECT_LT(shown.right, client.Width());
    }
    ASSERT_TRUE(kit::TestDriver::Screenshot(window, PicturePath("graph-window-maximized.png")));
    delete window;
}

TEST_F(GraphWindowTest, TheAxisDialogEditsTheWindowsLimitsAndGoesWithIt) {
    GraphWindow* window = Open();
    window->Event(UI_EVENT(CMD_EDIT_AXES));
    driver.RunUntilIdle();
    AxisSettingsDialog* dialog = window->AxisDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Mode(), kAxisAutomatic);
    EXPECT_FALSE(kit::TestDriver::IsSelectable(dialog->LimitField(0)));
    EXPECT_EQ(dialog->LimitField(1)->Value(), window->Limits().xmax);
    ASSERT_TRUE(kit::TestDriver::Choose(dialog->ModeList(), 1));
    driver.RunUntilIdle();
    EXPECT_EQ(dialog->Mode(), kAxisManual);
    EXPECT_TRUE(kit::TestDriver::IsSelectable(dialog->LimitField(0)));
    const double limits[] = {1e-3, 4e-3, 0, 50};
    for (int i = 0; i < 4; ++i) dialog->LimitField(i)->SetValue(limits[i]);
    dialog->TitleField(0)->SetText("Edited");
    ASSERT_TRUE(kit::TestDriver::Screenshot(dialog, PicturePath("axis-dialog.png")));
    dialog->Event(UI_EVENT(CMD_ACCEPT));
    driver.RunUntilIdle();
    EXPECT_EQ(window->AxisDialog(), nullptr);
    EXPECT_EQ(window->Limits().xmin, 1e-3);
    EXPECT_EQ(window->Limits().ymax, 50);
    EXPECT_EQ(window->GraphTitle(), "Edited");
    EXPECT_EQ(window->PlotArea()->axisMode, kAxisManual);
    ASSERT_TRUE(kit::TestDriver::Screenshot(window, PicturePath("graph-window-manual.png")));

    // Reopened: Manual with the same values; Cancel changes nothing; closing the graph window
    // takes the dialog with it.
    window->Event(UI_EVENT(CMD_EDIT_AXES));
    driver.RunUntilIdle();
    dialog = window->AxisDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Mode(), kAxisManual);
    EXPECT_EQ(dialog->LimitField(3)->Value(), 50);
    const std::size_t before = windows().Windows().size();
    delete window;
    driver.RunUntilIdle();
    EXPECT_EQ(windows().Windows().size(), before - 2);
}

// Enter is OK and Escape Cancel from the dialog's fields; a limit that is no number, given with
// Enter, is refused with its message and the dialog stays with the limits unchanged.
TEST_F(GraphWindowTest, TheAxisDialogTakesEnterAndEscape) {
    GraphWindow* window = Open();
    window->Event(UI_EVENT(CMD_EDIT_AXES));
    driver.RunUntilIdle();
    AxisSettingsDialog* dialog = window->AxisDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(kit::TestDriver::Choose(dialog->ModeList(), 1));
    driver.RunUntilIdle();
    const double xmax = window->Limits().xmax;
    ASSERT_TRUE(kit::TestDriver::Focus(dialog->LimitField(1)));
    kit::TestDriver::TypeKeys(dialog->LimitField(1), "abc");
    driver.ScriptAnswers({ERA_OK});
    ASSERT_TRUE(kit::TestDriver::PressKey(dialog->LimitField(1), VK_RETURN));
    driver.RunUntilIdle();
    EXPECT_EQ(window->AxisDialog(), dialog) << "a limit that is no number closed the dialog";
    ASSERT_EQ(driver.Reports().size(), 1u);
    EXPECT_EQ(window->Limits().xmax, xmax);

    driver.ClearRecords();
    kit::TestDriver::TypeKeys(dialog->LimitField(1), "0.5");
    ASSERT_TRUE(kit::TestDriver::PressKey(dialog->LimitField(1), VK_RETURN));
    driver.RunUntilIdle();
    EXPECT_EQ(window->AxisDialog(), nullptr) << "Enter did not take the limits";
    EXPECT_EQ(window->Limits().xmax, 0.5);
    EXPECT_TRUE(driver.Reports().empty());

    window->Event(UI_EVENT(CMD_EDIT_AXES));
    driver.RunUntilIdle();
    dialog = window->AxisDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(kit::TestDriver::Focus(dialog->LimitField(1)));
    kit::TestDriver::TypeKeys(dialog->LimitField(1), "0.25");
    ASSERT_TRUE(kit::TestDriver::PressKey(dialog->LimitField(1), VK_ESCAPE));
    driver.RunUntilIdle();
    EXPECT_EQ(window->AxisDialog(), nullptr) << "Escape did not close the dialog";
    EXPECT_EQ(window->Limits().xmax, 0.5) << "Escape changed a limit";
}

// Ctrl+F4 closes a graph window of the frame, as it closes the text and data windows, wherever its
// keys are: in a choice list (which took the key for itself), the series list or a button.
TEST_F(GraphWindowTest, ControlF4ClosesTheGraphWindow) {
    auto* frame = new UIW_WINDOW(0, 0, 120, 40, WOF_NO_FLAGS, WOAF_MDI_OBJECT);
    windows().Add(frame);
    auto* manager = new UIW_WINDOW(1, 1, 30, 6);
    *manager + new UIW_BORDER + new UIW_TITLE("Manager");
    frame->Add(manager);
    const auto seriesBox = [](GraphWindow* w) {
        return w->SeriesList()->Children().empty() ? nullptr : w->SeriesList()->Children().front();
    };
    struct Case {
        const char* name;
        int kind;
        std::function<UI_WINDOW_OBJECT*(GraphWindow*)> keysIn;
    } cases[] = {
        {"the first control of an X-Y plot", kXYPlot, nullptr},
        {"the series list", kXYPlot, seriesBox},
        {"the Print button", kXYPlot,
         [](GraphWindow* w) { return kit::TestDriver::FindByText(w, "Print"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path file = scratch_.path() / "plot.xxx";
        WriteTitrationFile(file);
        PlotData data;
        ASSERT_TRUE(GraphWindow::ReadPlotData(file.string(), c.kind, 3, kTitrationRun, data));
        auto* graph =
            new GraphWindow(std::move(data), c.kind, 3, kTitrationRun, 0, "titr.TVD", "/nowhere");
        gGraphWindows[0] = graph;
        frame->Add(graph);
        driver.RunUntilIdle();
        ASSERT_EQ(frame->Current(), graph);
        if (c.keysIn) {
            UI_WINDOW_OBJECT* target = c.keysIn(graph);
            ASSERT_NE(target, nullptr);
            ASSERT_TRUE(kit::TestDriver::Focus(target));
        }
        ASSERT_TRUE(kit::TestDriver::PressKey(graph, VK_F4, kit::TestDriver::kControl));
        driver.RunUntilIdle();
        EXPECT_EQ(gGraphWindows[0], nullptr) << "the graph window stayed";
        ASSERT_EQ(frame->Children().size(), 1u);
        EXPECT_EQ(frame->Current(), manager);
        if (gGraphWindows[0] != nullptr) {
            frame->Subtract(gGraphWindows[0]);
            delete gGraphWindows[0];
        }
    }
}

// A graph window that notes, while its page prints, which of the watched windows can be used.
class WatchedGraphWindow : public GraphWindow {
  public:
    using GraphWindow::GraphWindow;
    void PrintPage(platform::DeviceContext* printerContext) override {
        enabledWhilePrinting.clear();
        for (UI_WINDOW_OBJECT* w : watched)
            enabledWhilePrinting.push_back(platform::IsNativeWindowEnabled(w->NativeHandle()));
        GraphWindow::PrintPage(printerContext);
    }
    std::vector<UI_WINDOW_OBJECT*> watched;
    std::vector<bool> enabledWhilePrinting;
};

// Print leaves the graph window in front with the keys, as a text or data window's Print does:
// only its plot pane is disabled while the page prints, so that the platform never hands the
// frame's focus to a window behind (the Output Manager), and the control that had the keys
// keeps them.
TEST_F(GraphWindowTest, PrintKeepsTheGraphWindowInFrontWithTheKeys) {
    auto* frame = new UIW_WINDOW(0, 0, 120, 40, WOF_NO_FLAGS, WOAF_MDI_OBJECT);
    windows().Add(frame);
    windows().SetMainWindow(frame);
    auto* manager = new UIW_WINDOW(1, 1, 30, 6);
    *manager + new UIW_BORDER + new UIW_TITLE("Manager") + new UIW_BUTTON(1, 1, 10, "Graph");
    frame->Add(manager);
    const std::filesystem::path file = scratch_.path() / "plot.xxx";
    WriteTitrationFile(file);
    PlotData data;
    ASSERT_TRUE(GraphWindow::ReadPlotData(file.string(), kXYPlot, 3, kTitrationRun, data));
    auto* graph = new WatchedGraphWindow(std::move(data), kXYPlot, 3, kTitrationRun, 0, "titr.TVD",
                                         "/nowhere");
    gGraphWindows[0] = graph;
    frame->Add(graph);
    driver.RunUntilIdle();
    UI_WINDOW_OBJECT* print = kit::TestDriver::FindByText(graph, "Print");
    ASSERT_NE(print, nullptr);
    graph->watched = {frame, manager, graph, graph->PlotArea()};
    const std::string pdf = PicturePath("graph-window-keys.pdf");
    std::filesystem::remove(pdf);
    platform::SetPrintDialogOverride(platform::PrintDialogOverride::PdfFile, pdf);
    ASSERT_TRUE(kit::TestDriver::PressKey(print, VK_SPACE));
    driver.RunUntilIdle();
    EXPECT_TRUE(std::filesystem::exists(pdf)) << "Space on Print did not print";
    EXPECT_EQ(graph->enabledWhilePrinting, (std::vector<bool>{true, true, true, false}))
        << "frame, Output Manager, graph window, plot pane";
    for (UI_WINDOW_OBJECT* w : graph->watched)
        EXPECT_TRUE(platform::IsNativeWindowEnabled(w->NativeHandle()));
    EXPECT_EQ(frame->Current(), graph);
    EXPECT_EQ(kit::TestDriver::FocusedObject(), print) << "the keys went elsewhere";
    windows().SetMainWindow(nullptr);
}

TEST_F(GraphWindowTest, PrintsToAPdfPrinter) {
    GraphWindow* window = Open();
    const std::string pdf = PicturePath("graph-window-printed.pdf");
    std::filesystem::remove(pdf);
    platform::SetPrintDialogOverride(platform::PrintDialogOverride::PdfFile, pdf);
    EXPECT_EQ(window->Print(), 0);
    EXPECT_GT(std::filesystem::file_size(pdf), 1000u);
    platform::SetPrintDialogOverride(platform::PrintDialogOverride::Cancel);
    EXPECT_EQ(window->Print(), 1000);
    EXPECT_TRUE(driver.Reports().empty());
}

}  // namespace
