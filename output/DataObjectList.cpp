#include "output/DataObjectList.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "model/DataObject.h"
#include "model/RunConfiguration.h"
#include "platform/FileSystem.h"
#include "platform/Places.h"

namespace {

std::string Folded(const std::string& text) {
    std::string folded = text;
    for (char& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return folded;
}

}  // namespace

bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && Folded(a) == Folded(b);
}

std::vector<std::string> ListTvdObjects(const std::string& directory, bool cleanIncomplete) {
    std::vector<std::string> names;
    for (std::string& name : platform::FindFiles(directory, "*.tvd")) {
        const std::string path = JoinDirectoryAndName(directory, name);
        const std::uintmax_t size = platform::FileSize(path).value_or(0);
        if (size > kIncompleteDescriptorSize) {
            names.push_back(std::move(name));
            continue;
        }
        if (cleanIncomplete && DataObject(directory, name).Status() == TvdStatus::kIncomplete)
            platform::RemoveFile(path);
    }
    std::sort(names.begin(), names.end(), platform::NameLessIgnoringCase);
    return names;
}

int PreselectedObject(const std::vector<std::string>& names, const std::string& outputName) {
    int exact = -1;
    int folded = -1;
    for (int i = 0; i < static_cast<int>(names.size()); ++i) {
        if (names[i] == outputName) exact = i;
        if (SameNameIgnoringCase(names[i], outputName)) folded = i;
    }
    if (exact >= 0) return exact;
    return folded >= 0 ? folded : 0;
}

std::string AbsoluteDirectory(const std::string& directory) {
    if (directory.empty()) return {};
    std::error_code ec;
    std::filesystem::path path = std::filesystem::absolute(directory, ec);
    if (ec) return directory;
    std::string text = path.lexically_normal().string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}
