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

WriteResult RunLog::WriteTo(const std::string& fileName) const {
    return WriteWholeFile(fileName, text_);
}

}  // namespace engine
