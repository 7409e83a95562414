#include "model/ImportJournal.h"

#include <cerrno>
#include <cstdint>
#include <fstream>
#include <string_view>

#include "model/OutputPathLock.h"
#include "model/RegularFile.h"
#include "model/RunConfiguration.h"
#include "model/SetAsideObject.h"
#include "model/TvdDescriptor.h"
#include "platform/AtomicFile.h"
#include "platform/FileSystem.h"

namespace {

// The table kit writes an index beside its final name first, under "<index>.tmp<pid>".
constexpr std::string_view kPartialIndexMark = ".tmp";
// Far more than the record of the largest object (51 table names).
constexpr std::uintmax_t kJournalLimit = 1 << 16;

std::string IndexOf(const std::string& table) {
    return table.substr(0, table.rfind('.')) + ".cdx";
}

// The lines of the file that end with their line end ("\r\n" taken as "\n").
std::vector<std::string> CompleteLines(const std::string& path) {
    std::vector<std::string> lines;
    std::string text;
    if (!ReadWholeFile(path, text, kJournalLimit)) return lines;
    for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
         start = end + 1) {
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
    }
    return lines;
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
    const std::string journal = JoinDirectoryAndName(directory, kImportJournalName);
    if (!platform::FileExists(journal)) return false;
    // A program killed while it wrote the record leaves it empty or cut short: a line without its
    // line end was never complete, and no table is written before the whole record is.
    std::vector<std::string> lines = CompleteLines(journal);
    if (!lines.empty() && !IsCompleteObject(directory, lines.front())) {
        for (std::size_t k = 1; k < lines.size(); ++k) {
            const std::string& table = lines[k];
            if (!IsBareFileName(table)) continue;
            const std::string index = IndexOf(table);
            std::vector<std::string> files = {table, index};
            // Matched literally: a name read from the record is never a pattern.
            const std::string partial = index + std::string(kPartialIndexMark);
            for (std::string& name : platform::FindFiles(directory, "*"))
                if (name.starts_with(partial)) files.push_back(std::move(name));
            for (const std::string& file : files)
                platform::RemoveFile(JoinDirectoryAndName(directory, file));
        }
    }
    RemoveImportJournal(directory);
    return true;
}
