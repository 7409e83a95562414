#include "engine/RunLog.h"

#include <cstdio>

#include "engine/ResultFiles.h"

namespace engine {

RunLog::RunLog(const std::string& baseName) {
    Add("CSOLVER chemical equilibrium engine - run log");
    Add("Equilibrium run: " + (baseName.empty() ? std::string("(no data-object name)") : baseName));
}

void RunLog::Add(const std::string& line) {
    text_ += line;
    text_ += '\n';
}

bool RunLog::WriteTo(const std::string& fileName) const {
    FilePtr file(std::fopen(fileName.c_str(), "w"));
    if (!file) return false;
    if (std::fwrite(text_.data(), 1, text_.size(), file.get()) != text_.size()) return false;
    return std::fclose(file.release()) == 0;
}

}  // namespace engine
