#pragma once

// What the road tests share: a main frame over a working configuration with the generated
// database, and the moves of a user through its windows.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "app/MainFrameWindow.h"
#include "editors/TableauTables.h"
#include "editors/TableauWindow.h"
#include "kit/Kit.h"
#include "kit/TestDriver.h"
#include "model/ComponentTable.h"
#include "model/Preferences.h"
#include "model/SpeciesTable.h"
#include "tests/app/ShellFixture.h"

namespace road_test {

/// The id of a component of the list by its name; a failure when there is none.
inline int IdNamed(const std::string& name) {
    for (int id = 1; id <= kComponentCount; ++id)
        if (gComponentTable.names[id].Text() == name) return id;
    ADD_FAILURE() << "no component " << name;
    return 0;
}

/// The 0-based column of a selected component by its name.
inline int Column(const std::string& name) {
    return gComponentTable.position[IdNamed(name)] - 1;
}

/// The folder of a road's screenshots in the build tree, emptied of an earlier walk's.
inline std::filesystem::path Screenshots(const std::string& road) {
    const std::filesystem::path folder =
        std::filesystem::path(TAVRIX_BINARY_DIR) / "screenshots" / road;
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    std::filesystem::create_directories(folder);
    return folder;
}

/// A working configuration (the generated database and the pictures in the Application Path),
/// preferences at their defaults.
class RoadTest : public tavrix_test::ShellTest {
  protected:
    /// The screenshots go to build/screenshots/<road>/, emptied first.
    explicit RoadTest(const std::string& road) : folder_(Screenshots(road)) {
        // The build's Application Path: database, pictures, report templates.
        for (const auto& entry :
             std::filesystem::directory_iterator(TAVRIX_BINARY_DIR "/application")) {
            if (entry.is_regular_file())
                CopyGiven(entry.path().string(),
                          config_.application + "/" + entry.path().filename().string());
        }
        EXPECT_TRUE(gComponentTable.Load());
        gPreferences = Preferences{};
    }
    /// A main frame of its own, with the error reporter the driver scripts.
    void MakeFrame() {
        savedErrors_ = gErrorSystem;
        gErrorSystem = &errors_;
        gMainFrame = new MainFrameWindow();
        App()->windowManager->Add(gMainFrame);
        App()->windowManager->SetMainWindow(gMainFrame);
        frame_ = gMainFrame;
        driver_.RunUntilIdle();
    }
    ~RoadTest() override {
        if (savedErrors_ != nullptr) gErrorSystem = savedErrors_;
        App()->windowManager->SetMainWindow(nullptr);
        gSpeciesTable.Clear();
        gPreferences = Preferences{};
    }

    /// The open window of a string id, null when none.
    template <class Window = UIW_WINDOW>
    static Window* Open(const std::string& stringId) {
        return dynamic_cast<Window*>(kit::TestDriver::Find(stringId));
    }
    /// Clicks the descendant of window with that text, then lets the queue run.
    void Press(UI_WINDOW_OBJECT* window, const std::string& text) {
        ASSERT_NE(window, nullptr) << text;
        UI_WINDOW_OBJECT* button = kit::TestDriver::FindByText(window, text);
        ASSERT_NE(button, nullptr) << text;
        ASSERT_TRUE(kit::TestDriver::Click(button)) << text;
        driver_.RunUntilIdle();
    }
    void Click(UI_WINDOW_OBJECT* object) {
        ASSERT_TRUE(kit::TestDriver::Click(object));
        driver_.RunUntilIdle();
    }
    void Type(UI_WINDOW_OBJECT* field, const std::string& text) {
        ASSERT_TRUE(kit::TestDriver::Type(field, text)) << text;
        driver_.RunUntilIdle();
    }
    /// Types a value into a cell of a tableau table, as a click into the cell and the keys do.
    void TypeCell(GridTable* table, int record, const std::string& text) {
        table->SetCurrentRecord(record);
        Type(table->RecordObject()->Get("DATA_FIELD"), text);
    }
    /// Water at unit activity typed into the empty first row of the fixed entities' tableau.
    void TypeFixedWater(TableauWindow* fixed) {
        ASSERT_EQ(kit::TestDriver::Text(fixed), "Type III - Fixed Entities");
        ASSERT_EQ(fixed->Rows(), 1);
        TypeCell(fixed->NameTable(), 0, "H2O");
        TypeCell(fixed->ThermTable(), 0, "0");
        TypeCell(fixed->CoefficientGrid(), Column("H2O"), "1");
    }
    /// The top-level window of a class, null when none is open.
    template <class Dialog>
    Dialog* FrontDialog() const {
        for (UI_WINDOW_OBJECT* w : App()->windowManager->Windows())
            if (auto* dialog = dynamic_cast<Dialog*>(w)) return dialog;
        return nullptr;
    }
    /// A PNG of a window into the road's folder.
    void Shot(UI_WINDOW_OBJECT* window, const std::string& name) {
        ASSERT_NE(window, nullptr) << name;
        driver_.RunUntilIdle();
        EXPECT_TRUE(kit::TestDriver::Screenshot(window, (folder_ / (name + ".png")).string()));
    }
    std::string Out(const std::string& name) const { return config_.output + "/" + name; }

    UI_ERROR_SYSTEM errors_;
    UI_ERROR_SYSTEM* savedErrors_ = nullptr;
    kit::TestDriver driver_;
    MainFrameWindow* frame_ = nullptr;
    std::filesystem::path folder_;
};

}  // namespace road_test
