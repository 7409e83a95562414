#include "KitTestSupport.h"

#include <cstring>
#include <filesystem>

namespace {

using kittest::KitTest;

// Two small pictures for the buttons, drawn here: a green tick and a red cross on clear ground.
UI_IMAGE Picture(bool tick) {
    constexpr int kSize = 16;
    UI_IMAGE image;
    image.width = kSize;
    image.height = kSize;
    image.pixels.assign(kSize * kSize, 0x00000000u);
    auto put = [&](int x, int y, std::uint32_t argb) {
        if (x >= 0 && x < kSize && y >= 0 && y < kSize)
            image.pixels[static_cast<std::size_t>(y * kSize + x)] = argb;
    };
    for (int i = 0; i < kSize; ++i) {
        for (int t = 0; t < 2; ++t) {
            if (tick) {
                if (i < 6)
                    put(2 + i, 8 + i / 1 - t + 0, 0xFF008000u);
                else
                    put(2 + i, 14 - (i - 5) - t, 0xFF008000u);
            } else {
                put(2 + i * 12 / kSize + t, 2 + i * 12 / kSize, 0xFFC00000u);
                put(13 - i * 12 / kSize - t, 2 + i * 12 / kSize, 0xFFC00000u);
            }
        }
    }
    return image;
}

using DemoWindow = KitTest;

TEST_F(DemoWindow, DrawsOffscreenToAPicture) {
    UI_STORAGE storage;
    storage.Put("check", Picture(true));
    storage.Put("cancel", Picture(false));
    UI_STORAGE* previousStorage = gDefaultStorage;
    gDefaultStorage = &storage;

    auto* frame = new UIW_WINDOW(0, 0, 100, 30, WOF_NO_FLAGS, WOAF_MDI_OBJECT);
    frame->StringID("MAINMENU");
    auto* menu = new UIW_PULL_DOWN_MENU;
    auto* file = new UIW_PULL_DOWN_ITEM("&File");
    *file + new UIW_POP_UP_ITEM("&Open", MNIF_SEND_MESSAGE, BTF_NO_FLAGS, WOF_NO_FLAGS, {}, 10241) +
        new UIW_POP_UP_ITEM +
        new UIW_POP_UP_ITEM("&Exit   Alt-F4", MNIF_SEND_MESSAGE, BTF_NO_FLAGS, WOF_NO_FLAGS, {},
                            ZEV_EXIT_REQUEST);
    auto* model = new UIW_PULL_DOWN_ITEM("&Model");
    *model + new UIW_POP_UP_ITEM("&Calculate", MNIF_SEND_MESSAGE, BTF_NO_FLAGS, WOF_NON_SELECTABLE,
                                 {}, 10251);
    *menu + file + model + new UIW_PULL_DOWN_ITEM("&About");
    *frame + new UIW_BORDER + new UIW_MAXIMIZE_BUTTON + new UIW_MINIMIZE_BUTTON +
        new UIW_SYSTEM_BUTTON + new UIW_TITLE("TAVRIX+ Version 4.6 - [No File]") + menu;
    windows().Add(frame);

    auto* child = new UIW_WINDOW(2, 1, 94, 24, WOF_NO_FLAGS, WOAF_MDI_OBJECT);
    *child + new UIW_BORDER + new UIW_SYSTEM_BUTTON + new UIW_TITLE("RunTime Manager");
    auto* prompt = new UIW_PROMPT(2, 0, "Output Data Name:");
    char name[256] = "seawater";
    auto* nameField = new UIW_STRING(20, 0, 20, name, 255);
    double temperature = 25.0;
    auto* temperatureField = new UIW_REAL(20, 1, 12, &temperature, "0.0..100.0", NMF_DIGITS(3));
    int points = 10;
    auto* pointsField = new UIW_INTEGER(20, 2, 8, &points, "1..1000");
    auto* group = new UIW_GROUP(2, 4, 38, 4, "Ionic Strength:");
    auto* calculated = new UIW_BUTTON(1, 1, 30, "&Calculated", BTF_RADIO_BUTTON);
    auto* fixed = new UIW_BUTTON(1, 2, 30, "&Fixed at value", BTF_RADIO_BUTTON);
    *group + calculated + fixed;
    calculated->SetSelected(true);
    auto* correct = new UIW_BUTTON(2, 9, 38, "Correct for &temperature", BTF_CHECK_BOX);
    correct->SetSelected(true);
    auto* combo = new UIW_COMBO_BOX(2, 11, 25, 4);
    for (const char* text : {"No surface model", "Diffuse layer", "Constant capacitance"}) {
        *combo + new UIW_BUTTON(0, 0, 25, text, BTF_NO_3D);
    }
    combo->SetCurrentIndex(1);
    auto* list = new UIW_VT_LIST(44, 0, 22, 7);
    *list + new UIW_SCROLL_BAR(0, 0, 0, 0, SBF_VERTICAL, WOF_SUPPORT_OBJECT);
    for (const char* text :
         {"Ca(2+)", "Mg(2+)", "Na(+)", "K(+)", "Cl(-)", "SO4(2-)", "CO3(2-)", "H4SiO4"}) {
        *list + new UIW_BUTTON(0, 0, 20, text, BTF_CHECK_BOX);
    }
    static_cast<UIW_BUTTON*>(list->Item(1))->SetSelected(true);
    list->SetCurrentIndex(2);

    struct Cell {
        char text[24];
    };
    auto* table =
        new UIW_TABLE(44, 8, 46, 6, 3, sizeof(Cell), 30, nullptr, 12, TBLF_GRID, WOF_BORDER);
    auto* record =
        new UIW_TABLE_RECORD(14, 1, [](UI_WINDOW_OBJECT* r, UI_EVENT& e, EVENT_TYPE code) {
            if (code == ZEV_TABLE_RECORD && e.data != nullptr) {
                auto* field =
                    static_cast<UIW_STRING*>(static_cast<UIW_WINDOW*>(r)->Get("DATA_FIELD"));
                field->SetText(static_cast<Cell*>(e.data)->text);
                field->SetFont(FNT_FIXED_FONT);
                field->SetPalette(e.rawCode / 3 == 1 ? gSelectedPalette : gGridRowPalette);
            }
            return code;
        });
    auto* cellField = new UIW_STRING(0, 0, 14, "", 20, STF_NO_FLAGS, WOF_BORDER);
    cellField->StringID("DATA_FIELD");
    *record + cellField;
    auto* header = new UIW_TABLE_HEADER(THF_COLUMN_HEADER | TBLF_GRID);
    auto* headerRecord =
        new UIW_TABLE_RECORD(14, 1, [](UI_WINDOW_OBJECT* r, UI_EVENT& e, EVENT_TYPE code) {
            if (code == ZEV_TABLE_RECORD) {
                static const char* titles[] = {"Species", "Log K", "Delta H"};
                static_cast<UIW_WINDOW*>(r)->Get("HEADER_PROMPT")->SetText(titles[e.rawCode % 3]);
            }
            return code;
        });
    auto* headerPrompt = new UIW_PROMPT(1, 0, 12, "");
    headerPrompt->StringID("HEADER_PROMPT");
    *headerRecord + headerPrompt;
    *header + headerRecord;
    *table + header + record +
        new UIW_SCROLL_BAR(0, 0, 0, 0, SBF_VERTICAL, WOF_SUPPORT_OBJECT | WOF_BORDER);
    const char* species[] = {"CaCO3", "9.6", "-0.5", "MgCO3", "3.4", "-2.1",
                             "NaCl",  "0.0", "0.0",  "CaSO4", "2.3", "1.7"};
    for (int i = 0; i < 12; ++i)
        std::strcpy(static_cast<Cell*>(table->RecordData(i))->text, species[i]);

    auto* notebook = new UIW_NOTEBOOK;
    auto* notebookHolder = new UIW_WINDOW(2, 13, 40, 7);
    for (const char* title : {"Totals", "pH", "CO2"}) {
        auto* page = new UIW_WINDOW(0, 0, 38, 5, WOF_NO_FLAGS, 320);
        *page + new UIW_TITLE(title, 5) +
            new UIW_PROMPT(1, 0, std::string("The ") + title + " page") +
            new UIW_REAL(12, 1, 12, nullptr, "", 0x320);
        notebook->AddPage(page);
    }
    *notebookHolder + notebook;

    auto* run = new UIW_BUTTON(46, 16, 12, "~Run", BTF_SEND_MESSAGE, WOF_NO_FLAGS, 10001, "check");
    auto* cancel = new UIW_BUTTON(60, 16, 12, "~Cancel", BTF_SEND_MESSAGE, WOF_NO_FLAGS,
                                  ZEV_CLOSE_MDI_CHILD, "cancel");
    auto* greyed = new UIW_BUTTON(74, 16, 12, "&Help", BTF_SEND_MESSAGE, WOF_NON_SELECTABLE, 10296);
    auto* dimmed = new UIW_PROMPT(46, 18, "A dimmed prompt");
    dimmed->SetPalette(gDimmedPalette);
    auto* selected = new UIW_PROMPT(66, 18, 20, "Selected", WOF_JUSTIFY_CENTER);
    selected->SetPalette(gSelectedPalette);

    *child + prompt + nameField + new UIW_PROMPT(2, 1, "Temperature (C):") + temperatureField +
        new UIW_PROMPT(2, 2, "Points:") + pointsField + group + correct + combo + list + table +
        notebookHolder + run + cancel + greyed + dimmed + selected;
    frame->Add(child);
    driver.RunUntilIdle();

    std::filesystem::path dir = std::filesystem::path(TAVRIX_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(dir);
    std::filesystem::path png = dir / "kit_demo.png";
    std::filesystem::remove(png);
    ASSERT_TRUE(kit::TestDriver::Screenshot(frame, png.string()));
    EXPECT_GT(std::filesystem::file_size(png), 2000u);

    // The picture shows what the objects hold.
    EXPECT_EQ(kit::TestDriver::Text(combo), "Diffuse layer");
    EXPECT_EQ(kit::TestDriver::Text(temperatureField), "25.0");
    EXPECT_EQ(kit::TestDriver::Text(child), "RunTime Manager");
    EXPECT_EQ(notebook->PageCount(), 3);
    EXPECT_FALSE(kit::TestDriver::IsSelectable(greyed));
    gDefaultStorage = previousStorage;
}

}  // namespace
