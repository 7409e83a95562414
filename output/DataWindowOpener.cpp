/*
 * Opens data windows in the first free of the first five gDataWindows slots, each over that slot's
 * scratch table in the Storage Path. OpenDataView fills the scratch table by copying an object's
 * MultiRun table or by extracting a component group, while OpenColumnExtractView shows a table a
 * column extraction has already written there. Both finish in Show, which builds the DataWindow
 * and checks that its table opened. Show then wires onColumnsExtracted back to the Output Manager,
 * records the window in its slot and adds it to the frame. An empty return string means a window
 * was opened or there was nothing to show.
 */
#include "output/DataWindowOpener.h"

#include "kit/UIW_WINDOW.h"
#include "kit/UI_EVENT.h"
#include "kit/UI_WINDOW_MANAGER.h"
#include "model/Commands.h"
#include "model/DataObject.h"
#include "model/RunConfiguration.h"
#include "model/TemporaryNames.h"
#include "output/DataWindow.h"
#include "output/OutputManagerWindow.h"
#include "output/RecordView.h"
#include "output/TableExtraction.h"
#include "platform/FileSystem.h"
#include "widgets/WindowSlots.h"

namespace {

constexpr int kDataSlots = 5;
constexpr std::size_t kUnitNumberLength = 2;
constexpr const char* kDataLimitText = "Sorry, no more than 5 data windows can be open at one time";

// The path depends only on the slot, so each new window in a slot replaces that slot's scratch
// table.
std::string ScratchPath(int slot) {
    return JoinDirectoryAndName(gRunConfiguration.storagePath, gTempDbfNames[slot]);
}

// Tells the Output Manager, when it is still open, that a column extraction wrote its table.
std::function<void()> TellManager(UIW_WINDOW* manager) {
    // The callback captures the manager's parent frame, not the manager, and looks the manager up
    // by its string id on each call; once the manager is closed the lookup finds nothing and no
    // event is sent.
    auto* frame = manager != nullptr ? dynamic_cast<UIW_WINDOW*>(manager->Parent()) : nullptr;
    return [frame] {
        UI_WINDOW_OBJECT* found = nullptr;
        if (frame != nullptr) found = frame->Get(OutputManagerWindow::kStringId);
        if (found == nullptr && UI_WINDOW_OBJECT::windowManager != nullptr)
            found = UI_WINDOW_OBJECT::windowManager->Get(OutputManagerWindow::kStringId);
        if (found != nullptr) found->Event(UI_EVENT(CMD_COLUMN_EXTRACT_DONE));
    };
}

// The window on a scratch table, in its slot and on the frame; the message when the table
// cannot be shown (the window and the table are then gone).
std::string Show(const std::string& table, const std::string& objectPath, int slot,
                 const std::string& title, UIW_WINDOW* manager, const AddOutputWindow& add) {
    if (manager != nullptr && (manager->woStatus & WOS_MAXIMIZED) != 0)
        manager->UIW_WINDOW::Event(UI_EVENT(ZEV_RESTORE));
    auto* window = new DataWindow(table, objectPath, slot, title);
    // The error text is read before the window is deleted, and the scratch table is removed as
    // well.
    if (!window->Records()->IsOpen()) {
        const std::string error = window->Records()->OpenError();
        delete window;
        platform::RemoveFile(table);
        return error;
    }
    window->onColumnsExtracted = TellManager(manager);
    // The slot is taken only after the table has opened, and the window's destructor gives it
    // back.
    gDataWindows[slot] = window;
    // The add callback wins; without one, the window goes to the manager's parent.
    if (add) {
        add(window);
    } else if (manager != nullptr && manager->Parent() != nullptr) {
        manager->Parent()->Add(window);
    }
    return {};
}

}  // namespace

std::string OpenDataView(const DataViewChoice& choice, UIW_WINDOW* manager,
                         const AddOutputWindow& add) {
    const int slot = FirstFreeSlot(gDataWindows, kDataSlots);
    // The slot is checked before the descriptor is read, so nothing is read when all five are
    // taken.
    if (slot < 0) return kDataLimitText;
    const DataObject object(choice.directory, choice.objectName);
    if (!object.IsRead()) return object.Error();
    const std::string objectPath = object.DescriptorPath();
    const std::string scratch = ScratchPath(slot);
    if (!choice.componentGroup) {
        const std::string table = object.MultiRunTable();
        // An empty table path and a missing file give the same message.
        if (table.empty() || !platform::FileExists(table))
            return "The data object " + choice.objectName + " has no MultiRun table to show.";
        if (!platform::CopyFileReplacing(table, scratch)) {
            // A partly copied scratch table is removed, so no stale table is left in the slot.
            platform::RemoveFile(scratch);
            return "The MultiRun table " + table + " could not be copied to " + scratch + ".";
        }
        return Show(scratch, objectPath, slot, choice.objectName + " MultiRun", manager, add);
    }
    // The unit layout reads the variables table; every other layout reads the species table.
    const std::string source = choice.layout == kGroupUnit ? object.VariablesTable(choice.component)
                                                           : object.SpeciesTable(choice.component);
    if (source.empty()) return "The object " + choice.objectName + " has no such component.";
    // The filter value is the species id unless a layout overrides it. Run 2 (0-based) gives value
    // 3 and the text "Run 3". Unit text "1. Conc (M)" loses its first two characters and becomes "
    // Conc (M)", and a text of two characters or fewer becomes empty.
    long value = choice.speciesId;
    std::string valueText = choice.speciesName;
    if (choice.layout == kGroupSpeciesOfRun) {
        value = choice.run + 1;
        valueText = "Run " + std::to_string(choice.run + 1);
    } else if (choice.layout == kGroupUnit) {
        value = choice.unit + 1;
        valueText = choice.unitText.size() > kUnitNumberLength
                        ? choice.unitText.substr(kUnitNumberLength)
                        : std::string();
    }
    std::string error;
    const int result = ExtractComponentGroup(source, choice.layout, value, scratch, &error);
    if (result != kExtracted) return error;
    return Show(scratch, objectPath, slot,
                ComponentGroupTitle(choice.objectName, choice.componentName, valueText), manager,
                add);
}

std::string OpenColumnExtractView(const std::string& objectPath, UIW_WINDOW* manager,
                                  const AddOutputWindow& add) {
    const int slot = FirstFreeSlot(gDataWindows, kDataSlots);
    if (slot < 0) return kDataLimitText;
    const std::string table = ScratchPath(slot);
    // With no table in the free slot, the empty result tells the caller there was nothing to open.
    if (!platform::FileExists(table)) return {};
    return Show(table, objectPath, slot, "Column Extract", manager, add);
}
