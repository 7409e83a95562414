/*
 * Shows a directory as a list of folder buttons followed by place buttons. folderNames_ holds the
 * path components followed by the subdirectories, and currentIndex_ marks the directory itself. A
 * folder button's value is its index, and a place button's value is kPlaceValueBase plus the place
 * index. The button callbacks find the enclosing browser and call ChooseFolder or ChoosePlace, and
 * both go through Enter. Enter makes the path absolute, checks it can be read, changes the process
 * directory, then recounts, rebuilds and notifies the owner.
 */
#include "output/DirectoryBrowser.h"

#include <filesystem>
#include <system_error>

#include "kit/Kit.h"
#include "model/Commands.h"
#include "output/DataObjectList.h"
#include "platform/FileSystem.h"
#include "platform/Places.h"
#include "widgets/EnclosingWindow.h"

namespace {

constexpr int kIndentPerLevel = 2;
constexpr int kListTop = 2;

// Events go to the tail of the queue, so they are handled after what is already waiting.
void Queue(EVENT_TYPE type) {
    if (UI_WINDOW_OBJECT::eventManager != nullptr)
        UI_WINDOW_OBJECT::eventManager->Put(UI_EVENT(type), Q_TAIL);
}

// A directory counts as readable when an iterator can be opened on it.
bool Readable(const std::string& path) {
    std::error_code ec;
    std::filesystem::directory_iterator it(path, ec);
    return !ec;
}

bool Acts(UI_WINDOW_OBJECT* object, const UI_EVENT& event, EVENT_TYPE ccode) {
    // A single click only highlights (the press of a double click must not enter a folder).
    return ccode == ZEV_DOUBLE_CLICK ||
           (ccode != ZEV_END_SELECT && object->LogicalEvent(event) == ZEV_SELECT);
}

EVENT_TYPE OnFolderButton(UI_WINDOW_OBJECT* object, UI_EVENT& event, EVENT_TYPE ccode) {
    if (!Acts(object, event, ccode)) return ccode;
    if (auto* browser = EnclosingWindow<DirectoryBrowser>(object))
        browser->ChooseFolder(static_cast<int>(object->value));
    return ccode;
}

EVENT_TYPE OnPlaceButton(UI_WINDOW_OBJECT* object, UI_EVENT& event, EVENT_TYPE ccode) {
    if (!Acts(object, event, ccode)) return ccode;
    if (auto* browser = EnclosingWindow<DirectoryBrowser>(object))
        browser->ChoosePlace(static_cast<int>(object->value) - DirectoryBrowser::kPlaceValueBase);
    return ccode;
}

}  // namespace

DirectoryBrowser::DirectoryBrowser(int left, int top, int width, int height,
                                   const std::string& directory)
    : UIW_WINDOW(left, top, width, height, WOF_NON_FIELD_REGION), widthLimit_(width) {
    // An empty argument means the current directory, and if that is empty too, "/".
    const std::string start = directory.empty() ? platform::CurrentDirectory() : directory;
    directory_ = start.empty() ? std::string(1, '/') : AbsoluteDirectory(start);
    places_ = BrowserPlaces();
    CountFolders();
    selectedIndex_ = currentIndex_;
    Add(new UIW_PROMPT(0, 0, "Directory:"));
    pathText_ = new UIW_PROMPT(0, 1, width, ShortenedPath(directory_, widthLimit_));
    Add(pathText_);
    // The list is kept at least one row high, even when height is 2 or less.
    list_ = new UIW_VT_LIST(0, kListTop, width, std::max(1, height - kListTop),
                            WOF_BORDER | WOF_NON_FIELD_REGION);
    Add(list_);
    BuildList();
}

std::string DirectoryBrowser::PathText() const {
    return pathText_->Text();
}

void DirectoryBrowser::CountFolders() {
    folderNames_ = PathComponents(directory_);
    // The directory is the last component, so with three components currentIndex_ is 2 and
    // subdirectories start at index 3.
    currentIndex_ = static_cast<int>(folderNames_.size()) - 1;
    for (std::string& name : platform::ListSubdirectories(directory_))
        folderNames_.push_back(std::move(name));
}

void DirectoryBrowser::BuildList() {
    // The old buttons and scroll bar are cleared before everything is added again.
    list_->Destroy();
    list_->Add(new UIW_SCROLL_BAR(0, 0, 0, 0, SBF_VERTICAL, WOF_SUPPORT_OBJECT));
    const int width = widthLimit_ - 2;
    for (int i = 0; i < static_cast<int>(folderNames_.size()); ++i) {
        // Ancestors indent by their depth, and subdirectories sit one level below the current
        // directory. With currentIndex_ 2, indices 0 to 2 get 0, 2 and 4 spaces and every
        // subdirectory gets 6.
        const int indent = i <= currentIndex_ ? i : currentIndex_ + 1;
        const char* image = i < currentIndex_ ? "OPEN2" : i == currentIndex_ ? "OPEN" : "CLOSED";
        std::string text;
        text.append(static_cast<std::size_t>(indent * kIndentPerLevel), ' ');
        text += folderNames_[i];
        list_->Add(new UIW_BUTTON(0, 0, width, text, BTF_NO_3D | BTF_DOUBLE_CLICK, WOF_NO_FLAGS, i,
                                  image, OnFolderButton));
    }
    for (int k = 0; k < static_cast<int>(places_.size()); ++k) {
        list_->Add(new UIW_BUTTON(0, 0, width, places_[k].path, BTF_NO_3D | BTF_DOUBLE_CLICK,
                                  WOF_NO_FLAGS, kPlaceValueBase + k, PlaceImage(places_[k].kind),
                                  OnPlaceButton));
    }
    // The current directory is highlighted after each rebuild.
    list_->SetCurrentIndex(currentIndex_);
}

bool DirectoryBrowser::Enter(const std::string& path) {
    const std::string target = AbsoluteDirectory(path);
    // Every check runs before any state changes, so a failure leaves the browser as it was; a
    // successful ChangeDirectory also moves the process's current directory.
    if (target.empty() || !Readable(target) || !platform::ChangeDirectory(target)) return false;
    directory_ = target;
    CountFolders();
    BuildList();
    pathText_->SetText(ShortenedPath(directory_, widthLimit_));
    list_->Redisplay();
    // An onChanged callback replaces the queued event; only one of them happens.
    if (onChanged) {
        onChanged();
    } else {
        Queue(CMD_DIRECTORY_CHANGED);
    }
    return true;
}

bool DirectoryBrowser::ChooseFolder(int index) {
    if (index < 0 || index >= static_cast<int>(folderNames_.size())) return false;
    selectedIndex_ = index;
    // selectedIndex_ is updated even when Enter fails. A folder that cannot be entered tells the
    // owner nothing, unlike a place.
    return Enter(ChosenFolderPath(folderNames_, currentIndex_, index));
}

bool DirectoryBrowser::ChoosePlace(int k) {
    if (k < 0 || k >= static_cast<int>(places_.size())) return false;
    // On failure the owner hears through onNotReady or a queued CMD_REFRESH.
    if (Enter(places_[k].path)) return true;
    if (onNotReady) {
        onNotReady();
    } else {
        Queue(CMD_REFRESH);
    }
    return false;
}
