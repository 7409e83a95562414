// The Graphics Manager over data objects made by real engine runs and imports, headless through
// the kit's test driver: what each kind of object offers, the Y-axis limits, Plot into a graph
// window, the full graph slots, and the objects it refuses with a message.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "graphics/GraphWindow.h"
#include "graphics/GraphicsManagerDialog.h"
#include "kit/Kit.h"
#include "kit/TestDriver.h"
#include "model/Commands.h"
#include "model/ComponentTable.h"
#include "model/RunConfiguration.h"
#include "model/TemporaryNames.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/graphics/GraphicsFixtures.h"
#include "tests/graphics/Pictures.h"
#include "tests/kit/KitTestSupport.h"
#include "tests/support/ScratchDirectory.h"
#include "widgets/WindowSlots.h"

namespace graphicstest {
namespace {

namespace fs = std::filesystem;
using kit::TestDriver;

// These must equal the fixture ids (kProton 3, kCO3 23) and enginetest::kCa, because
// ChooseComponent looks components up by these ids.
constexpr int kProton = 3;
constexpr int kCa = 14;
constexpr int kCO3 = 23;
// 31 characters and more: the information line shows 26 of them and "...tvd".
constexpr const char* kLongBase = "carbonate water titrated w NaOH";

// A short titration with eleven species of H(+) or more: the carbonate titration with the sodium
// carbonate pairs, HCl and NaOH.
calctest::FixtureRun ManyProtonSpecies() {
    // The titration's problem is copied into a fresh builder so that the sodium carbonate pairs
    // and the two extra species are appended to it. HCl and NaOH both involve H(+), NaOH with a
    // coefficient of -1, which raises the count of H(+) species to at least the 11 the Y-axis
    // limit test needs.
    calctest::FixtureRun run = CarbonateTitration(10, "many");
    enginetest::ProblemBuilder b;
    b.Problem() = run.problem;
    enginetest::AddSodiumCarbonate(b);
    b.Species(2, 4710, "HCl", -0.7, 0.0, {{kProton, 1.0}, {enginetest::kCl, 1.0}});
    b.Species(2, 5009, "NaOH", -14.18, 0.0, {{enginetest::kNa, 1.0}, {2, 1.0}, {kProton, -1.0}});
    run.problem = b.Problem();
    return run;
}

// The six data objects are built once per suite and shared by every test by index: 0 the 30-point
// titration under the long base name, 1 the 6 by 3 two-way analysis, 2 the single water run, 3
// field data of one sample, 4 the titration with many H(+) species, and 5 a two-way analysis with
// only one outer value. Tests that damage files build objects of their own instead.
class GraphicsManager : public kittest::KitTest {
  protected:
    static void SetUpTestSuite() {
        scratch_ = new tavrix_test::ScratchDirectory("graphics-manager");
        // The vector is sized up front so that Obj(i) refers to an existing element before
        // MakeDataObject fills it. A failed ASSERT returns from this function, leaving the later
        // objects default-constructed.
        objects_ = new std::vector<DataObject>(6);
        std::string error;
        ASSERT_TRUE(
            MakeDataObject(CarbonateTitration(30, kLongBase), *scratch_ / "t", Obj(0), error))
            << error;
        ASSERT_TRUE(MakeDataObject(TwoWayAnalysis(6, 3), *scratch_ / "w", Obj(1), error)) << error;
        ASSERT_TRUE(MakeDataObject(SingleWater(), *scratch_ / "s", Obj(2), error)) << error;
        ASSERT_TRUE(MakeDataObject(FieldSamples(1), *scratch_ / "f", Obj(3), error)) << error;
        ASSERT_TRUE(MakeDataObject(ManyProtonSpecies(), *scratch_ / "m", Obj(4), error)) << error;
        ASSERT_TRUE(
            MakeDataObject(TwoWayAnalysis(5, 1, "one value"), *scratch_ / "w1", Obj(5), error))
            << error;
    }
    static void TearDownTestSuite() {
        delete objects_;
        delete scratch_;
    }
    // Every test gets a fresh copy of comp.dat, a reset run configuration whose storage path
    // points at that copy (with a trailing slash, as JoinDirectoryAndName is given it), a
    // component table reloaded from it, and a zero close count.
    void SetUp() override {
        kittest::KitTest::SetUp();
        const std::string storage = *scratch_ / "storage";
        fs::create_directories(storage);
        fs::copy_file(TAVRIX_BINARY_DIR "/storage-seed/comp.dat", storage + "/comp.dat",
                      fs::copy_options::overwrite_existing);
        gRunConfiguration = RunConfiguration{};
        // snprintf truncates the path to the size of the fixed buffer.
        std::snprintf(gRunConfiguration.storagePath, sizeof gRunConfiguration.storagePath, "%s/",
                      storage.c_str());
        gComponentTable = ComponentTable{};
        ASSERT_TRUE(gComponentTable.Load());
        MakeTemporaryNames();
        closed_ = 0;
    }
    void TearDown() override {
        kittest::KitTest::TearDown();
        // Emptying every graph slot lets the next test expect its first plot in slot 0.
        for (UIW_WINDOW*& slot : gGraphWindows) slot = nullptr;
    }
    static DataObject& Obj(int i) { return (*objects_)[static_cast<std::size_t>(i)]; }
    // The plot-data file in storage; tests check it is gone after both successful and refused
    // plots.
    static std::string PlotFile() {
        return JoinDirectoryAndName(gRunConfiguration.storagePath, gGraphDataFileName);
    }

    // The callback counts how often the dialog reports that it closed. RunUntilIdle handles the
    // queued events before the test inspects the dialog.
    GraphicsManagerDialog* Open(const DataObject& object) {
        GraphicsManagerDialog* dialog =
            OpenGraphicsManager(object.Directory(), object.DescriptorName(), [this] { ++closed_; });
        driver.RunUntilIdle();
        return dialog;
    }
    // Compares pointers only and never dereferences the window, so it still works after the dialog
    // has been destroyed.
    static bool IsOpen(const UI_WINDOW_OBJECT* window) {
        const auto& all = windows().Windows();
        return std::find(all.begin(), all.end(), window) != all.end();
    }
    // Chooses the component of an id and answers its position.
    static int ChooseComponent(GraphicsManagerDialog* dialog, const DataObject& object, int id) {
        const int c = ComponentIndex(object, id);
        EXPECT_TRUE(TestDriver::Choose(dialog->ComponentList(), c));
        return c;
    }
    // Ticks the Y-axis species whose text holds part, as a click does.
    static void Tick(GraphicsManagerDialog* dialog, const std::string& part) {
        // Entries are those of the component currently shown, and an entry's position equals the
        // position of its item in the species list.
        const auto& entries = dialog->Entries();
        const auto it = std::find_if(entries.begin(), entries.end(), [&](const auto& e) {
            return e.text.find(part) != std::string::npos;
        });
        ASSERT_NE(it, entries.end()) << part;
        ASSERT_TRUE(
            TestDriver::Click(dialog->SpeciesList()->Item(static_cast<int>(it - entries.begin()))));
    }
    // An item that is not a button counts as unticked.
    static bool Ticked(GraphicsManagerDialog* dialog, int index) {
        auto* box = dynamic_cast<UIW_BUTTON*>(dialog->SpeciesList()->Item(index));
        return box != nullptr && box->IsSelected();
    }

    static tavrix_test::ScratchDirectory* scratch_;
    static std::vector<DataObject>* objects_;
    int closed_ = 0;
};

tavrix_test::ScratchDirectory* GraphicsManager::scratch_ = nullptr;
std::vector<DataObject>* GraphicsManager::objects_ = nullptr;

TEST_F(GraphicsManager, ATitrationOffersXYPlotsOverItsMultiRunVariable) {
    const DataObject& object = Obj(0);
    GraphicsManagerDialog* dialog = Open(object);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(IsOpen(dialog));
    // kLongBase has 31 characters, so the line keeps only the first 26 of the descriptor name.
    EXPECT_EQ(dialog->InformationLine(), "Object File: " + object.DescriptorName().substr(0, 26) +
                                             "...tvd  Run Type: TITRATION");
    EXPECT_EQ(dialog->GraphType(), kXYPlot);
    EXPECT_TRUE(TestDriver::IsSelectable(dialog->GraphTypeList()));
    EXPECT_FALSE(TestDriver::IsSelectable(dialog->ObservationList()));
    EXPECT_TRUE(TestDriver::IsSelectable(dialog->XAxisList()));
    EXPECT_EQ(dialog->XNames(), std::vector<std::string>{"T:Na(+)"});
    EXPECT_EQ(dialog->UnitsList()->CurrentIndex(), 3);
    EXPECT_EQ(TestDriver::Text(dialog->ComponentList()), "H2O");

    // Ticks stay with their component while another is shown.
    const int co3 = ChooseComponent(dialog, object, kCO3);
    Tick(dialog, "HCO3");
    // Ticks gives one value per species entry of the component, with 1 for a ticked entry.
    const std::vector<int> co3Ticks = dialog->Ticks(co3);
    EXPECT_EQ(std::count(co3Ticks.begin(), co3Ticks.end(), 1), 1);
    const int ticked =
        static_cast<int>(std::find(co3Ticks.begin(), co3Ticks.end(), 1) - co3Ticks.begin());
    EXPECT_TRUE(TestDriver::PaletteOf(dialog->SpeciesList()->Item(ticked)) == gSelectedPalette);
    // Switching to H(+) shows its own entries, none of them ticked; switching back must bring the
    // CO3 tick back unchanged.
    ChooseComponent(dialog, object, kProton);
    EXPECT_NE(dialog->Entries().front().text, "");
    for (int i = 0; i < dialog->SpeciesList()->Count(); ++i) EXPECT_FALSE(Ticked(dialog, i));
    ChooseComponent(dialog, object, kCO3);
    EXPECT_TRUE(Ticked(dialog, ticked));
    EXPECT_EQ(dialog->Ticks(co3), co3Ticks);

    // A bar chart takes an observation and no Y axis.
    ASSERT_TRUE(TestDriver::Choose(dialog->GraphTypeList(), kBarChart));
    EXPECT_TRUE(TestDriver::IsSelectable(dialog->ObservationList()));
    EXPECT_FALSE(TestDriver::IsSelectable(dialog->SpeciesList()));
    EXPECT_FALSE(TestDriver::IsSelectable(dialog->UnitsList()));
    EXPECT_TRUE(TestDriver::PaletteOf(dialog->SpeciesList()->Item(ticked)) == gDimmedPalette);
    ASSERT_TRUE(TestDriver::Screenshot(dialog, PicturePath("graphics-manager-bar.png")));
    ASSERT_TRUE(TestDriver::Choose(dialog->GraphTypeList(), kXYPlot));
    EXPECT_TRUE(TestDriver::IsSelectable(dialog->SpeciesList()));
    ASSERT_TRUE(TestDriver::Screenshot(dialog, PicturePath("graphics-manager.png")));
    // Neither the ticks nor the type switches may raise a message.
    EXPECT_TRUE(driver.Reports().empty());
}

TEST_F(GraphicsManager, TheYAxisTakesTenSpeciesOrOneForATwoWayObject) {
    {
        GraphicsManagerDialog* dialog = Open(Obj(4));
        ASSERT_NE(dialog, nullptr);
        ChooseComponent(dialog, Obj(4), kProton);
        const int count = dialog->SpeciesList()->Count();
        ASSERT_GE(count, 11) << "the H(+) component needs 11 species for this case";
        // The eleventh click must be refused with one report, leaving item 9 ticked and item 10
        // not.
        for (int i = 0; i < 11; ++i) ASSERT_TRUE(TestDriver::Click(dialog->SpeciesList()->Item(i)));
        ASSERT_EQ(driver.Reports().size(), 1u);
        EXPECT_EQ(driver.Reports()[0].text,
                  "Sorry: Only 10 variable(s) can be placed on the Y axis for a Titration "
                  "analysis.");
        EXPECT_FALSE(Ticked(dialog, 10));
        EXPECT_TRUE(Ticked(dialog, 9));
        EXPECT_EQ(std::count(dialog->Ticks(dialog->Component()).begin(),
                             dialog->Ticks(dialog->Component()).end(), 1),
                  10);
        // Cancel closes the dialog and calls the close callback; the two-way part below checks
        // that this was the only close.
        dialog->Event(UI_EVENT(CMD_CANCEL));
        driver.RunUntilIdle();
        EXPECT_FALSE(IsOpen(dialog));
    }
    // Clearing the records drops the titration's report, so the two-way refusal is counted alone.
    driver.ClearRecords();
    GraphicsManagerDialog* dialog = Open(Obj(1));
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(dialog->InformationLine().find("Run Type: 2-WAY"), std::string::npos);
    EXPECT_FALSE(TestDriver::IsSelectable(dialog->XAxisList()));
    ChooseComponent(dialog, Obj(1), kCa);
    Tick(dialog, "CaCO3");
    // A two-way object allows one Y variable, so this second tick is refused.
    Tick(dialog, "Ca(2+)");
    ASSERT_EQ(driver.Reports().size(), 1u);
    EXPECT_EQ(driver.Reports()[0].text,
              "Sorry: Only 1 variable(s) can be placed on the Y axis for a 2-Way analysis.");
    EXPECT_EQ(closed_, 1);  // the titration's Cancel
}

TEST_F(GraphicsManager, PlotOpensAGraphWindowAndClosesTheDialog) {
    const DataObject& object = Obj(0);
    GraphicsManagerDialog* dialog = Open(object);
    ASSERT_NE(dialog, nullptr);
    ChooseComponent(dialog, object, kCO3);
    // Nothing ticked: refused, the dialog stays.
    dialog->Event(UI_EVENT(CMD_ACCEPT));
    driver.RunUntilIdle();
    ASSERT_EQ(driver.Reports().size(), 1u);
    EXPECT_EQ(driver.Reports()[0].text, "You need to select at least one Y Axis species");
    EXPECT_TRUE(IsOpen(dialog));
    EXPECT_EQ(closed_, 0);

    Tick(dialog, "HCO3");
    Tick(dialog, "H2CO3");
    ASSERT_TRUE(TestDriver::Type(dialog->TitleField(), "Carbonate titration"));
    dialog->Event(UI_EVENT(CMD_ACCEPT));
    driver.RunUntilIdle();
    // Still one report, the earlier refusal: the successful plot adds none.
    EXPECT_EQ(driver.Reports().size(), 1u);
    EXPECT_FALSE(IsOpen(dialog));
    EXPECT_EQ(closed_, 1);
    auto* graph = dynamic_cast<GraphWindow*>(gGraphWindows[0]);
    ASSERT_NE(graph, nullptr);
    EXPECT_TRUE(IsOpen(graph));
    EXPECT_EQ(graph->GraphKind(), kXYPlot);
    ASSERT_EQ(graph->Series().size(), 2u);
    // 30 points, one per row of CarbonateTitration(30).
    EXPECT_EQ(graph->Series()[0].points, 30);
    EXPECT_EQ(graph->GraphTitle(), "Carbonate titration");
    EXPECT_EQ(graph->XTitle(), "T:Na(+)");
    // "% Total" of a titration offers Cumulative.
    EXPECT_TRUE(TestDriver::IsSelectable(graph->CumulativeBox()));
    // Even a successful plot leaves no plot-data file in storage.
    EXPECT_FALSE(fs::exists(PlotFile()));
}

// Enter plots and Escape cancels from wherever the focus is in the dialog.
TEST_F(GraphicsManager, EnterPlotsAndEscapeCancels) {
    const DataObject& object = Obj(0);
    GraphicsManagerDialog* dialog = Open(object);
    ASSERT_NE(dialog, nullptr);
    ChooseComponent(dialog, object, kCO3);
    Tick(dialog, "HCO3");
    ASSERT_TRUE(TestDriver::Focus(dialog->TitleField()));
    ASSERT_TRUE(TestDriver::Type(dialog->TitleField(), "By Enter"));
    ASSERT_TRUE(TestDriver::PressKey(dialog->TitleField(), VK_RETURN));
    driver.RunUntilIdle();
    EXPECT_FALSE(IsOpen(dialog)) << "Enter did not plot";
    EXPECT_EQ(closed_, 1);
    auto* graph = dynamic_cast<GraphWindow*>(gGraphWindows[0]);
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->GraphTitle(), "By Enter");

    // The first graph took slot 0, so an Escape that plotted anyway would fill slot 1.
    dialog = Open(object);
    ASSERT_NE(dialog, nullptr);
    ChooseComponent(dialog, object, kCO3);
    Tick(dialog, "HCO3");
    ASSERT_TRUE(TestDriver::Focus(dialog->TitleField()));
    ASSERT_TRUE(TestDriver::PressKey(dialog->TitleField(), VK_ESCAPE));
    driver.RunUntilIdle();
    EXPECT_FALSE(IsOpen(dialog)) << "Escape did not cancel";
    EXPECT_EQ(closed_, 2);
    EXPECT_EQ(gGraphWindows[1], nullptr) << "Escape plotted";
    EXPECT_TRUE(driver.Reports().empty());
}

TEST_F(GraphicsManager, EachKindOfObjectPlotsItsGraph) {
    struct Case {
        const char* name;
        int object;
        int componentId;
        int graphType;
        int units;  // index of the units list, -1: as the dialog starts
        std::vector<std::string> ticks;
        std::size_t series;
    };
    const Case cases[] = {
        {"single run: bar chart", 2, kCO3, kBarChart, -1, {}, 0},
        {"two-way: a series per second value", 1, kCa, kXYPlot, 1, {"CaCO3"}, 3},
        {"field data of one sample", 3, kCa, kXYPlot, -1, {"Ca(2+)"}, 1},
        {"titration in log C", 0, kProton, kXYPlot, 1, {"H(+)", "OH"}, 2},
        {"two-way of one second value: over the first variable", 5, kCa, kXYPlot, -1, {"CaCO3"}, 1},
    };
    // TearDown runs only after the whole test, so each case's graph takes the next slot: slots 0
    // to 4 for the five cases.
    int slot = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DataObject& object = Obj(c.object);
        GraphicsManagerDialog* dialog = Open(object);
        ASSERT_NE(dialog, nullptr);
        // The single run has no MultiRun variable: the graph type is fixed and the X axis offers
        // only "None".
        if (c.object == 2) {
            EXPECT_FALSE(TestDriver::IsSelectable(dialog->GraphTypeList()));
            EXPECT_EQ(dialog->XNames(), std::vector<std::string>{"None"});
        }
        EXPECT_EQ(dialog->GraphType(), c.graphType);
        ChooseComponent(dialog, object, c.componentId);
        if (c.units >= 0) {
            ASSERT_TRUE(TestDriver::Choose(dialog->UnitsList(), c.units));
        }
        for (const std::string& t : c.ticks) Tick(dialog, t);
        dialog->Event(UI_EVENT(CMD_ACCEPT));
        driver.RunUntilIdle();
        EXPECT_TRUE(driver.Reports().empty());
        auto* graph = dynamic_cast<GraphWindow*>(gGraphWindows[slot]);
        ASSERT_NE(graph, nullptr);
        EXPECT_EQ(graph->GraphKind(), c.graphType);
        // A bar chart's series count depends on the species of the component, so only a lower
        // bound is checked.
        if (c.graphType == kBarChart)
            EXPECT_GE(graph->Series().size(), 3u);
        else
            EXPECT_EQ(graph->Series().size(), c.series);
        // Cumulative is offered neither for a two-way object nor in units index 1.
        if (c.graphType == kXYPlot && (c.object == 1 || c.units == 1)) {
            EXPECT_FALSE(TestDriver::IsSelectable(graph->CumulativeBox()));
        }
        ++slot;
    }
    EXPECT_EQ(closed_, 5);
    auto* last = dynamic_cast<GraphWindow*>(gGraphWindows[4]);
    ASSERT_NE(last, nullptr);
    // The last case's object has inner 5 and one outer value, so its single series has 5 points
    // plotted over the Ca(2+) total.
    EXPECT_EQ(last->Series()[0].points, 5);
    EXPECT_EQ(last->XTitle(), "T:Ca(2+)");
}

TEST_F(GraphicsManager, AnObjectWhoseTablesWentGetsAMessageAndNoWindow) {
    DataObject object;
    std::string error;
    // A private object, because deleting its tables would spoil the shared ones.
    ASSERT_TRUE(MakeDataObject(CarbonateTitration(5, "doomed"), *scratch_ / "d", object, error))
        << error;
    GraphicsManagerDialog* dialog = Open(object);
    ASSERT_NE(dialog, nullptr);
    ChooseComponent(dialog, object, kCO3);
    Tick(dialog, "HCO3");
    // The tables are removed after the dialog has opened, so the failure can only show up when
    // Accept extracts the data.
    for (const auto& entry : fs::directory_iterator(object.Directory()))
        if (entry.path().extension() == ".dbf") fs::remove(entry.path());
    dialog->Event(UI_EVENT(CMD_ACCEPT));
    driver.RunUntilIdle();
    ASSERT_EQ(driver.Reports().size(), 1u);
    // An rfind at position 0 that returns 0 is a prefix test.
    EXPECT_EQ(driver.Reports()[0].text.rfind("Unable to extract graphical data from doomed.TVD. "
                                             "The MultiRun table cannot be read: ",
                                             0),
              0u)
        << driver.Reports()[0].text;
    EXPECT_NE(driver.Reports()[0].text.find(object.MultiRunTable()), std::string::npos);
    // On failure the dialog stays open, no graph slot fills, no file is left, and the callback is
    // not called.
    EXPECT_TRUE(IsOpen(dialog));
    EXPECT_EQ(gGraphWindows[0], nullptr);
    EXPECT_FALSE(fs::exists(PlotFile()));
    EXPECT_EQ(closed_, 0);
}

// The H(+) species table of a titration cut short or removed: neither an X-Y plot nor a bar chart
// of H(+) is made, the message names the table and the table kit's reason (not that no species
// is ticked), and no plot-data file is left, not even one an earlier plot left behind.
TEST_F(GraphicsManager, AnUnreadableSpeciesTableGivesNoGraphButItsName) {
    DataObject object;
    std::string error;
    ASSERT_TRUE(MakeDataObject(CarbonateTitration(5, "damaged"), *scratch_ / "x", object, error))
        << error;
    // Path of the H(+) species table; its whole content is saved below so that each case starts
    // again from an intact table.
    const std::string table = object.SpeciesTable(ComponentIndex(object, kProton));
    ASSERT_FALSE(table.empty());
    std::string whole;
    {
        std::ifstream in(table, std::ios::binary);
        whole.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    struct Case {
        const char* name;
        bool cut;  // else removed
        int graphType;
        const char* reason;
    };
    const Case cases[] = {
        {"X-Y plot, table cut to 100 bytes", true, kXYPlot, "is damaged"},
        {"X-Y plot, table removed", false, kXYPlot, "No such file or directory"},
        {"bar chart, table cut to 100 bytes", true, kBarChart, "is damaged"},
        {"bar chart, table removed", false, kBarChart, "No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first and third cases truncate the table to 100 bytes, and the others delete it;
        // both must give the same refusal with a different reason.
        if (c.cut)
            fs::resize_file(table, 100);
        else
            fs::remove(table);
        GraphicsManagerDialog* dialog = Open(object);
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(TestDriver::Choose(dialog->GraphTypeList(), c.graphType));
        ChooseComponent(dialog, object, kProton);
        // A stale plot-data file, to show that a refused plot deletes even a file it did not
        // write.
        std::ofstream(PlotFile()) << "1 1\n9999 10 0 100\nan earlier plot\n";
        dialog->Event(UI_EVENT(CMD_ACCEPT));
        driver.RunUntilIdle();
        ASSERT_EQ(driver.Reports().size(), 1u);
        const std::string& text = driver.Reports()[0].text;
        EXPECT_EQ(text.rfind("Unable to extract graphical data from damaged.TVD. The species "
                             "table of H(+) cannot be read: ",
                             0),
                  0u)
            << text;
        EXPECT_NE(text.find(table), std::string::npos) << text;
        EXPECT_NE(text.find(c.reason), std::string::npos) << text;
        EXPECT_TRUE(IsOpen(dialog));
        EXPECT_EQ(gGraphWindows[0], nullptr);
        EXPECT_FALSE(fs::exists(PlotFile())) << "a plot-data file was left";
        // Clearing the records before Cancel makes the next case's count start at zero.
        driver.ClearRecords();
        dialog->Event(UI_EVENT(CMD_CANCEL));
        driver.RunUntilIdle();
        // Truncating and rewriting also recreates a removed table.
        std::ofstream(table, std::ios::binary | std::ios::trunc) << whole;
    }
}

TEST_F(GraphicsManager, WithEveryGraphSlotTakenPlotSaysSoAndLeavesNoFile) {
    std::vector<UIW_WINDOW*> taken;
    // Placeholder windows fill every graph slot. Object 2 plots a bar chart by default, so Accept
    // needs no ticks.
    for (int s = 0; s < GraphicsManagerDialog::kMaxGraphWindows; ++s) {
        taken.push_back(new UIW_WINDOW(0, 0, 10, 5));
        gGraphWindows[s] = taken.back();
    }
    const DataObject& object = Obj(2);
    GraphicsManagerDialog* dialog = Open(object);
    ASSERT_NE(dialog, nullptr);
    const std::size_t before = windows().Windows().size();
    dialog->Event(UI_EVENT(CMD_ACCEPT));
    driver.RunUntilIdle();
    ASSERT_EQ(driver.Reports().size(), 1u);
    EXPECT_EQ(driver.Reports()[0].text,
              "Sorry, no more than 5 Graphic windows can be open at one time");
    EXPECT_FALSE(fs::exists(PlotFile()));
    // The dialog closes even though no graph could open, which also calls the callback once.
    EXPECT_EQ(windows().Windows().size(), before - 1);  // the dialog went, no graph came
    EXPECT_EQ(closed_, 1);
    // The refusal must leave every placeholder in its slot; the test deletes them itself, and
    // TearDown then clears the slots.
    for (int s = 0; s < GraphicsManagerDialog::kMaxGraphWindows; ++s)
        EXPECT_EQ(gGraphWindows[s], taken[static_cast<std::size_t>(s)]);
    for (UIW_WINDOW* w : taken) delete w;
}

TEST_F(GraphicsManager, ObjectsWithNothingToPlotGetAMessage) {
    // empty.TVD holds no observations, started.TVD holds only a first line, and gone.TVD does not
    // exist.
    const std::string dir = *scratch_ / "hostile";
    WriteEmptyObject(dir, "empty.TVD");
    std::ofstream(dir + "/started.TVD") << "3 1\n";
    struct Case {
        const char* name;
        std::string descriptor;
        std::string message;
    };
    const Case cases[] = {
        {"no observations", "empty.TVD", "holds no observations"},
        {"the engine's start only", "started.TVD", "started.TVD"},
        {"no descriptor", "gone.TVD", "gone.TVD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        driver.ClearRecords();
        closed_ = 0;
        const std::size_t before = windows().Windows().size();
        // In each case no dialog is returned, exactly one message names the problem, no window is
        // added, and the callback is still called once.
        EXPECT_EQ(OpenGraphicsManager(dir, c.descriptor, [this] { ++closed_; }), nullptr);
        driver.RunUntilIdle();
        ASSERT_EQ(driver.Reports().size(), 1u);
        EXPECT_NE(driver.Reports()[0].text.find(c.message), std::string::npos)
            << driver.Reports()[0].text;
        EXPECT_EQ(windows().Windows().size(), before);
        EXPECT_EQ(closed_, 1);
    }
}

TEST_F(GraphicsManager, ClosingThroughTheSystemMenuTellsTheOutputManager) {
    GraphicsManagerDialog* dialog = Open(Obj(2));
    ASSERT_NE(dialog, nullptr);
    // ZEV_CLOSE goes to the window manager instead of the dialog, as a system-menu close does.
    windows().Event(UI_EVENT(ZEV_CLOSE));
    driver.RunUntilIdle();
    EXPECT_FALSE(IsOpen(dialog));
    EXPECT_EQ(closed_, 1);
    // Slot 0 is still the first free one of the 5, so closing plotted nothing.
    EXPECT_EQ(FirstFreeSlot(gGraphWindows, 5), 0);
}

}  // namespace
}  // namespace graphicstest
