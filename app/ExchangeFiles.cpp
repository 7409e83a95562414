#include "app/ExchangeFiles.h"

#include <string>
#include <vector>

#include "engine/csolver.h"
#include "model/TemporaryNames.h"
#include "platform/FileSystem.h"

int DeleteExchangeFiles(const std::string& outputPath) {
    if (!platform::ChangeDirectory(outputPath)) return 0;
    int deleted = 0;
    for (const char* exchange : {engine::kEngineInputName, engine::kExchangeFileName}) {
        for (const std::string& name : platform::FindFilesNamed(".", exchange)) {
            if (platform::RemoveFile(name)) ++deleted;
        }
    }
    // Only names of our own temporary form go: a user's "notes.xxx" is not ours to delete.
    for (const std::string& name : platform::FindFiles(".", "*.xxx")) {
        if (IsTemporaryName(name, ".xxx") && platform::RemoveFile(name)) ++deleted;
    }
    return deleted;
}
