#include "model/ImportJournal.h"

#include <cerrno>
#include <fstream>

#include "model/OutputPathLock.h"
#include "model/RunConfiguration.h"
#include "model/SetAsideObject.h"
#include "model/TvdDescriptor.h"
#include "platform/AtomicFile.h"
#include "platform/FileSystem.h"

namespace {

// The table kit writes an index beside its final name first, under "<index>.tmp<pid>".
constexpr const char* kPartialIndexPattern = ".tmp*";

std::string IndexOf(const std::string& table) {
    return table.substr(0, table.rfind('.')) + ".cdx";
}

}  // namespace

bool WriteImportJournal(const std::string& directory, const std::string& descriptor,
                        const std::vector<std::string>& tables, std::string& reason) {
    // It has only to outlive the program, not the machine: a plain write, without a sync.
    std::ofstream out(JoinDirectoryAndName(directory, kImportJournalName),
                      std::ios::binary | std::ios::trunc);
    out << descriptor << "\n";
    for (const std::string& table : tables) out << table << "\n";
    out.close();
    if (out) return true;
    reason = platform::WriteErrorText(errno);
    return false;
}

void RemoveImportJournal(const std::string& directory) {
    platform::RemoveFile(JoinDirectoryAndName(directory, kImportJournalName));
}

bool RecoverKilledImport(const OutputPathLock& held) {
    if (!held.Held()) return false;
    const std::string& directory = held.Directory();
    std::ifstream in(JoinDirectoryAndName(directory, kImportJournalName));
    std::string descriptor;
    if (!in.is_open() || !std::getline(in, descriptor)) return false;
    if (!IsCompleteObject(directory, descriptor)) {
        for (std::string table; std::getline(in, table);) {
            if (!IsBareFileName(table)) continue;
            const std::string index = IndexOf(table);
            std::vector<std::string> files = {table, index};
            for (std::string& partial :
                 platform::FindFiles(directory, index + kPartialIndexPattern))
                files.push_back(std::move(partial));
            for (const std::string& file : files)
                platform::RemoveFile(JoinDirectoryAndName(directory, file));
        }
    }
    in.close();
    RemoveImportJournal(directory);
    return true;
}
