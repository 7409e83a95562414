#include "engine/RunLog.h"

#include "engine/CFile.h"

namespace engine {

RunLog::RunLog(const std::string& baseName) {
    Add("CSOLVER chemical equilibrium engine - run log");
    Add("Equilibrium run: " + (baseName.empty() ? std::string("(no data-object name)") : baseName));
}

void RunLog::Add(std::string_view line) {
    text_ += line;
    text_ += '\n';
}

WriteResult RunLog::WriteTo(const base::Folder& folder, const std::string& fileName) const {
    return WriteWholeFile(folder, fileName, text_);
}

std::string RunLog::Brief() const {
    constexpr int kHeadLines = 2;
    std::size_t head = 0;
    for (int line = 0; line < kHeadLines && head < text_.size(); ++line) {
        const std::size_t end = text_.find('\n', head);
        head = end == std::string::npos ? text_.size() : end + 1;
    }
    const std::size_t error = text_.find(std::string("\n") + kErrorHeading, head - 1);
    if (head == 0 || error == std::string::npos) return text_.substr(0, head);
    return text_.substr(0, head) + text_.substr(error + 1);
}

}  // namespace engine
