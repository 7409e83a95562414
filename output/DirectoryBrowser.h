#pragma once

#include <functional>
#include <string>
#include <vector>

#include "kit/UIW_WINDOW.h"
#include "output/FolderPath.h"

class UIW_PROMPT;
class UIW_VT_LIST;

/// A child window that shows a directory as a column of folder buttons (its ancestors, itself and
/// its sub-directories) followed by the place buttons ("/", the home folder, mounted file
/// systems). Choosing a folder or a place makes it the browser's directory (and the process's
/// current directory) and tells the owner; a place that cannot be entered changes nothing.
class DirectoryBrowser : public UIW_WINDOW {
  public:
    /// Value of the first place button; place k has this value + k.
    static constexpr int kPlaceValueBase = 1000;

    /// Builds the browser at (left, top), width x height in cells, over directory (the current
    /// directory when empty); width is also the length the path text is shortened to.
    DirectoryBrowser(int left, int top, int width, int height, const std::string& directory = {});

    /// Called after each change of directory; without one `CMD_DIRECTORY_CHANGED` is queued.
    std::function<void()> onChanged;
    /// Called when a place cannot be entered; without one `CMD_REFRESH` is queued.
    std::function<void()> onNotReady;

    /// The browser's directory (absolute).
    const std::string& Directory() const { return directory_; }
    /// The folder names: the components of the directory, then its sub-directories.
    const std::vector<std::string>& FolderNames() const { return folderNames_; }
    /// Index of the directory among the folder names.
    int CurrentIndex() const { return currentIndex_; }
    /// The places of the place row.
    const std::vector<BrowserPlace>& Places() const { return places_; }
    /// The shown path text.
    std::string PathText() const;
    /// The list of folder and place buttons.
    UIW_VT_LIST* List() const { return list_; }

    /// Chooses folder button index: enters it and rebuilds; false (nothing changed) when it
    /// cannot be entered.
    bool ChooseFolder(int index);
    /// Chooses place k: enters it and rebuilds; false (nothing changed, the owner told) when it
    /// cannot be entered or read.
    bool ChoosePlace(int k);

  private:
    bool Enter(const std::string& path);
    void CountFolders();
    void BuildList();

    UIW_PROMPT* pathText_ = nullptr;
    UIW_VT_LIST* list_ = nullptr;
    std::string directory_;
    std::vector<std::string> folderNames_;
    std::vector<BrowserPlace> places_;
    int currentIndex_ = 0;
    int selectedIndex_ = 0;
    int widthLimit_;
};
