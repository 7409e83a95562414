#pragma once

#include <string>
#include <vector>

class OutputPathLock;

/// The hidden file of an Output Path in which an import records the tables it is about to
/// write, until the descriptor names them (or they are removed again).
inline constexpr const char* kImportJournalName = ".tavrix-import";

/// Records in directory that the tables are about to be written for the object of descriptor;
/// false, with the reason in plain words, when the record cannot be written (also when a link or
/// anything but a regular file stands in its place, which is never written through).
bool WriteImportJournal(const std::string& directory, const std::string& descriptor,
                        const std::vector<std::string>& tables, std::string& reason);

/// Removes the record (the import completed its descriptor, or removed its tables again); a
/// link or anything but a regular file in its place stays.
void RemoveImportJournal(const std::string& directory);

/// Removes what an import that ended before its descriptor was complete (its program killed)
/// left in the held Output Path: the tables its record names, with their index files and the
/// index files cut short, and the record itself (also one left empty or cut short while it was
/// written, which names no table yet). Only regular files that are tables of the record's own
/// object (`IsFileOfObjectForm`) and no other object's are removed; any other name it holds, and
/// a link or anything but a regular file in the record's place, is left alone and named in
/// notes when given. True when there was a record.
bool RecoverKilledImport(const OutputPathLock& held, std::vector<std::string>* notes = nullptr);
