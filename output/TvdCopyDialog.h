#pragma once

#include <string>

#include "kit/UIW_WINDOW.h"

class DirectoryBrowser;

/// Help context of the copy dialog.
constexpr int kTvdCopyHelpContext = 220;

/// What a copy of a data object ended with.
struct ObjectCopyOutcome {
    bool copied = false;
    std::string message;  ///< the text to show when not copied
};

/// Copies the object of descriptor objectName in sourceDirectory into destinationDirectory.
/// Refuses when the destination already holds a descriptor of that name (in any case), when a
/// table, header or log of the object would land on a file there, or when the room is too small;
/// a copy that fails half-way leaves nothing at the destination. Touches no other folder.
ObjectCopyOutcome CopyDataObject(const std::string& sourceDirectory, const std::string& objectName,
                                 const std::string& destinationDirectory);

/// The modal "TVD Copy" dialog: the user picks a destination folder in its browser and OK copies
/// the selected data object there. The directory current when the dialog opened is current again
/// on every way out.
class TvdCopyDialog : public UIW_WINDOW {
  public:
    /// Builds the dialog for objectName, a descriptor file of sourceDirectory (the directory the
    /// Output Manager lists); the browser starts in that directory.
    TvdCopyDialog(const std::string& objectName, const std::string& sourceDirectory);
    /// Makes the directory of the opening current again.
    ~TvdCopyDialog() override;

    /// OK, Cancel, Help and the browser's not-ready notice; the rest to the kit window.
    EVENT_TYPE Event(const UI_EVENT& event) override;

    /// The browser of the destination.
    DirectoryBrowser* Browser() const { return browser_; }

  private:
    void Close();

    DirectoryBrowser* browser_ = nullptr;
    std::string sourceDirectory_;
    std::string objectName_;
    std::string startDirectory_;
    bool closed_ = false;
};
