#include "app/ExchangeFiles.h"

#include <string>

#include "base/Folder.h"
#include "engine/csolver.h"
#include "model/OutputPathLock.h"
#include "model/TemporaryNames.h"
#include "platform/FileSystem.h"

namespace {

bool IsExchangeFileName(const std::string& name) {
    for (const char* exchange : {engine::kEngineInputName, engine::kExchangeFileName})
        if (platform::SameNameIgnoringCase(name, exchange)) return true;
    // Only names of our own temporary form go: a user's "notes.xxx" is not ours to delete.
    return IsTemporaryName(name, ".xxx");
}

}  // namespace

int DeleteExchangeFiles(const std::string& outputPath) {
    if (!platform::ChangeDirectory(outputPath)) return 0;
    OutputPathLock lock;
    if (lock.Take(outputPath, 0) != OutputPathLock::Result::kHeld) return 0;
    base::Folder folder;
    if (!folder.Open(outputPath)) return 0;
    int deleted = 0;
    for (const std::string& name : folder.Names())
        if (IsExchangeFileName(name) && folder.RemoveFile(name)) ++deleted;
    return deleted;
}
