/*
 * Copies a data object's descriptor into a folder picked in a modal dialog. CopyDataObject refuses
 * when the destination already lists a file of the object's name, then hands the copy to
 * CopyTvdObject and turns its result into an outcome. TvdCopyDialog sets OK, Cancel and Help
 * buttons beside a DirectoryBrowser; OK runs CopyDataObject on the browser's directory, shows any
 * message and closes. Every way out goes through Close, which makes the opening directory current
 * again and passes the close to the kit window only once.
 */
#include "output/TvdCopyDialog.h"

#include <cstdio>
#include <vector>

#include "kit/Kit.h"
#include "model/Commands.h"
#include "model/RunConfiguration.h"
#include "model/TvdStore.h"
#include "output/DataObjectList.h"
#include "output/DirectoryBrowser.h"
#include "platform/FileSystem.h"
#include "widgets/ShowMessage.h"

namespace {

constexpr int kDialogWidth = 50;
constexpr int kDialogHeight = 12;
constexpr int kButtonWidth = 12;
constexpr int kBrowserWidth = 30;
constexpr int kBrowserHeight = 9;
constexpr int kButtonFlags = BTF_SEND_MESSAGE | BTF_AUTO_SIZE | BTF_NO_TOGGLE;

constexpr const char* kAlreadyThereText =
    "Object: %s is already at destination.\nEither select a new object to copy, or delete the\n"
    "object from the destination directory using the \"Delete\" option.";
constexpr const char* kNoRoomText =
    "There isn't enough room on the destination drive to copy this object.";
constexpr const char* kNotReadyText =
    "Disk Not Ready.\n This can be due to:\n (1) The drive door being open, or\n (2) You are "
    "trying "
    "to write to a CD.";

bool HoldsName(const std::string& directory, const std::string& name) {
    return !platform::FindFilesNamed(directory, name).empty();
}

}  // namespace

ObjectCopyOutcome CopyDataObject(const std::string& sourceDirectory, const std::string& objectName,
                                 const std::string& destinationDirectory) {
    ObjectCopyOutcome outcome;
    const std::string destination = JoinDirectoryAndName(destinationDirectory, objectName);
    if (HoldsName(destinationDirectory, objectName)) {
        // Room for the format text (its "%s" gives two spare bytes), the destination and the
        // terminator, so snprintf never cuts the message; a 20-character destination adds 21 bytes
        // to the format's length.
        std::vector<char> text(std::char_traits<char>::length(kAlreadyThereText) +
                               destination.size() + 1);
        std::snprintf(text.data(), text.size(), kAlreadyThereText, destination.c_str());
        outcome.message = text.data();
        return outcome;
    }
    std::string error;
    const int result = CopyTvdObject(JoinDirectoryAndName(sourceDirectory, objectName),
                                     destinationDirectory, &error);
    if (result == kTvdDone) {
        outcome.copied = true;
    } else {
        // kTvdNoRoom gets the fixed text; any other failure shows the text CopyTvdObject put in
        // error.
        outcome.message = result == kTvdNoRoom ? kNoRoomText : error;
    }
    return outcome;
}

TvdCopyDialog::TvdCopyDialog(const std::string& objectName, const std::string& sourceDirectory)
    : UIW_WINDOW(0, 0, kDialogWidth, kDialogHeight, WOF_NO_FLAGS, WOAF_MODAL, kTvdCopyHelpContext),
      sourceDirectory_(AbsoluteDirectory(sourceDirectory)),
      objectName_(objectName),
      startDirectory_(platform::CurrentDirectory()) {
    StringID("TVDCOPY");
    Add(new UIW_BORDER);
    Add(new UIW_SYSTEM_BUTTON);
    Add(new UIW_MAXIMIZE_BUTTON);
    Add(new UIW_MINIMIZE_BUTTON);
    Add(new UIW_TITLE("TVD Copy"));
    Add(new UIW_ICON(0, 0, "atvxIcon", "", ICF_MINIMIZE_OBJECT));
    auto* prompt = new UIW_PROMPT(1, 1, "Destination:");
    prompt->SetFont(FNT_DIALOG_FONT);
    Add(prompt);
    Add(new UIW_BUTTON(2, 3, kButtonWidth, "OK", kButtonFlags, WOF_NO_FLAGS, CMD_OK, "check"));
    Add(new UIW_BUTTON(2, 5, kButtonWidth, "Cancel", kButtonFlags, WOF_NO_FLAGS, CMD_CANCEL,
                       "cancel"));
    Add(new UIW_BUTTON(2, 7, kButtonWidth, "Help", kButtonFlags, WOF_NO_FLAGS, CMD_HELP, "help"));
    // Placed right of the button column: 2 + 12 + 3 puts the browser at column 17.
    browser_ = new DirectoryBrowser(2 + kButtonWidth + 3, 0, kBrowserWidth, kBrowserHeight,
                                    sourceDirectory_);
    browser_->onChanged = [] {};
    // A drive that is not ready comes back through Event as CMD_REFRESH, which shows
    // kNotReadyText.
    browser_->onNotReady = [this] { Event(UI_EVENT(CMD_REFRESH)); };
    Add(browser_);
}

TvdCopyDialog::~TvdCopyDialog() {
    if (!startDirectory_.empty()) platform::ChangeDirectory(startDirectory_);
}

void TvdCopyDialog::Close() {
    if (!startDirectory_.empty()) platform::ChangeDirectory(startDirectory_);
    // The directory is restored on every call, but the close reaches the kit window once, so a
    // CMD_OK followed by a ZEV_CLOSE does not close twice.
    if (closed_) return;
    closed_ = true;
    // The base Event is called directly; this class's Event would turn ZEV_CLOSE back into a call
    // of Close.
    UIW_WINDOW::Event(UI_EVENT(ZEV_CLOSE));
}

EVENT_TYPE TvdCopyDialog::Event(const UI_EVENT& event) {
    switch (event.type) {
        case CMD_OK: {
            const ObjectCopyOutcome outcome =
                CopyDataObject(sourceDirectory_, objectName_, browser_->Directory());
            // The dialog closes whether or not the copy succeeded; a failure only adds a message
            // first.
            if (!outcome.copied) ShowMessage(outcome.message);
            Close();
            return event.type;
        }
        case CMD_CANCEL:
        case ZEV_CLOSE:
            Close();
            return ZEV_CLOSE;
        case CMD_HELP:
            // Help shows only when a help system exists; either way the event goes no further.
            if (gHelpSystem != nullptr) gHelpSystem->DisplayHelp(this, kTvdCopyHelpContext);
            return 0;
        case CMD_REFRESH:
            ShowMessage(kNotReadyText);
            return 0;
        default:
            return UIW_WINDOW::Event(event);
    }
}
