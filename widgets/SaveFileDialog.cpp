#include "widgets/SaveFileDialog.h"

#include "model/ReservedNames.h"
#include "platform/FileDialog.h"
#include "widgets/ShowMessage.h"

std::optional<SaveFileChoice> ChooseSaveFile(const std::string& filter,
                                             const CompleteSavePath& complete) {
    platform::FileDialogOptions options;
    options.save = true;
    options.filter = filter;
    options.flags = platform::OFN_OVERWRITEPROMPT | platform::OFN_HIDEREADONLY |
                    platform::OFN_NOCHANGEDIR | platform::OFN_PATHMUSTEXIST |
                    platform::OFN_NOREADONLYRETURN;
    while (true) {
        std::optional<platform::FileDialogChoice> chosen = platform::ShowFileDialog(options);
        if (!chosen || chosen->path.empty()) return std::nullopt;
        SaveFileChoice choice{complete(chosen->path, chosen->filterIndex), chosen->filterIndex};
        if (!IsReservedFileName(choice.path)) return choice;
        ShowMessage(ReservedFileNameMessage(choice.path));
    }
}
