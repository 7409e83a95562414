#include "model/ImportJournal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <set>
#include <string_view>

#include "base/Folder.h"
#include "model/OutputPathLock.h"
#include "model/RegularFile.h"
#include "model/ResultTableLayout.h"
#include "model/RunConfiguration.h"
#include "model/SetAsideObject.h"
#include "model/TvdDescriptor.h"
#include "model/TvdStore.h"
#include "platform/AtomicFile.h"
#include "platform/EntryKind.h"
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
    if (!ReadWholePlainFile(path, text, kJournalLimit)) return lines;
    for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
         start = end + 1) {
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
    }
    return lines;
}

void Note(std::vector<std::string>* notes, const std::string& text) {
    if (notes != nullptr) notes->push_back(text);
}

}  // namespace

bool WriteImportJournal(const std::string& directory, const std::string& descriptor,
                        const std::vector<std::string>& tables, std::string& reason) {
    std::string text = descriptor + "\n";
    for (const std::string& table : tables) text += table + "\n";
    // It has only to outlive the program, not the machine: a plain write, without a sync. A
    // link or another kind of entry in its place is refused, never written through.
    const std::string path = JoinDirectoryAndName(directory, kImportJournalName);
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    struct stat status {};
    const bool opened = fd >= 0;
    if (!opened && errno != ELOOP && errno != EISDIR && errno != ENXIO) {
        reason = platform::WriteErrorText(errno);
        return false;
    }
    if (!opened || ::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        if (opened) ::close(fd);
        reason = std::string(kImportJournalName) + " in the Output Path is " +
                 platform::EntryKind(path) + ", not a file of this program's";
        return false;
    }
    int error = ::ftruncate(fd, 0) == 0 ? 0 : errno;
    for (std::string_view rest = text; error == 0 && !rest.empty();) {
        const ssize_t written = ::write(fd, rest.data(), rest.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            error = written == 0 ? ENOSPC : errno;
            break;
        }
        rest.remove_prefix(static_cast<std::size_t>(written));
    }
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0) return true;
    reason = platform::WriteErrorText(error);
    return false;
}

void RemoveImportJournal(const std::string& directory) {
    const std::string path = JoinDirectoryAndName(directory, kImportJournalName);
    if (IsPlainFile(path)) platform::RemoveFile(path);
}

bool RecoverKilledImport(const OutputPathLock& held, std::vector<std::string>* notes) {
    if (!held.Held()) return false;
    const std::string& directory = held.Directory();
    const std::string journal = JoinDirectoryAndName(directory, kImportJournalName);
    if (!EntryExists(journal)) return false;
    if (!IsPlainFile(journal)) {
        Note(notes, std::string(kImportJournalName) + " in the Output Path " + directory + " is " +
                        platform::EntryKind(journal) +
                        ", not the record of an import: it was left alone.");
        return false;
    }
    // A program killed while it wrote the record leaves it empty or cut short: a line without its
    // line end was never complete, and no table is written before the whole record is.
    std::vector<std::string> lines = CompleteLines(journal);
    if (!lines.empty() && !IsDescriptorName(lines.front())) {
        Note(notes, "The record of an import cut short in the Output Path " + directory +
                        " names " + lines.front() +
                        " as its data object: nothing it names was removed.");
        lines.clear();
    }
    if (!lines.empty() && !IsCompleteObject(directory, lines.front())) {
        const std::string& descriptor = lines.front();
        // An import picks letters that no table of the folder has, so no file another
        // descriptor names is one of its own.
        base::Folder folder;
        folder.Open(directory);
        const std::set<std::string> others = FilesOfOtherObjects(folder, descriptor);
        for (std::size_t k = 1; k < lines.size(); ++k) {
            const std::string& table = lines[k];
            // Only the tables of the record's own object: a name of another form (a user's
            // file, another object's table, a pattern) was never written by its import.
            if (!IsResultTableName(table) || !IsFileOfObjectForm(table, descriptor) ||
                others.count(table) != 0) {
                Note(notes, "The record of an import cut short in the Output Path " + directory +
                                " names " + table + ", which is no table of " + descriptor +
                                ": it was left alone.");
                continue;
            }
            const std::string index = IndexOf(table);
            std::vector<std::string> files = {table, index};
            // Matched literally: a name read from the record is never a pattern.
            const std::string partial = index + std::string(kPartialIndexMark);
            for (std::string& name : platform::FindFiles(directory, "*"))
                if (name.starts_with(partial)) files.push_back(std::move(name));
            for (const std::string& file : files) {
                const std::string path = JoinDirectoryAndName(directory, file);
                if (IsPlainFile(path)) platform::RemoveFile(path);
            }
        }
    }
    RemoveImportJournal(directory);
    return true;
}
