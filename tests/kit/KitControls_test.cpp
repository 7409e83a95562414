/*
 * Exercises the kit's controls through one Controls fixture: each test builds objects inside a
 * fresh 60-by-20 window, shows it by adding it to the window manager, then drives clicks, keys,
 * focus and scrolling through kit::TestDriver and checks values, flags, native widgets and pixels.
 * Controls given Record as their user function write every call into the global gCalls, which
 * SetUp clears, so a test can compare the exact sequence of codes a control delivered. Tests that
 * reuse the window across cases in a loop subtract each control from the window before deleting
 * it.
 */
#include "KitTestSupport.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <cstring>
#include <filesystem>
#include <functional>

namespace {

using kittest::KitTest;

// One call to a user function: the event's type and raw code as delivered, plus the code the
// control passed in.
struct Call {
    EVENT_TYPE type;
    int rawCode;
    EVENT_TYPE ccode;
};
// Shared log of Record calls, cleared in SetUp and again before each case of a looped test so only
// that case's calls are compared.
std::vector<Call> gCalls;

// User function for controls under test: it logs the call and hands the code back unchanged, so
// the control carries on as if it had no function attached.
EVENT_TYPE Record(UI_WINDOW_OBJECT*, UI_EVENT& event, EVENT_TYPE ccode) {
    gCalls.push_back({event.type, event.rawCode, ccode});
    return ccode;
}

// Only the codes from gCalls, in call order, for comparing with an expected list.
std::vector<EVENT_TYPE> Codes() {
    std::vector<EVENT_TYPE> codes;
    for (const Call& c : gCalls) codes.push_back(c.ccode);
    return codes;
}

class Controls : public KitTest {
  protected:
    void SetUp() override {
        KitTest::SetUp();
        gCalls.clear();
        // A new window for each test, not yet shown; tests add controls first and call Show only
        // when they need native widgets.
        window = new UIW_WINDOW(1, 1, 60, 20);
    }
    // A window never shown belongs to the test, not to the window manager.
    void TearDown() override {
        // Contains decides the owner at teardown, so a test may call Show or not without changing
        // its cleanup.
        if (!windows().Contains(window)) delete window;
        KitTest::TearDown();
    }
    // Adding the window to the window manager is what shows it; controls added afterwards join a
    // window that is already shown.
    void Show() { windows().Add(window); }
    UIW_WINDOW* window = nullptr;
};

// ---- real fields

TEST_F(Controls, RealFieldShowsItsNumberFormat) {
    // Each case builds a field on a local double and reads its text straight after construction,
    // without showing it; the flag words are used as they stand.
    struct Case {
        int nmFlags;
        double value;
        const char* text;
    } cases[] = {
        {0x300, 7.0, "7.00"},
        {0x300, 0.000123456, "0.000123"},
        {0x320, 0.00123, "1.230E-03"},
        {0x420, 12345.678, "1.2346E+04"},
        {0x90400, 0.0012345, "0.001234"},
        {0, 2.5, "2.5"},
        {0x220, -0.5, "-5.00E-01"},
        // A whole number that fills the digits shows without a trailing point.
        {0x300, 115.0, "115"},
        {0x300, -115.0, "-115"},
        {0x300, 25.5, "25.5"},
        {0x300, 0.0, "0.00"},
        {0x300, 1150.0, "1.15E+03"},
        {0x100, 100000.0, "1E+05"},
    };
    for (const Case& c : cases) {
        // The expected text names the failing case in the test output.
        SCOPED_TRACE(c.text);
        double value = c.value;
        UIW_REAL field(0, 0, 12, &value, "", c.nmFlags);
        EXPECT_EQ(field.Text(), c.text);
    }
}

// The display precision must not reach the stored double: the text shows 1.235E+00, yet Value and
// the bound variable both keep the full value.
TEST_F(Controls, RealFieldKeepsItsDoubleWhateverItShows) {
    double value = 0.0;
    auto* field = new UIW_REAL(1, 1, 12, &value, "", 0x320);
    *window + field;
    Show();
    field->SetValue(1.23456789012345);
    EXPECT_EQ(field->Text(), "1.235E+00");
    EXPECT_EQ(field->Value(), 1.23456789012345);
    EXPECT_EQ(value, 1.23456789012345);
    auto* other = new UIW_STRING(1, 3, 10, "", 10);
    *window + other;
    // Focusing the field and then another control runs the field's leave handling without any
    // typing, and the value must still be exact afterwards.
    kit::TestDriver::Focus(field);
    kit::TestDriver::Focus(other);
    EXPECT_EQ(value, 1.23456789012345) << "leaving the field untouched must not round it";
}

// Type returns whether the typed text was taken; on refusal the bound double keeps its starting
// 1.0, which is why every refused case expects 1.0.
TEST_F(Controls, RealFieldRefusesTextOutsideItsRange) {
    // Range text is "low..high", "..high", "low.." or empty for no bound; the cases show
    // surrounding spaces are accepted and trailing letters refused.
    struct Case {
        const char* range;
        const char* typed;
        bool accepted;
        double result;
    } cases[] = {
        {"0..14", "15", false, 1.0},    {"0..14", "7.5", true, 7.5},
        {"..0", "-3.5", true, -3.5},    {"..0", "1", false, 1.0},
        {"1e-7..", "1e-8", false, 1.0}, {"1e-7..", "2e-7", true, 2e-7},
        {"", "abc", false, 1.0},        {"0..", "5x", false, 1.0},
        {"", "-1e300", true, -1e300},   {"-1000.0..1000.0", " 12 ", true, 12.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.range) + " / " + c.typed);
        double value = 1.0;
        auto* field = new UIW_REAL(1, 1, 12, &value, c.range, 0);
        *window + field;
        // Only the first case shows the window; later fields join it while it is already shown.
        if (!windows().Contains(window)) Show();
        EXPECT_EQ(kit::TestDriver::Type(field, c.typed), c.accepted);
        EXPECT_EQ(value, c.result);
        // The field leaves the window before it is deleted, so the window holds no pointer to it
        // when the next case starts.
        window->Subtract(field);
        delete field;
    }
}

// SetRange replaces the constructor's range text: "0.0.." refuses -1, while "-10..10" accepts it
// and refuses 11.
TEST_F(Controls, RangeTextCanBeReplaced) {
    double value = 5.0;
    UIW_REAL field(0, 0, 12, &value, "0.0..", 0);
    EXPECT_FALSE(field.InRange(-1.0));
    field.SetRange("-10..10");
    EXPECT_TRUE(field.InRange(-1.0));
    EXPECT_FALSE(field.InRange(11.0));
}

TEST_F(Controls, IntegerAndStringFieldsTakeTypedText) {
    int points = 10;
    char name[16] = "seawater";
    auto* integer = new UIW_INTEGER(1, 1, 8, &points, "1..1000");
    // The maximum length is 10 while the buffer holds 16, so a cut to 10 characters plus the
    // terminator fits in place.
    auto* string = new UIW_STRING(1, 2, 12, name, 10);
    *window + integer + string;
    Show();
    EXPECT_TRUE(kit::TestDriver::Type(integer, "250"));
    EXPECT_EQ(points, 250);
    // Both 0 (below the range 1..1000) and the fractional "2.5" are refused, and the last good
    // value 250 stays.
    EXPECT_FALSE(kit::TestDriver::Type(integer, "0"));
    EXPECT_FALSE(kit::TestDriver::Type(integer, "2.5"));
    EXPECT_EQ(points, 250);
    EXPECT_TRUE(kit::TestDriver::Type(string, "riverwater123"));
    EXPECT_STREQ(name, "riverwater") << "cut to the field's maximum length, written in place";
    EXPECT_EQ(string->Text(), "riverwater");
}

// ---- buttons

TEST_F(Controls, ButtonKindsDeliverOneCodePerClick) {
    struct Case {
        const char* name;
        int btFlags;
        std::vector<EVENT_TYPE> codes;
        bool selectedAfterOne;
        bool selectedAfterTwo;
    } cases[] = {
        {"push", BTF_NO_FLAGS, {ZEV_SELECT, ZEV_SELECT}, false, false},
        {"check box", BTF_CHECK_BOX, {ZEV_END_SELECT, ZEV_END_SELECT}, true, false},
        {"two-state", BTF_TWO_STATE, {ZEV_END_SELECT, ZEV_END_SELECT}, true, false},
        {"radio", BTF_RADIO_BUTTON, {ZEV_END_SELECT, ZEV_END_SELECT}, true, true},
    };
    // Shown once before the loop; each button is added to the live window and taken out again
    // after its case.
    Show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gCalls.clear();
        // Value 7 and no image; Record logs each code the button delivers.
        auto* button = new UIW_BUTTON(1, 1, 20, c.name, c.btFlags, WOF_NO_FLAGS, 7, "", Record);
        *window + button;
        kit::TestDriver::Click(button);
        EXPECT_EQ(button->IsSelected(), c.selectedAfterOne);
        kit::TestDriver::Click(button);
        EXPECT_EQ(button->IsSelected(), c.selectedAfterTwo);
        EXPECT_EQ(Codes(), c.codes);
        window->Subtract(button);
        delete button;
    }
}

// Select is the keyboard route: exactly one call arrives, with ZEV_SELECT and raw code 13, and a
// two-state button ends up selected.
TEST_F(Controls, EnterSelectsWithRawCode13) {
    auto* button = new UIW_BUTTON(1, 1, 20, "H2O", BTF_TWO_STATE, WOF_NO_FLAGS, 2, "", Record);
    *window + button;
    Show();
    kit::TestDriver::Select(button);
    ASSERT_EQ(gCalls.size(), 1u);
    EXPECT_EQ(gCalls[0].ccode, ZEV_SELECT);
    EXPECT_EQ(gCalls[0].rawCode, 13);
    EXPECT_TRUE(button->IsSelected());
}

// Greying a shown control reaches its widget at once, and a second call changes nothing.
TEST_F(Controls, SetSelectableGreysAShownControlAndGivesItBack) {
    auto* button =
        new UIW_BUTTON(1, 1, 20, "Options", BTF_SEND_MESSAGE, WOF_NO_FLAGS, 2, "", Record);
    *window + button;
    Show();
    // Once the window is shown the native handle is a QWidget, so its enabled state can be read
    // directly.
    auto* widget = static_cast<QWidget*>(button->NativeHandle());
    ASSERT_NE(widget, nullptr);
    ASSERT_TRUE(widget->isEnabled());

    // SetSelectable returns true when it changes the state, and the change reaches the widget
    // without running the event loop.
    EXPECT_TRUE(button->SetSelectable(false));
    EXPECT_FALSE(button->IsSelectable());
    EXPECT_FALSE(widget->isEnabled());
    EXPECT_FALSE(button->SetSelectable(false)) << "already greyed";
    EXPECT_NE(button->woFlags & WOF_NON_SELECTABLE, 0) << "a second greying must not flip it back";

    EXPECT_TRUE(button->SetSelectable(true));
    EXPECT_TRUE(button->IsSelectable());
    EXPECT_TRUE(widget->isEnabled());
}

// No user functions here: with BTF_SEND_MESSAGE a click queues an event whose type is the button's
// value, so clicking Closed queues only 10318.
TEST_F(Controls, RadioButtonClearsItsSiblings) {
    auto* group = new UIW_GROUP(1, 1, 30, 4, "Calculation Type:");
    auto* open =
        new UIW_BUTTON(1, 1, 25, "Open", BTF_RADIO_BUTTON | BTF_SEND_MESSAGE, WOF_NO_FLAGS, 10317);
    auto* closed = new UIW_BUTTON(1, 2, 25, "Closed", BTF_RADIO_BUTTON | BTF_SEND_MESSAGE,
                                  WOF_NO_FLAGS, 10318);
    *group + open + closed;
    *window + group;
    Show();
    open->SetSelected(true);
    kit::TestDriver::Click(closed);
    EXPECT_FALSE(open->IsSelected());
    EXPECT_TRUE(closed->IsSelected());
    EXPECT_EQ(QueuedTypes(), (std::vector<EVENT_TYPE>{10318}));
    // The flag is set directly and INFO_CHANGED_FLAGS makes the group apply it; Click then reports
    // failure for a button inside the greyed group.
    group->woFlags |= WOF_NON_SELECTABLE;
    group->Information(INFO_CHANGED_FLAGS);
    EXPECT_FALSE(kit::TestDriver::Click(open)) << "a greyed group greys its buttons";
}

// Images are looked up by name in gDefaultStorage, so the test installs its own storage with two
// 2-by-2 pictures and puts the previous storage back at the end.
TEST_F(Controls, TextAndImageChangeAtRunTime) {
    UI_STORAGE storage;
    UI_IMAGE picture{2, 2, {0xFF0000FFu, 0xFF0000FFu, 0xFF0000FFu, 0xFF0000FFu}};
    storage.Put("select", picture);
    storage.Put("desel", picture);
    UI_STORAGE* previous = gDefaultStorage;
    gDefaultStorage = &storage;
    // This unshown button only carries the image name "desel", which INFO_GET_IMAGE hands back as
    // a std::string pointer.
    UIW_BUTTON holder(0, 0, 1, "", BTF_NO_FLAGS, WOF_NO_FLAGS, 0, "desel");
    auto* button = new UIW_BUTTON(1, 1, 12, "&Select", BTF_SEND_MESSAGE, WOF_NO_FLAGS, 1, "select");
    *window + button;
    Show();
    auto* name = static_cast<std::string*>(holder.Information(INFO_GET_IMAGE));
    ASSERT_NE(name, nullptr);
    // INFO_SET_IMAGE takes the name as a char pointer, hence the const_cast on the string's
    // buffer.
    button->Information(INFO_SET_IMAGE, const_cast<char*>(name->c_str()));
    button->SetText("&Deselect");
    // The checks then read the new image name and the text the native widget shows, hotkey mark
    // included.
    button->Information(INFO_CHANGED_FLAGS);
    EXPECT_EQ(button->ImageName(), "desel");
    EXPECT_EQ(kit::TestDriver::Text(button), "&Deselect");
    gDefaultStorage = previous;
}

// ---- lists and combo boxes

TEST_F(Controls, ListItemsBecomeCurrentThenSelected) {
    auto* list = new UIW_VT_LIST(1, 1, 20, 5);
    // Three items with values 0, 1 and 2, each logging through Record.
    for (int i = 0; i < 3; ++i)
        *list + new UIW_BUTTON(0, 0, 18, "item", BTF_NO_3D, WOF_NO_FLAGS, i, "", Record);
    *window + list;
    Show();
    // Setting the index from code logs nothing but ZEV_CURRENT.
    list->SetCurrentIndex(1);
    EXPECT_EQ(Codes(), (std::vector<EVENT_TYPE>{ZEV_CURRENT}));
    gCalls.clear();
    kit::TestDriver::Click(list->Item(2));
    // A click on item 2 while item 1 is current logs three codes in this order.
    EXPECT_EQ(Codes(), (std::vector<EVENT_TYPE>{ZEV_NOT_CURRENT, ZEV_CURRENT, ZEV_END_SELECT}))
        << "the old item leaves, the new one becomes current, then the click selects it";
    EXPECT_EQ(list->CurrentIndex(), 2);
    EXPECT_EQ(list->Item(2)->value, 2);
    // Destroy empties the list; the event loop runs before the count and the current index, now
    // -1, are checked.
    list->Destroy();
    driver.RunUntilIdle();
    EXPECT_EQ(list->Count(), 0);
    EXPECT_EQ(list->CurrentIndex(), -1);
}

// Each item's function climbs three Parent links on ZEV_SELECT, and the test expects that to land
// on the window holding the combo box.
TEST_F(Controls, ComboItemsReachTheirWindowThreeLevelsUp) {
    UI_WINDOW_OBJECT* reached = nullptr;
    auto* combo = new UIW_COMBO_BOX(1, 1, 15, 4);
    for (int i = 0; i < 4; ++i) {
        *combo + new UIW_BUTTON(0, 0, 15, "kind " + std::to_string(i), BTF_NO_3D, WOF_NO_FLAGS, i,
                                "",
                                [&reached](UI_WINDOW_OBJECT* item, UI_EVENT&, EVENT_TYPE ccode) {
                                    if (ccode == ZEV_SELECT)
                                        reached = item->Parent()->Parent()->Parent();
                                    return ccode;
                                });
    }
    *window + combo;
    Show();
    EXPECT_EQ(combo->Count(), 4);
    // Choose picks index 2 and returns whether it could; the shown text becomes that item's text.
    ASSERT_TRUE(kit::TestDriver::Choose(combo, 2));
    EXPECT_EQ(reached, window);
    EXPECT_EQ(combo->CurrentIndex(), 2);
    EXPECT_EQ(kit::TestDriver::Text(combo), "kind 2");
    // Setting the index from code updates the shown text as well.
    combo->SetCurrentIndex(0);
    EXPECT_EQ(kit::TestDriver::Text(combo), "kind 0");
    combo->Destroy();
    driver.RunUntilIdle();
    EXPECT_EQ(combo->Count(), 0);
}

// ---- scroll bars

class CountingBar : public UIW_SCROLL_BAR {
  public:
    using UIW_SCROLL_BAR::UIW_SCROLL_BAR;
    // Notes the wParam of every raw vertical-scroll message before the base class handles it, so
    // the test sees which native codes arrived.
    EVENT_TYPE Event(const UI_EVENT& event) override {
        if (event.type == ZEV_RAW_MESSAGE && event.message.message == WM_VSCROLL) {
            raw.push_back(static_cast<int>(event.message.wParam));
        }
        return UIW_SCROLL_BAR::Event(event);
    }
    std::vector<int> raw;
};

TEST_F(Controls, ScrollActionsComeAsPairsAndReachTheUserFunction) {
    struct Case {
        int code;
        EVENT_TYPE action;
        int current;
    } cases[] = {
        {SB_LINEDOWN, ZEV_MOVE_DOWN, 11}, {SB_LINEUP, ZEV_MOVE_UP, 9},
        {SB_PAGEDOWN, ZEV_PAGE_DOWN, 15}, {SB_PAGEUP, ZEV_PAGE_UP, 5},
        {SB_TOP, ZEV_MOVE_FIRST, 0},      {SB_BOTTOM, ZEV_MOVE_LAST, 40},
    };
    auto* bar = new CountingBar(0, 0, 0, 0, SBF_VERTICAL, WOF_NO_FLAGS, Record);
    *window + bar;
    Show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Every case starts from current 10 within the bounds 0 and 40; the expectations show a
        // line moves by 1 (11, 9), a page by 5 (15, 5), and top and bottom reach 0 and 40.
        bar->scroll = UI_SCROLL_INFORMATION{10, 0, 40, 5, 1};
        bar->raw.clear();
        gCalls.clear();
        kit::TestDriver::Scroll(bar, c.code);
        // One native action arrives as a pair, the action and then SB_ENDSCROLL, yet the user
        // function runs once, with the action as event type and ZEV_SELECT as code.
        EXPECT_EQ(bar->raw, (std::vector<int>{c.code, SB_ENDSCROLL}));
        ASSERT_EQ(gCalls.size(), 1u);
        EXPECT_EQ(gCalls[0].type, c.action);
        EXPECT_EQ(gCalls[0].ccode, ZEV_SELECT);
        EXPECT_EQ(bar->scroll.current, c.current);
    }
    // The window reports the added vertical bar for INFO_VERTICAL_SCROLL and has no horizontal
    // one.
    EXPECT_EQ(window->Information(INFO_VERTICAL_SCROLL), bar);
    EXPECT_EQ(window->Information(INFO_HORIZONTAL_SCROLL), nullptr);
}

// ---- tables

struct Cell {
    // Fixed-size record data; text holds up to 24 characters plus the terminator, and sizeof(Cell)
    // is the table's record size.
    char text[25];
    char flag;
};

// Logs record events with their raw codes, which the test reads as record indices.
class LoggingRecord : public UIW_TABLE_RECORD {
  public:
    LoggingRecord() : UIW_TABLE_RECORD(10, 1) {}
    EVENT_TYPE Event(const UI_EVENT& event) override {
        if (event.type == ZEV_TABLE_RECORD || event.type == ZEV_CURRENT ||
            event.type == ZEV_NOT_CURRENT) {
            if (!painting()) log.push_back({event.type, event.rawCode});
        }
        return UIW_TABLE_RECORD::Event(event);
    }
    // Returns false, so every matching event is logged.
    static bool painting() { return false; }
    std::vector<std::pair<EVENT_TYPE, int>> log;
};

TEST_F(Controls, TableMovesRecordsAndTellsTheRecordObjectAboutCurrentCells) {
    auto* table =
        new UIW_TABLE(0, 0, 40, 8, 2, sizeof(Cell), 2 * 400, nullptr, 4, TBLF_GRID, WOF_BORDER);
    auto* record = new LoggingRecord;
    *record + new UIW_STRING(0, 0, 10, "", 20);
    *table + record + new UIW_SCROLL_BAR(0, 0, 0, 0, SBF_VERTICAL, 548);
    *window + table;
    Show();
    // Labels the four starting records r0 to r3 so their moves can be traced.
    for (int i = 0; i < 4; ++i)
        std::snprintf(static_cast<Cell*>(table->RecordData(i))->text, 25, "r%d", i);
    Cell inserted{"new", 1};
    // Two inserts at 2 give r0 r1 new new r2 r3, putting r2 at index 4.
    ASSERT_TRUE(table->InsertRecord(2, &inserted));
    ASSERT_TRUE(table->InsertRecord(2, &inserted));
    EXPECT_EQ(table->RecordCount(), 6);
    EXPECT_STREQ(static_cast<Cell*>(table->RecordData(4))->text, "r2");
    // Deleting index 2 leaves r0 r1 new r2 r3; with five records index 5 is past the end, so that
    // delete fails and the count stays 5.
    ASSERT_TRUE(table->DeleteRecord(2));
    EXPECT_STREQ(static_cast<Cell*>(table->RecordData(2))->text, "new");
    EXPECT_STREQ(static_cast<Cell*>(table->RecordData(3))->text, "r2");
    EXPECT_FALSE(table->DeleteRecord(5));
    EXPECT_EQ(table->RecordCount(), 5);

    // Moving from 1 to 3 must tell the record object to leave record 1, then load record 3, then
    // become current.
    table->SetCurrentRecord(1);
    record->log.clear();
    table->SetCurrentRecord(3);
    std::vector<std::pair<EVENT_TYPE, int>> expected = {
        {ZEV_NOT_CURRENT, 1}, {ZEV_TABLE_RECORD, 3}, {ZEV_CURRENT, 3}};
    std::vector<std::pair<EVENT_TYPE, int>> seen;
    // ZEV_TABLE_RECORD entries for other indices are left out, so only the order around records 1
    // and 3 is compared.
    for (const auto& e : record->log) {
        if (e.first != ZEV_TABLE_RECORD || e.second == 3) seen.push_back(e);
    }
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(record->RecordIndex(), 3);
    // The record object's data is the very pointer the table returns for record 3.
    EXPECT_EQ(record->RecordData(), table->RecordData(3));
    EXPECT_NE(table->Information(INFO_VERTICAL_SCROLL), nullptr);
}

TEST_F(Controls, TableScrollsFromItsScrollBarAndTellsItsParent) {
    // The parent writes its name and each event type into the fixture's log, so the scroll notice
    // can be found as "PANE " plus the code.
    kittest::RecordingWindow* pane = new kittest::RecordingWindow("PANE", &log);
    auto* table =
        new UIW_TABLE(0, 0, 40, 4, 1, sizeof(Cell), 400, nullptr, 20, TBLF_GRID, WOF_BORDER);
    auto* record = new UIW_TABLE_RECORD(10, 1);
    *record + new UIW_STRING(0, 0, 10, "", 20);
    auto* bar = new UIW_SCROLL_BAR(0, 0, 0, 0, SBF_VERTICAL, 548);
    *table + record + bar;
    *pane + table;
    windows().Add(pane);
    driver.RunUntilIdle();
    // The row height is known only after the event loop has laid the table out.
    ASSERT_GT(table->vScroll.delta, 0);
    int rowHeight = table->vScroll.delta;
    log.clear();
    kit::TestDriver::Scroll(bar, SB_LINEDOWN);
    EXPECT_EQ(table->vScroll.current, bar->scroll.current);
    // The first visible record is the scroll position divided by the row height.
    EXPECT_EQ(table->FirstVisibleRecord(), table->vScroll.current / rowHeight);
    EXPECT_TRUE(kittest::Contains(log, "PANE " + std::to_string(ZEV_SCROLL_VERTICAL)));
    UI_REGION client;
    ASSERT_EQ(table->Information(INFO_CLIENT_REGION, &client), &client);
    EXPECT_GT(client.Width(), 0);
    // Sending ZEV_SCROLL_VERTICAL with three row heights goes straight to record 3, the same
    // division the other way.
    table->Event(UI_EVENT(ZEV_SCROLL_VERTICAL, 3 * rowHeight));
    EXPECT_EQ(table->FirstVisibleRecord(), 3);
}

// ---- geometry manager

TEST_F(Controls, GeometryManagerAttachesCentresAndBounds) {
    auto* panel = new UIW_WINDOW(0, 0, 5, 5);
    auto* ok = new UIW_BUTTON(0, 0, 12, "OK");
    auto* view = new UIW_WINDOW(0, 0, 5, 5);
    auto* manager = new UI_GEOMETRY_MANAGER;
    *manager + new UI_ATTACHMENT(panel, nullptr, ATCF_LEFT, 0) +
        new UI_ATTACHMENT(panel, nullptr, ATCF_TOP, 0) +
        new UI_ATTACHMENT(panel, nullptr, ATCF_RIGHT | ATCF_STRETCH, 0) +
        new UI_RELATIVE_CONSTRAINT(ok, RLCF_HORIZONTAL_CENTER, 50) +
        new UI_ATTACHMENT(ok, nullptr, ATCF_BOTTOM, 1) +
        new UI_ATTACHMENT(view, panel, ATCF_TOP | ATCF_OPPOSITE, 0) +
        new UI_ATTACHMENT(view, nullptr, ATCF_RIGHT | ATCF_STRETCH, 0) +
        new UI_DIMENSION_CONSTRAINT(view, DNCF_WIDTH, 20, 30);
    *window + manager + panel + ok + view;
    Show();
    driver.RunUntilIdle();
    UI_REGION client;
    window->Information(INFO_CLIENT_REGION, &client);
    const UI_DISPLAY& d = *UI_WINDOW_OBJECT::display;
    UI_REGION p = panel->TrueRegion();
    EXPECT_EQ(p.left, 0);
    EXPECT_EQ(p.right, client.right);
    UI_REGION o = ok->TrueRegion();
    EXPECT_NEAR((o.left + o.right) / 2.0, client.Width() / 2.0, 1.0);
    // A bottom offset of 1 is one cell, so OK's bottom sits cellHeight pixels above the client
    // bottom.
    EXPECT_EQ(o.bottom, client.bottom - d.cellHeight);
    UI_REGION v = view->TrueRegion();
    // ATCF_OPPOSITE ties the view's top to the panel's far edge, one pixel below the panel's
    // bottom.
    EXPECT_EQ(v.top, p.bottom + 1);
    // The view stretches to the right edge, and the dimension bounds 20 and 30 hold its width at
    // 30 cells.
    EXPECT_EQ(v.Width(), 30 * d.cellWidth);
}

// ---- owner drawing

class Painted : public UIW_WINDOW {
  public:
    // WOS_OWNERDRAW sends painting through DrawItem.
    Painted() : UIW_WINDOW(1, 1, 10, 3) { woStatus |= WOS_OWNERDRAW; }
    // Counts each call and fills the asked region in blue; its bounds are inclusive, hence the +1
    // on right and bottom.
    EVENT_TYPE DrawItem(const UI_EVENT& event, EVENT_TYPE) override {
        ++draws;
        platform::DeviceContext* dc = BeginDrawing();
        dc->FillRect(event.region.left, event.region.top, event.region.right + 1,
                     event.region.bottom + 1, KitColourRgb(CLR_BLUE));
        EndDrawing();
        return 1;
    }
    void PaintNow(int colour) {
        // Paints a corner only, as a progress bar grows its bar.
        platform::DeviceContext* dc = BeginDrawing();
        dc->FillRect(0, 0, 5, 5, KitColourRgb(colour));
        EndDrawing();
    }
    int draws = 0;
};

// Reads one pixel from a fresh grab of the object's native widget.
QRgb PixelOf(UI_WINDOW_OBJECT* object, int x, int y) {
    QImage image = static_cast<QWidget*>(object->NativeHandle())->grab().toImage();
    return image.pixel(x, y);
}

// Painting a corner before the first paint must not leave the rest blank: the corner is red and a
// point outside it still shows DrawItem's blue.
TEST_F(Controls, APartialRedrawBeforeTheFirstPaintStillShowsTheWholePicture) {
    Show();
    auto* painted = new Painted;
    *window + painted;
    painted->PaintNow(CLR_RED);
    EXPECT_EQ(PixelOf(painted, 2, 2), qRgb(170, 0, 0));
    EXPECT_EQ(PixelOf(painted, 20, 10), qRgb(0, 0, 170));
}

TEST_F(Controls, OwnerDrawnWindowsPaintThroughDrawItemAndAtOnceOutsideIt) {
    auto* painted = new Painted;
    *window + painted;
    Show();
    // DrawItem runs at least once during the first paint, filling the whole window blue.
    driver.RunUntilIdle();
    EXPECT_EQ(PixelOf(painted, 20, 10), qRgb(0, 0, 170));
    EXPECT_GE(painted->draws, 1);
    // Painting outside DrawItem shows at once and keeps the blue already drawn elsewhere.
    painted->PaintNow(CLR_RED);
    EXPECT_EQ(PixelOf(painted, 2, 2), qRgb(170, 0, 0));
    EXPECT_EQ(PixelOf(painted, 20, 10), qRgb(0, 0, 170));
    EXPECT_NE(UIW_WINDOW(0, 0, 1, 1).BeginDrawing(), nullptr)
        << "without a native window drawing goes nowhere";
}

// ---- palettes

QImage Picture(UI_WINDOW_OBJECT* object) {
    return static_cast<QWidget*>(object->NativeHandle())->grab().toImage();
}

// The darkest pixel of a picture, by its sum of red, green and blue.
int DarkestInk(const QImage& image) {
    // Starts at white's sum, 765, so an all-white picture returns 765.
    int darkest = 3 * 255;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            darkest = std::min(darkest, c.red() + c.green() + c.blue());
        }
    return darkest;
}

// A prompt, radio button or check box greyed with the dimmed map and given the normal map again
// looks exactly like its twin that never had a map; greyed, it stands on the same background with
// paler text.
TEST_F(Controls, RestoredPaletteLooksLikeNoneAndDimmedKeepsTheBackground) {
    struct Case {
        const char* name;
        std::function<UI_WINDOW_OBJECT*(int top)> make;
    } cases[] = {
        {"prompt", [](int top) { return new UIW_PROMPT(2, top, 14, "Temp. (°C):"); }},
        {"radio button",
         [](int top) { return new UIW_BUTTON(2, top, 14, "Fixed", BTF_RADIO_BUTTON); }},
        {"check box", [](int top) { return new UIW_BUTTON(2, top, 14, "On", BTF_CHECK_BOX); }},
    };
    struct Twins {
        UI_WINDOW_OBJECT* never;
        UI_WINDOW_OBJECT* restored;
        UI_WINDOW_OBJECT* dimmed;
        UI_WINDOW_OBJECT* fromSelected;
    };
    // The focus goes to this field, so that no compared object shows a focus frame.
    *window + new UIW_STRING(30, 1, 10, "focus", 10);
    std::vector<Twins> twins;
    int top = 1;
    for (const Case& c : cases) {
        // Four copies of each kind, each on its own row, so every kind takes four rows.
        Twins t{c.make(top), c.make(top + 1), c.make(top + 2), c.make(top + 3)};
        top += 4;
        *window + t.never + t.restored + t.dimmed + t.fromSelected;
        twins.push_back(t);
    }
    Show();
    driver.RunUntilIdle();
    for (const Twins& t : twins) {
        // restored goes dimmed then normal, dimmed stays dimmed, fromSelected goes selected then
        // normal, and never keeps no map as the reference.
        t.restored->SetPalette(gDimmedPalette);
        t.restored->SetPalette(gNormalPalette);
        t.dimmed->SetPalette(gDimmedPalette);
        t.fromSelected->SetPalette(gSelectedPalette);
        t.fromSelected->SetPalette(gNormalPalette);
    }
    driver.RunUntilIdle();
    // The screenshot goes under the build directory for looking at by eye; the pixel checks below
    // do not depend on it.
    const std::filesystem::path dir = std::filesystem::path(TAVRIX_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(kit::TestDriver::Screenshot(window, (dir / "kit_restored_palettes.png").string()));

    for (std::size_t k = 0; k < twins.size(); ++k) {
        SCOPED_TRACE(cases[k].name);
        const Twins& t = twins[k];
        const QImage never = Picture(t.never);
        EXPECT_EQ(Picture(t.restored), never);
        EXPECT_EQ(Picture(t.fromSelected), never);
        const QImage dimmed = Picture(t.dimmed);
        ASSERT_EQ(dimmed.size(), never.size());
        // The corner and the right edge at half height are background, which must match between
        // the dimmed and the never-mapped twin.
        EXPECT_EQ(dimmed.pixelColor(0, 0), never.pixelColor(0, 0));
        EXPECT_EQ(dimmed.pixelColor(never.width() - 1, never.height() / 2),
                  never.pixelColor(never.width() - 1, never.height() / 2));
        EXPECT_GT(DarkestInk(dimmed), DarkestInk(never)) << "dimmed text is paler";
    }
}

// A map of a colour of its own still fills a prompt's background; a field keeps the white face of
// the dimmed map, also inside a window whose map is grey.
TEST_F(Controls, OtherPalettesAndFieldsFillTheirBackground) {
    auto* prompt = new UIW_PROMPT(2, 1, 20, "Select Components");
    auto* group = new UIW_GROUP(2, 3, 30, 4, "Wizard");
    auto* field = new UIW_STRING(2, 1, 14, "-3.50", 20);
    *group + field;
    *window + prompt + group;
    Show();
    prompt->SetPalette(gSelectedPalette);
    group->SetPalette(gWizardPalette);
    // The field is greyed and given the dimmed map; five pixels in from its right edge at half
    // height must still be white.
    field->SetSelectable(false);
    field->SetPalette(gDimmedPalette);
    driver.RunUntilIdle();
    const platform::Rgb blue = KitColourRgb(CLR_BLUE);
    // The selected map paints the prompt's corner in the kit's blue.
    EXPECT_EQ(Picture(prompt).pixelColor(0, 0), QColor(blue.red, blue.green, blue.blue));
    const QImage face = Picture(field);
    EXPECT_EQ(face.pixelColor(face.width() - 5, face.height() / 2), QColor(Qt::white));
}

}  // namespace
