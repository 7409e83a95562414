// Graph IT from the Output Manager through the real windows of the main frame: the Graphics
// Manager, Plot, the axis dialog's limits, Print to a PDF file, and closing the graph window.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/MainFrameWindow.h"
#include "graphics/GraphWindow.h"
#include "graphics/GraphicsManagerDialog.h"
#include "kit/Kit.h"
#include "kit/TestDriver.h"
#include "model/Commands.h"
#include "model/ComponentTable.h"
#include "output/OutputManagerWindow.h"
#include "platform/PrintDialog.h"
#include "tests/app/ShellFixture.h"
#include "tests/graphics/GraphicsFixtures.h"
#include "tests/graphics/Pictures.h"
#include "tests/output/OutputFixture.h"
#include "widgets/WindowSlots.h"

namespace {

using graphicstest::PicturePath;

namespace fs = std::filesystem;
using kit::TestDriver;

// Component number that ComponentIndex maps to its list position; the tests expect that entry to
// read "H(+)".
constexpr int kProton = 3;

// Each test gets a fresh main frame, the loaded component table and a 200-point titration data
// object on the configured output path.
class GraphIt : public tavrix_test::ShellTest {
  public:
    GraphIt() {
        // The frame is registered as the main window so that graph windows open as its children,
        // as checked through Parent().
        gMainFrame = new MainFrameWindow();
        App()->windowManager->Add(gMainFrame);
        App()->windowManager->SetMainWindow(gMainFrame);
        // Start-up reads the component list; the component names come from it.
        EXPECT_TRUE(gComponentTable.Load());
        std::string error;
        // The object is written as "titration.TVD", which is the only name the Output Manager is
        // expected to list.
        made_ = graphicstest::MakeDataObject(graphicstest::CarbonateTitration(200, "titration"),
                                             config_.output, object_, error);
        EXPECT_TRUE(made_) << error;
    }
    // The print override and the main window are reset so that the next test starts without a PDF
    // target or a frame left over.
    ~GraphIt() override {
        platform::SetPrintDialogOverride(platform::PrintDialogOverride::None);
        App()->windowManager->SetMainWindow(nullptr);
    }

    // Scans the open windows for the Graphics Manager dialog and returns null when none is open.
    // The tests use that null to confirm that Plot or an error closed it.
    GraphicsManagerDialog* Dialog() const {
        for (UI_WINDOW_OBJECT* w : App()->windowManager->Windows())
            if (auto* d = dynamic_cast<GraphicsManagerDialog*>(w)) return d;
        return nullptr;
    }
    // Looks a button up by its shown text, including the & mnemonic. Returns false when the button
    // is absent or the click is refused.
    static bool Press(UI_WINDOW_OBJECT* window, const std::string& text) {
        UI_WINDOW_OBJECT* button = TestDriver::FindByText(window, text);
        return button != nullptr && TestDriver::Click(button);
    }

    // Model > Output Manager over the Output Path holding the titration.
    OutputManagerWindow* OpenManager() {
        // The command is queued and the loop runs idle before the lookup, otherwise the window
        // would not exist yet.
        driver_.Queue(CMD_OUTPUT_MANAGER);
        driver_.RunUntilIdle();
        return dynamic_cast<OutputManagerWindow*>(TestDriver::Find(OutputManagerWindow::kStringId));
    }

    bool made_ = false;
    DataObject object_;
    TestDriver driver_;
};

TEST_F(GraphIt, FromTheOutputManagerToAPrintedGraphWithEditedLimits) {
    ASSERT_TRUE(made_);
    OutputManagerWindow* manager = OpenManager();
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->ObjectNames(), std::vector<std::string>{"titration.TVD"});

    ASSERT_TRUE(TestDriver::Click(manager->ButtonAt(OutputManagerWindow::kGraphIt)));
    driver_.RunUntilIdle();
    GraphicsManagerDialog* dialog = Dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GraphType(), kXYPlot);
    // The Output Manager's buttons wait for the dialog.
    for (int b = 0; b < OutputManagerWindow::kButtonCount; ++b)
        EXPECT_FALSE(TestDriver::IsSelectable(manager->ButtonAt(b))) << b;
    // Log C of H(+) and OH against the titrant.
    ASSERT_TRUE(TestDriver::Choose(dialog->ComponentList(),
                                   graphicstest::ComponentIndex(object_, kProton)));
    EXPECT_EQ(TestDriver::Text(dialog->ComponentList()), "H(+)");
    // Units entry 1 is the "Log C" display, as the Y title checked after Plot confirms.
    ASSERT_TRUE(TestDriver::Choose(dialog->UnitsList(), 1));
    for (const char* part : {"H(+)", "OH"}) {
        // Species are located by name within the chosen component's entries, because their list
        // positions depend on the data object.
        const int m =
            graphicstest::EntryIndex(object_, graphicstest::ComponentIndex(object_, kProton), part);
        ASSERT_GE(m, 0) << part;
        ASSERT_TRUE(TestDriver::Click(dialog->SpeciesList()->Item(m)));
    }
    ASSERT_TRUE(TestDriver::Type(dialog->TitleField(), "Titration with NaOH"));
    driver_.RunUntilIdle();
    ASSERT_TRUE(TestDriver::Screenshot(dialog, PicturePath("graph-it-manager.png")));
    ASSERT_TRUE(Press(dialog, "&Plot"));
    driver_.RunUntilIdle();
    // Plot closes the dialog. An empty report list means no message box was raised on the way.
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_TRUE(driver_.Reports().empty());

    // This is the first graph opened, so it takes slot 0.
    auto* graph = dynamic_cast<GraphWindow*>(gGraphWindows[0]);
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->Parent(), gMainFrame);
    ASSERT_EQ(graph->Series().size(), 2u);
    EXPECT_EQ(graph->Series()[0].points, 200);
    EXPECT_EQ(graph->GraphTitle(), "Titration with NaOH");
    EXPECT_EQ(graph->YTitle(), "Log C");
    EXPECT_GE(graph->PlotArea()->Paints(), 1);
    // The Output Manager's buttons work on.
    for (int b = 0; b < OutputManagerWindow::kButtonCount; ++b)
        EXPECT_TRUE(TestDriver::IsSelectable(manager->ButtonAt(b))) << b;

    // The axis dialog: manual limits drawn at once and kept.
    ASSERT_TRUE(Press(graph, "Edit"));
    driver_.RunUntilIdle();
    AxisSettingsDialog* axes = graph->AxisDialog();
    ASSERT_NE(axes, nullptr);
    EXPECT_EQ(axes->Mode(), kAxisAutomatic);
    ASSERT_TRUE(TestDriver::Choose(axes->ModeList(), kAxisManual));
    // Limits are typed in the order xmin, xmax, ymin, ymax, matching the four checks that follow.
    const char* limits[] = {"0.001", "0.005", "-12", "-2"};
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(TestDriver::Type(axes->LimitField(i), limits[i]));
    // The paint count is taken before OK so that a higher count afterwards proves the new limits
    // were drawn at once.
    const int paints = graph->PlotArea()->Paints();
    ASSERT_TRUE(Press(axes, "&OK"));
    driver_.RunUntilIdle();
    EXPECT_EQ(graph->AxisDialog(), nullptr);
    EXPECT_DOUBLE_EQ(graph->Limits().xmin, 0.001);
    EXPECT_DOUBLE_EQ(graph->Limits().xmax, 0.005);
    EXPECT_DOUBLE_EQ(graph->Limits().ymin, -12);
    EXPECT_DOUBLE_EQ(graph->Limits().ymax, -2);
    EXPECT_GT(graph->PlotArea()->Paints(), paints);
    ASSERT_TRUE(TestDriver::Screenshot(graph, PicturePath("graph-it-window.png")));

    // Print to a PDF file.
    const std::string pdf = PicturePath("graph-it-printed.pdf");
    // The old file is removed first so that the existence and size checks prove this Print wrote
    // it.
    fs::remove(pdf);
    platform::SetPrintDialogOverride(platform::PrintDialogOverride::PdfFile, pdf);
    ASSERT_TRUE(Press(graph, "Print"));
    driver_.RunUntilIdle();
    ASSERT_TRUE(fs::exists(pdf));
    // More than 1000 bytes rules out an empty or header-only PDF.
    EXPECT_GT(fs::file_size(pdf), 1000u);
    EXPECT_TRUE(driver_.Reports().empty());
    // The header: the run log's title line and the object's name.
    const std::string printed = output_test::Capture("pdftotext '" + pdf + "' -");
    EXPECT_NE(printed.find("Equilibrium run: titration"), std::string::npos) << printed;
    EXPECT_NE(printed.find("TAVRIX+ (4.6) Graphics Output for titration.TVD"), std::string::npos)
        << printed;

    // Closed, its slot is free for the next Plot.
    graph->Event(UI_EVENT(ZEV_CLOSE_MDI_CHILD));
    driver_.RunUntilIdle();
    EXPECT_EQ(gGraphWindows[0], nullptr);
    EXPECT_EQ(TestDriver::Find(OutputManagerWindow::kStringId), manager);
}

TEST_F(GraphIt, OpensOnTheComponentTheOutputManagerShows) {
    ASSERT_TRUE(made_);
    OutputManagerWindow* manager = OpenManager();
    ASSERT_NE(manager, nullptr);
    const int proton = graphicstest::ComponentIndex(object_, kProton);
    // A position above 0 makes the test tell the selected component apart from the dialog's
    // default first one.
    ASSERT_GT(proton, 0) << "a component other than the first";
    manager->SelectComponent(proton);
    ASSERT_TRUE(TestDriver::Click(manager->ButtonAt(OutputManagerWindow::kGraphIt)));
    driver_.RunUntilIdle();
    GraphicsManagerDialog* dialog = Dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Component(), proton);
    EXPECT_EQ(TestDriver::Text(dialog->ComponentList()), "H(+)");
    const int oh = graphicstest::EntryIndex(object_, proton, "OH");
    ASSERT_GE(oh, 0);
    EXPECT_NE(TestDriver::Text(dialog->SpeciesList()->Item(oh)).find("OH"), std::string::npos)
        << "the species list is the component's";
    ASSERT_TRUE(Press(dialog, "&Cancel"));
    driver_.RunUntilIdle();
}

TEST_F(GraphIt, AnObjectEmptiedSinceItWasListedGetsAMessage) {
    ASSERT_TRUE(made_);
    OutputManagerWindow* manager = OpenManager();
    ASSERT_NE(manager, nullptr);
    // Another run of the same name started and has written only its first line yet.
    std::ofstream(object_.DescriptorPath()) << "3 0\n";
    ASSERT_TRUE(TestDriver::Click(manager->ButtonAt(OutputManagerWindow::kGraphIt)));
    driver_.RunUntilIdle();
    EXPECT_EQ(Dialog(), nullptr);
    ASSERT_EQ(driver_.Reports().size(), 1u);
    EXPECT_NE(driver_.Reports()[0].text.find("titration.TVD"), std::string::npos)
        << driver_.Reports()[0].text;
    // A first free slot of 0 shows that the failed Graph IT reserved no graph window slot.
    EXPECT_EQ(FirstFreeSlot(gGraphWindows, 5), 0);
    EXPECT_EQ(TestDriver::Find(OutputManagerWindow::kStringId), manager);
}

}  // namespace
