/*
 * Finds the data objects of a folder through their "*.tvd" descriptors, counts and lists them,
 * picks which entry to preselect, and turns a folder path into an absolute, normalised form.
 */
#include "output/DataObjectList.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "model/OutputPathRecovery.h"
#include "model/RunConfiguration.h"
#include "model/SetAsideObject.h"
#include "platform/FileSystem.h"
#include "platform/Places.h"

int CountTvdObjects(const std::string& directory, bool cleanIncomplete) {
    // Settling runs before listing, so the count reflects any files it removed.
    if (cleanIncomplete) SettleOutputPath(directory, true);
    return static_cast<int>(ListTvdObjects(directory).size());
}

std::vector<std::string> ListTvdObjects(const std::string& directory) {
    std::vector<std::string> names;
    for (std::string& name : platform::FindFiles(directory, "*.tvd")) {
        const std::string path = JoinDirectoryAndName(directory, name);
        // A size that cannot be read counts as 0, so such a file is treated like an incomplete
        // descriptor and left out.
        if (platform::FileSize(path).value_or(0) > kIncompleteDescriptorSize)
            names.push_back(std::move(name));
    }
    // An object that a run of another program is replacing stays listed (its files wait in a
    // folder of their own until the run ends), not gone for the time of the run.
    for (std::string& name : ObjectsBeingReplaced(directory))
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(std::move(name));
    // The merged names are sorted together without regard to case, so objects being replaced take
    // their place in the order.
    std::sort(names.begin(), names.end(), platform::NameLessIgnoringCase);
    return names;
}

int PreselectedObject(const std::vector<std::string>& names, const std::string& outputName) {
    int exact = -1;
    int folded = -1;
    for (int i = 0; i < static_cast<int>(names.size()); ++i) {
        // Both indices keep the last match. For {"A.TVD","a.tvd"} and "a.tvd", exact is 1; for
        // "A.tvd", exact stays -1 and folded is 1.
        if (names[i] == outputName) exact = i;
        if (platform::SameNameIgnoringCase(names[i], outputName)) folded = i;
    }
    if (exact >= 0) return exact;
    return folded >= 0 ? folded : 0;
}

std::string AbsoluteDirectory(const std::string& directory) {
    if (directory.empty()) return {};
    std::error_code ec;
    std::filesystem::path path = std::filesystem::absolute(directory, ec);
    // When the path cannot be made absolute, the input is returned unchanged.
    if (ec) return directory;
    std::string text = path.lexically_normal().string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}
